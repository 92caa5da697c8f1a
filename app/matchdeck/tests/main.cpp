// The plug-in's tests run under an application that emits compare requests, on the offscreen platform
// unless a display was asked for (the grabs are also looked at under xvfb-run).
#include "CompareRequestApp.h"
#include "TestMainSupport.h"

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.standardPathsTestMode = true;
    return runTestMain<CompareRequestApp>(argc, argv, setup);
}
