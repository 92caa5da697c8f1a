// The common utilities' tests: the screen-capture cases need an application object.
#include "TestMainSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return runTestMain<QApplication>(argc, argv);
}
