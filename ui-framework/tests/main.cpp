// The UI framework's tests need an application object for widgets.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program folder ("BxocSetting.ini" and the like) is a fresh folder, never the build tree.
    QTemporaryDir programDir;
    if (qEnvironmentVariableIsEmpty("CONTRAVA_PROGRAM_DIR"))
        qputenv("CONTRAVA_PROGRAM_DIR", programDir.path().toUtf8());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
