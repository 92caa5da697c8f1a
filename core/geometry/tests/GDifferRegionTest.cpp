#include "geometry/GDifferRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

const double kTol = 0.001;
const double kGap = 1.0;

bool hasPoint(const std::vector<Point2d>& points, const Point2d& p)
{
    return std::find(points.begin(), points.end(), p) != points.end();
}

} // namespace

TEST(GDifferRegion, EmptyRegion)
{
    GDifferRegion region;
    EXPECT_EQ(region.size(), 0);
    EXPECT_TRUE(region.getBox().IsNull());
    EXPECT_EQ(region.getShape(0), nullptr);
    EXPECT_EQ(region.testShape(GRegionShape(0, 0, 1, 1), kTol, kGap), GDifferRegion::Apart);
    ASSERT_NE(region.getOutline(), nullptr);
    EXPECT_TRUE(region.getOutline()->empty());
}

TEST(GDifferRegion, AddShapeCopiesAndGrowsTheBox)
{
    GDifferRegion region;
    GRegionShape a(0, 0, 2, 1);
    region.addShape(a);
    region.addShape(GRegionShape(Point2d(1, 1), Point2d(0, 1), 5, 5));
    a.x1 = 100; // the region holds its own copy
    ASSERT_EQ(region.size(), 2);
    EXPECT_EQ(region.getShape(0)->x1, 0);
    EXPECT_NE(region.getShape(0), &a);
    EXPECT_EQ(region.getBox(), Box2d(0, 0, 6, 7));
    EXPECT_EQ(region.getShape(-1), nullptr);
    EXPECT_EQ(region.getShape(2), nullptr);
}

TEST(GDifferRegion, RectangleGapsBelowAndAboveTheGap)
{
    GDifferRegion region;
    region.addShape(GRegionShape(0, 0, 10, 1));
    region.addShape(GRegionShape(0, 9, 1, 10));
    struct Case
    {
        GRegionShape shape;
        int expected;
    } cases[] = {
        {GRegionShape(10.5, 0, 12, 1), GDifferRegion::Touches}, // 0.5 gap from the lower bar
        {GRegionShape(11.5, 0, 12, 1), GDifferRegion::Apart},   // 1.5 gap, outside the region box
        {GRegionShape(2.5, 8, 4, 10), GDifferRegion::NoTouch},  // 1.5 gap, inside the region box
        {GRegionShape(1.5, 9, 4, 10), GDifferRegion::Touches},  // 0.5 gap from the upper bar
        {GRegionShape(5, 5, 6, 6), GDifferRegion::NoTouch},     // in the hole
        {GRegionShape(-5, -5, -3, -3), GDifferRegion::Apart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.getBox().toString().toStdString());
        EXPECT_EQ(region.testShape(c.shape, kTol, kGap), c.expected);
    }
}

TEST(GDifferRegion, ExactlyThousandShapesAreScannedOneMoreAreNot)
{
    GDifferRegion region;
    for (int i = 0; i < 1000; ++i)
        region.addShape(GRegionShape(i * 10.0, 0, i * 10.0 + 1, 1));
    // Overlaps only the last shape, so the whole sorted list is scanned.
    const GRegionShape probe(9990.5, 0.5, 9995, 2);
    EXPECT_EQ(region.testShape(probe, kTol, kGap), GDifferRegion::Touches);

    region.addShape(GRegionShape(20000, 0, 20001, 1));
    EXPECT_EQ(region.size(), 1001);
    EXPECT_EQ(region.testShape(probe, kTol, kGap), GDifferRegion::NoTouch);
    EXPECT_EQ(region.testShape(GRegionShape(30000, 0, 30001, 1), kTol, kGap), GDifferRegion::Apart);
}

TEST(GDifferRegion, ParallelogramAgainstRectangle)
{
    GDifferRegion region;
    // A band of width 2 along the diagonal from (0, 0) to (10, 10).
    region.addShape(GRegionShape(Point2d(10, 10), Point2d(-1, 1), 0.5, -0.5));
    // Half a gap right of the band's lower-right corner (10.5, 9.5).
    EXPECT_EQ(region.testShape(GRegionShape(11, 0, 12, 9.5), kTol, kGap), GDifferRegion::NoTouch);
    EXPECT_EQ(region.testShape(GRegionShape(10.5, 0, 12, 9.5), kTol, kGap), GDifferRegion::Touches);
    EXPECT_EQ(region.testShape(GRegionShape(4, 4, 6, 6), kTol, kGap), GDifferRegion::Touches);
    EXPECT_EQ(region.testShape(GRegionShape(8, 0, 10, 2), kTol, kGap), GDifferRegion::NoTouch);
}

