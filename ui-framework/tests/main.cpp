// The UI framework's tests need an application object for widgets.
#include "TestMainSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The program folder ("BxocSetting.ini" and the like) is a fresh folder, never the build tree.
    TestMainSetup setup;
    setup.programFolder = TestMainSetup::FreshUnlessSet;
    return runTestMain<QApplication>(argc, argv, setup);
}
