// The viewer tests need a QApplication (widgets, pixmaps, cursors) on the offscreen platform.
#include "TestMainSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.standardPathsTestMode = true;
    return runTestMain<QApplication>(argc, argv, setup);
}
