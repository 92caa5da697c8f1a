// The LAN calls run local event loops, which need an application object. The program folder is a fresh
// temporary folder, into which the object-storage tests put their library.
#include "TestMainSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.offscreen = false;
    setup.programFolder = TestMainSetup::Fresh;
    return runTestMain<QCoreApplication>(argc, argv, setup);
}
