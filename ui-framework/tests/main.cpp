// The UI framework's tests need an application object for widgets.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestMainSupport.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (isTestListing(argc, argv))
        return RUN_ALL_TESTS();
    useOffscreenUnlessChosen();
    // The program folder ("BxocSetting.ini" and the like) is a fresh folder, never the build tree.
    QTemporaryDir programDir;
    if (qEnvironmentVariableIsEmpty("CONTRAVA_PROGRAM_DIR"))
        qputenv("CONTRAVA_PROGRAM_DIR", programDir.path().toUtf8());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
