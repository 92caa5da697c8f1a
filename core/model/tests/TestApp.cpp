/*
 * Creates the tests' single application object on demand and deletes it at teardown or earlier;
 * clearing the pointer lets a later call create a new one.
 */
#include "TestApp.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

QGuiApplication* g_app = nullptr;
// QGuiApplication keeps referring to argc and argv, so they must outlive it.
int g_argc = 1;
char g_arg0[] = "HarlLib_model_tests";
char* g_argv[] = {g_arg0, nullptr};

class AppEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { destroyTestApp(); }
};

// The test framework takes ownership of the environment.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

QGuiApplication* testApp()
{
    if (!g_app) {
        qputenv("QT_QPA_PLATFORM", "minimal");
        g_app = new QGuiApplication(g_argc, g_argv);
    }
    return g_app;
}

void destroyTestApp()
{
    delete g_app;
    g_app = nullptr;
}
