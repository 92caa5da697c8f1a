/*
 * Checks that the library links, starts with a result of at least 1, and can be released.
 */
#include "WQCADImporter.h"

#include <gtest/gtest.h>

TEST(Smoke, Builds)
{
    EXPECT_GE(WQInitTeigha(), 1);
    WQUnInitTeigha();
}
