// Freed memory goes back to the system after large structures are freed: a request runs one release on the
// pool soon after, many requests at once run a few, and a structure freed on the pool asks for one.
#include "model/GMemoryRelease.h"
#include "model/GPoolMap.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The releases run once the pool has done what it was given.
int releasesAfterThePool()
{
    QThreadPool::globalInstance()->waitForDone();
    return GMemoryRelease::count();
}

} // namespace

TEST(GMemoryReleaseTest, ARequestRunsOneReleaseSoon)
{
    const int before = releasesAfterThePool();
    GMemoryRelease::request();
    EXPECT_EQ(releasesAfterThePool(), before + 1);
}

TEST(GMemoryReleaseTest, RequestsAtOnceRunAFewReleases)
{
    const int before = releasesAfterThePool();
    for (int i = 0; i < 100; ++i)
        GMemoryRelease::request();
    const int ran = releasesAfterThePool() - before;
    EXPECT_GE(ran, 1);
    EXPECT_LE(ran, 10);
}

TEST(GMemoryReleaseTest, AStructureFreedOnThePoolAsksForARelease)
{
    const int before = releasesAfterThePool();
    poolDelete(std::make_unique<std::vector<double>>(1 << 20, 1.0));
    EXPECT_GE(releasesAfterThePool(), before + 1);
}
