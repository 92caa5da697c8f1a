// Freed memory goes back to the system after large structures are freed: a request runs one release on the
// pool once no other came for a moment, many requests at once run one, and a structure freed on the pool asks
// for one.
#include "TestApp.h"

#include "model/GMemoryRelease.h"
#include "model/GPoolMap.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The releases run once every one asked for has run.
int releasesWhenDone()
{
    QThreadPool::globalInstance()->waitForDone();
    while (GMemoryRelease::isPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QThreadPool::globalInstance()->waitForDone();
    return GMemoryRelease::count();
}

} // namespace

TEST(GMemoryReleaseTest, ARequestRunsOneRelease)
{
    testApp();
    const int before = releasesWhenDone();
    GMemoryRelease::request();
    EXPECT_TRUE(GMemoryRelease::isPending());
    EXPECT_EQ(releasesWhenDone(), before + 1);
}

TEST(GMemoryReleaseTest, RequestsAtOnceRunOneRelease)
{
    testApp();
    const int before = releasesWhenDone();
    for (int i = 0; i < 100; ++i)
        GMemoryRelease::request();
    EXPECT_EQ(releasesWhenDone(), before + 1);
}

TEST(GMemoryReleaseTest, AStructureFreedOnThePoolAsksForARelease)
{
    testApp();
    const int before = releasesWhenDone();
    poolDelete(std::make_unique<std::vector<double>>(1 << 20, 1.0));
    EXPECT_EQ(releasesWhenDone(), before + 1);
}
