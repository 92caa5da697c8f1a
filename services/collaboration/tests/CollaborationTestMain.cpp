/*
 * Starts the test process: fills a temporary program folder with two fake back ends, announces its
 * path through the environment and runs the tests. The helpers here give tests that path and the
 * fakes' exported functions, so they work only after main has set the path.
 */
#include "CollaborationTestEnv.h"

#include "KVXCollaborator.h"
#include "TestMainSupport.h"
#include "VNLPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString g_programDir;
}

QString CollaborationTestEnv::programDir()
{
    return g_programDir;
}

QString CollaborationTestEnv::fullBackendPath()
{
    return g_programDir + "/" + KVXCollaborator::libraryFileName(KVXCollaborator::NetServer);
}

FakeBackendCounters* CollaborationTestEnv::counters(const QString& backendPath)
{
    // QLibrary's destructor does not unload the library, so the pointer handed out stays usable
    // after this local object is gone.
    QLibrary library(backendPath);
    auto get = reinterpret_cast<FakeCountersFunc>(library.resolve("fakeCounters"));
    return get ? get() : nullptr;
}

FakeAddProjectFunc CollaborationTestEnv::addProject(const QString& backendPath)
{
    QLibrary library(backendPath);
    return reinterpret_cast<FakeAddProjectFunc>(library.resolve("fakeAddProject"));
}

int main(int argc, char** argv)
{
    if (isTestListing(argc, argv)) {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    // A child process started by a test brings its own program folder.
    if (qEnvironmentVariableIsEmpty(VNL_PROGRAM_DIR_ENV)) {
        g_programDir = root.path();
        // Child processes inherit this variable and so take the else branch instead of making a
        // folder.
        qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(g_programDir));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_programDir + "/config"));
        QFile::copy(FAKE_BACKEND_FULL, CollaborationTestEnv::fullBackendPath());
        QFile::copy(FAKE_BACKEND_NOPROJECT,
                    g_programDir + "/" + KVXCollaborator::libraryFileName(KVXCollaborator::CloudServer));
    } else {
        g_programDir = qEnvironmentVariable(VNL_PROGRAM_DIR_ENV);
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Done here because app, a local of main, still exists at this point.
    KVXCollaborator::delInstance();
    return rc;
}
