// The OCR client's signals arrive queued: the tests need an application object to deliver them.
#include "TestMainSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.offscreen = false;
    return runTestMain<QCoreApplication>(argc, argv, setup);
}
