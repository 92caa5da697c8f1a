/*
 * Checks box state, merging, containment and text conversion, then the angle and normalising rules
 * of points. Null means inverted corners and stands for no box at all, while empty only means no
 * area, so a single point is empty but not null.
 */
#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"

#include <gtest/gtest.h>

using namespace HarlDiffer;

TEST(Box2d, NullAndEmptyAreDifferent)
{
    struct Case
    {
        Box2d box;
        bool null;
        bool empty;
    } cases[] = {
        {Box2d(), true, true},
        {Box2d(Point2d(3, 4), Point2d(3, 4)), false, true},
        {Box2d(0, 0, 10, 0), false, true},
        {Box2d(0, 0, 10, 5), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.box.IsNull(), c.null) << c.box.toString().toStdString();
        EXPECT_EQ(c.box.IsEmpty(), c.empty) << c.box.toString().toStdString();
    }
}

TEST(Box2d, MergeTreatsNullAsNoBox)
{
    Box2d b;
    b.MergePoint(Point2d(2, 3));
    EXPECT_EQ(b, Box2d(2, 3, 2, 3));
    // Merging a null box must change nothing; its inverted corners, if used as plain numbers,
    // could stretch the result.
    b.MergeBox(Box2d());
    EXPECT_EQ(b, Box2d(2, 3, 2, 3));
    b.MergeBox(Box2d(-1, 5, 0, 6));
    EXPECT_EQ(b, Box2d(-1, 3, 2, 6));
}

TEST(Box2d, ContainsAndIntersect)
{
    const Box2d a(0, 0, 10, 10);
    EXPECT_FALSE(a.Contains(a, 0.0));
    EXPECT_FALSE(a.Contains(a, kEpsilon));
    EXPECT_TRUE(a.Contains(Point2d(10, 5), 0.0));
    EXPECT_TRUE(a.IsIntersectant(Box2d(10, 0, 20, 10), 0.0));
    const Box2d gap(10.0005, 0, 20, 10);
    EXPECT_FALSE(a.IsIntersectant(gap, 0.0));
    EXPECT_TRUE(a.IsIntersectant(gap, kEpsilon));
    // The intersection of boxes that only meet within the tolerance is the thin gap.
    EXPECT_EQ(a.Intersected(gap, kEpsilon), Box2d(10, 0, 10.0005, 10));
    EXPECT_TRUE(a.Intersected(Box2d(), kEpsilon).IsNull());
}

TEST(Box2d, TextFormIsRoundedAndUnsorted)
{
    EXPECT_EQ(Box2d(1234567.5, 0, 2, 3).toString(), QStringLiteral("2;0;1.23457e+06;3"));
    // Parsing keeps the corner order it is given, unlike the constructor, so minx 5 above maxx 1
    // reads back as null.
    const Box2d b = Box2d::fromString(QStringLiteral("5;6;1;2"));
    EXPECT_EQ(b.minx, 5);
    EXPECT_EQ(b.maxx, 1);
    EXPECT_TRUE(b.IsNull());
}

TEST(Point2d, AngleTo)
{
    const Point2d x(1, 0), y(0, 1);
    EXPECT_DOUBLE_EQ(x.AngleTo(y, false), kHalfPi);
    // The flag measures the turn the other way round: 2 pi - pi/2 = 3 pi/2.
    EXPECT_DOUBLE_EQ(x.AngleTo(y, true), 3 * kHalfPi);
    EXPECT_DOUBLE_EQ(x.AngleTo(Point2d(2, 0), false), 0.0);
    EXPECT_DOUBLE_EQ(x.AngleTo(Point2d(-1, 0), false), kPi);
    EXPECT_DOUBLE_EQ(x.AngleTo(Point2d(0, 0), false), kHalfPi);
    EXPECT_EQ(Point2d(0, 0).Normalize(), Point2d(0, 0));
    // A length of 0.0005 counts as too short to have a direction, so normalising leaves the vector
    // alone instead of scaling it to (1, 0).
    Point2d small(0.0005, 0);
    small.NormalizeSelf();
    EXPECT_EQ(small, Point2d(0.0005, 0));
    EXPECT_DOUBLE_EQ(Point2d(-1, 0).Angle(), kPi);
}
