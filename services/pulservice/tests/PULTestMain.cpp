/*
 * Runs these tests under a QCoreApplication, whose event handling the queued signal needs.
 */
#include "TestMainSupport.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.offscreen = false;
    return runTestMain<QCoreApplication>(argc, argv, setup);
}