TEST(GDifferRegion, LazySortFindsShapesAddedInAnyOrder)
{
    GDifferRegion region;
    region.addShape(GRegionShape(100, 0, 101, 1));
    region.addShape(GRegionShape(0, 0, 1, 1));
    // Unsorted, the scan would stop at the first shape, which starts right of the probe.
    EXPECT_EQ(region.testShape(GRegionShape(0, 0, 1, 1), kTol, kGap), GDifferRegion::Touches);
    EXPECT_EQ(region.getShape(0)->x1, 0);

    // Adding after a test clears the sorted state again.
    region.addShape(GRegionShape(-100, 0, -99, 1));
    EXPECT_EQ(region.testShape(GRegionShape(-100, 0, -99, 1), kTol, kGap), GDifferRegion::Touches);
    EXPECT_EQ(region.getShape(0)->x1, -100);
}

TEST(GDifferRegion, TestRegion)
{
    GDifferRegion empty;
    GDifferRegion region;
    region.addShape(GRegionShape(-5, -5, 5, 5));

    EXPECT_EQ(empty.testRegion(region, kTol, kGap), GDifferRegion::Apart);
    EXPECT_EQ(empty.testRegion(empty, kTol, kGap), GDifferRegion::Apart);
    // Against an empty region only the boxes speak: the null box (1, 1, -1, -1) meets a
    // box around the origin once the gap bridges its inverted extent.
    EXPECT_EQ(region.testRegion(empty, kTol, kGap), GDifferRegion::Apart);
    EXPECT_EQ(region.testRegion(empty, kTol, 2.0), GDifferRegion::NoTouch);

    // The boxes meet within the gap, no shapes touch.
    GDifferRegion near;
    near.addShape(GRegionShape(5.5, 20, 9, 30));
    near.addShape(GRegionShape(20, -3, 30, 3));
    EXPECT_EQ(region.testRegion(near, kTol, kGap), GDifferRegion::NoTouch);

    // The first shape misses, the second touches within the gap: a miss does not end the loop.
    GDifferRegion other;
    other.addShape(GRegionShape(5.5, 20, 9, 30));
    other.addShape(GRegionShape(5.5, -3, 9, 3));
    EXPECT_EQ(region.testRegion(other, kTol, kGap), GDifferRegion::Touches);
    EXPECT_EQ(other.testRegion(region, kTol, kGap), GDifferRegion::Touches);
    EXPECT_EQ(region.testRegion(region, kTol, kGap), GDifferRegion::Touches);

    GDifferRegion far;
    far.addShape(GRegionShape(50, 50, 60, 60));
    EXPECT_EQ(region.testRegion(far, kTol, kGap), GDifferRegion::Apart);
}

TEST(GDifferRegion, TestRegionDoesNotScanLargeRegions)
{
    GDifferRegion large;
    for (int i = 0; i < 1001; ++i)
        large.addShape(GRegionShape(i * 10.0, 0, i * 10.0 + 1, 1));
    GDifferRegion small;
    small.addShape(GRegionShape(0, 0, 1, 1)); // equal to a shape of the large region
    EXPECT_EQ(large.testRegion(small, kTol, kGap), GDifferRegion::NoTouch);
    EXPECT_EQ(small.testRegion(large, kTol, kGap), GDifferRegion::NoTouch);
}

TEST(GDifferRegion, OutlineIsRecomputedAfterAddShape)
{
    GDifferRegion region;
    region.addShape(GRegionShape(0, 0, 1, 1));
    const std::vector<Point2d> first = *region.getOutline();
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(region.getOutline(), region.getOutline()); // cached

    region.addShape(GRegionShape(5, 5, 6, 6));
    const std::vector<Point2d>& hull = *region.getOutline();
    EXPECT_EQ(hull.size(), 6u);
    for (const Point2d& p :
         {Point2d(0, 0), Point2d(1, 0), Point2d(6, 5), Point2d(6, 6), Point2d(5, 6), Point2d(0, 1)})
        EXPECT_TRUE(hasPoint(hull, p)) << p.toString().toStdString();
}

TEST(GDifferRegion, AddShapesCopiesAnotherRegionOrItself)
{
    GDifferRegion a;
    a.addShape(GRegionShape(0, 0, 1, 1));
    a.addShape(GRegionShape(3, 0, 4, 1));
    GDifferRegion b;
    b.addShape(GRegionShape(10, 10, 11, 11));
    b.addShapes(a.getShapes());
    EXPECT_EQ(b.size(), 3);
    EXPECT_EQ(b.getBox(), Box2d(0, 0, 11, 11));
    EXPECT_EQ(b.getShape(1)->x1, 0);
    EXPECT_NE(b.getShape(1), a.getShape(0));

    // Growing from its own list copies each shape once.
    a.addShapes(a.getShapes());
    EXPECT_EQ(a.size(), 4);
    a.addShapes(std::vector<GRegionShape*>{nullptr});
    EXPECT_EQ(a.size(), 4);
}
