// Qt's network access needs an application object; the account calls run their own event loops.
#include "TestMainSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.offscreen = false;
    return runTestMain<QCoreApplication>(argc, argv, setup);
}
