#pragma once

// Start-up steps that the test programs with their own main() share.

#include <QByteArray>
#include <QtGlobal>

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
