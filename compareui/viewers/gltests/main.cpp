// The GL viewer tests need a QApplication on a platform that can make OpenGL contexts (xcb on Xvfb);
// the platform comes from the environment.
#include "TestMainSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.offscreen = false;
    setup.standardPathsTestMode = true;
    return runTestMain<QApplication>(argc, argv, setup);
}
