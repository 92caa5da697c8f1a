#pragma once

// Start-up steps that the test programs with their own main() share.

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>

// gtest lists its cases without an application object and without a display.
inline bool isTestListing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

// Tests draw offscreen unless the caller chose a platform (xvfb-run runs for grabs choose xcb).
inline void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What a test program needs around its cases beyond an application object.
struct TestMainSetup
{
    enum ProgramFolder
    {
        KeepProgramFolder,
        // CONTRAVA_PROGRAM_DIR names a new temporary folder, unless it is set (a child process started by a
        // test shares its parent's).
        FreshUnlessSet,
        // Always a new temporary folder: the program writes into it, never into one the environment names.
        Fresh,
    };

    // Offscreen unless QT_QPA_PLATFORM names a platform; off: the environment alone chooses.
    bool offscreen = true;
    // QStandardPaths answers test folders, away from the user's own.
    bool standardPathsTestMode = false;
    ProgramFolder programFolder = KeepProgramFolder;
    // Runs once the application object exists, before the first case.
    std::function<void()> beforeCases;
};

// The common main: lists the cases without any set-up, otherwise sets up, makes an App (QApplication,
// QCoreApplication or a program's own application class) and runs the cases. 2 when the program folder cannot
// be made.
template <class App> int runTestMain(int argc, char** argv, const TestMainSetup& setup = TestMainSetup())
{
    // Asked before gtest takes its own flags out of argv.
    const bool listing = isTestListing(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    if (setup.offscreen)
        useOffscreenUnlessChosen();
    if (setup.standardPathsTestMode)
        QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir programFolder;
    if (setup.programFolder != TestMainSetup::KeepProgramFolder) {
        if (!programFolder.isValid())
            return 2;
        // Set before anything asks for the program folder: the libraries read it once.
        if (setup.programFolder == TestMainSetup::Fresh ||
            qEnvironmentVariableIsEmpty("CONTRAVA_PROGRAM_DIR"))
            qputenv("CONTRAVA_PROGRAM_DIR", QFile::encodeName(programFolder.path()));
    }
    App app(argc, argv);
    if (setup.beforeCases)
        setup.beforeCases();
    return RUN_ALL_TESTS();
}
