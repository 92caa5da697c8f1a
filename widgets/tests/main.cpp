// The widget tests need a QApplication and a program folder of their own with a test skin in it.
#include "TestMainSupport.h"
#include "TestSupport.h"

#include "KVXStyleHelper.h"
#include "KVXUIResource.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
// Child mode of StyleHelperTest: no application object and no CONTRAVA_PROGRAM_DIR, so the program folder is
// unknown. Loading a skin must fail as a missing skin does, without touching any other folder.
int probeWithoutProgramFolder()
{
    qunsetenv("CONTRAVA_PROGRAM_DIR");
    KVXStyleHelper* helper = KVXStyleHelper::getInstance();
    helper->setStyle(QStringLiteral("default"));
    const bool failed = helper->currentStyle().isEmpty() && KVXUIResource::getAppAbsPath().isEmpty();
    std::printf("%s\n", failed ? "no skin" : "skin loaded");
    return failed ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--probe-without-program-folder") == 0)
        return probeWithoutProgramFolder();
    TestMainSetup setup;
    setup.programFolder = TestMainSetup::Fresh;
    setup.beforeCases = writeDefaultTestSkin;
    return runTestMain<QApplication>(argc, argv, setup);
}
