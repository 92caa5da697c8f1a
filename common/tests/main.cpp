// The common utilities' tests: the screen-capture cases need an application object.
#include <QApplication>

#include <gtest/gtest.h>

#include "TestMainSupport.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (isTestListing(argc, argv))
        return RUN_ALL_TESTS();
    useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
