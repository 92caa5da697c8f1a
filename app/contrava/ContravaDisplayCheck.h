#pragma once

#include <QString>

// Whether the program can reach its display before Qt tries: Qt's X11 platform aborts the process when the
// X server cannot be opened, which reads as a crash.
class ContravaDisplayCheck
{
public:
    // The platform and display named by the command line (-platform, -display) or the environment
    // (QT_QPA_PLATFORM, DISPLAY). Empty when the display opens or another platform than X11 is chosen;
    // otherwise what the user is told.
    static QString problem(int argc, char** argv);
    // The platform the program starts on, as Qt chooses it: "-platform" or QT_QPA_PLATFORM; empty: the
    // default, X11.
    static QString platform(int argc, char** argv);
    // The X display Qt opens: "-display" or DISPLAY.
    static QString display(int argc, char** argv);
    static bool isX11(const QString& platform);
    // What the user is told when that display cannot be opened.
    static QString cannotOpen(const QString& display);

private:
    static QString argumentValue(int argc, char** argv, const char* name);
};
