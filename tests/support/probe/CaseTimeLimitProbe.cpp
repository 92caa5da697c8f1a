// Cases that the time limit check runs: one that never ends and one that only skips.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Hang, Forever)
{
    std::this_thread::sleep_for(std::chrono::minutes(10));
}

TEST(Skips, Always)
{
    GTEST_SKIP() << "nothing to do here";
}
