#pragma once

// The framework's test application object for test programs whose code asks it for the user, the server
// address, the engine or the main window. Made on first use, after the sandbox has moved the user folders
// aside; the program folder is a temporary folder of its own (set before anything reads it).
#include "TestUtilityApp.h"
#include "VNLPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using UtilityTestApp = TestUtilityApp;

// The program folder of the test process (ends with "/").
inline QString testProgramDir()
{
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

inline UtilityTestApp* ensureUtilityTestApp()
{
    if (auto* app = dynamic_cast<UtilityTestApp*>(QCoreApplication::instance()))
        return app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv(VNL_PROGRAM_DIR_ENV, QFile::encodeName(testProgramDir()));
    static int argc = 1;
    static char name[] = "contrava_test";
    static char* argv[] = {name, nullptr};
    return new UtilityTestApp(argc, argv);
}
