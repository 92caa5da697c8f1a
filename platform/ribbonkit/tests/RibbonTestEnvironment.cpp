// The widget tests need one QApplication for the whole run (gtest's own main starts them).

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "HarloRibbon_tests";
            static char* argv[] = {name, nullptr};
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            m_app = new QApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

// The offscreen platform plugin never frees its screen: not ours to fix, so not reported.
// (Read by the leak checker of sanitized builds; harmless elsewhere.)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen\nleak:QScreen::QScreen\nleak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\nleak:libfontconfig\nleak:libdbus\nleak:libglib\n";
}
