#include "geometry/PointList.h"
#include "geometry/CurveSegment.h"
#include "geometry/Epsilon.h"

#include <gtest/gtest.h>

using namespace HarlDiffer;

TEST(PointList, BoxOfPoints)
{
    EXPECT_TRUE(GetPointsBox({}).IsNull());
    const Box2d one = GetPointsBox({Point2d(3, 4)});
    EXPECT_FALSE(one.IsNull());
    EXPECT_TRUE(one.IsEmpty());
    EXPECT_EQ(GetPointsBox({Point2d(3, 4), Point2d(-1, 7), Point2d(2, -5)}), Box2d(-1, -5, 3, 7));
}

TEST(PointList, SignedAreaFollowsOrientation)
{
    const PointList ccw = {Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 1)};
    PointList cw = ccw;
    ReversePoints(cw);
    EXPECT_DOUBLE_EQ(GetSignedArea(ccw), 1.0);
    EXPECT_DOUBLE_EQ(GetSignedArea(cw), -1.0);
    EXPECT_DOUBLE_EQ(GetPolygonArea(cw), 1.0);
    EXPECT_FALSE(IsClockwise(ccw));
    EXPECT_TRUE(IsClockwise(cw));
    // Fewer than three points enclose nothing.
    EXPECT_EQ(GetSignedArea({Point2d(0, 0), Point2d(5, 5)}), 0.0);
    EXPECT_FALSE(IsClockwise({}));
    // Away from the origin the sum is the same.
    PointList moved = ccw;
    TranslatePoints(moved, Point2d(1e5, -3e4));
    EXPECT_NEAR(GetSignedArea(moved), 1.0, 1e-6);
    ScalePoints(moved, 0.0);
    EXPECT_EQ(GetSignedArea(moved), 0.0);
}

TEST(PointList, NormalizePolygon)
{
    struct Case
    {
        PointList in;
        PointList out;
    } cases[] = {
        // Duplicate and closing point dropped, start at the left-most point.
        {{Point2d(2, 0), Point2d(0, 0), Point2d(0, 0), Point2d(1, 1), Point2d(2, 0)},
         {Point2d(0, 0), Point2d(1, 1), Point2d(2, 0)}},
        // Same column within epsilon: the clearly lower point starts; orientation kept.
        {{Point2d(0, 5), Point2d(5, 5), Point2d(5, 0), Point2d(0.0005, 0)},
         {Point2d(0.0005, 0), Point2d(0, 5), Point2d(5, 5), Point2d(5, 0)}},
        // A tie within epsilon on both axes keeps the earlier index.
        {{Point2d(0.0005, 0.0005), Point2d(3, 0), Point2d(0, 0)},
         {Point2d(0.0005, 0.0005), Point2d(3, 0), Point2d(0, 0)}},
        // Collapsing below three points restores the list (then it is only rotated).
        {{Point2d(1, 1), Point2d(1, 1), Point2d(0, 0), Point2d(1, 1)},
         {Point2d(0, 0), Point2d(1, 1), Point2d(1, 1), Point2d(1, 1)}},
        // Three points are not cleaned, only rotated.
        {{Point2d(4, 0), Point2d(4, 0), Point2d(0, 0)}, {Point2d(0, 0), Point2d(4, 0), Point2d(4, 0)}},
        {{Point2d(9, 9)}, {Point2d(9, 9)}},
        {{}, {}},
    };
    for (auto& c : cases) {
        NormalizePolygon(c.in);
        ASSERT_EQ(c.in.size(), c.out.size());
        for (size_t i = 0; i < c.in.size(); ++i)
            EXPECT_EQ(c.in[i], c.out[i]) << i;
    }
}

TEST(PointList, PolygonEdgeIsCyclic)
{
    const PointList tri = {Point2d(0, 0), Point2d(4, 0), Point2d(0, 3)};
    struct Case
    {
        int i;
        Point2d start, end;
    } cases[] = {
        {0, Point2d(0, 0), Point2d(4, 0)},  {2, Point2d(0, 3), Point2d(0, 0)},
        {3, Point2d(0, 0), Point2d(4, 0)},  {7, Point2d(4, 0), Point2d(0, 3)},
        {-1, Point2d(0, 3), Point2d(0, 0)}, {-5, Point2d(4, 0), Point2d(0, 3)},
    };
    for (const auto& c : cases) {
        const CurveSegment e = GetPolygonEdge(tri, c.i);
        EXPECT_EQ(e.start, c.start) << c.i;
        EXPECT_EQ(e.end, c.end) << c.i;
        EXPECT_EQ(e.kind, 0);
        EXPECT_EQ(e.radius, 0.0);
    }
    const CurveSegment none = GetPolygonEdge({Point2d(5, 5)}, 0);
    EXPECT_EQ(none.start, Point2d(0, 0));
    EXPECT_EQ(none.end, Point2d(0, 0));
    EXPECT_EQ(none.kind, 0);
}

TEST(PointList, SamePoints)
{
    const PointList a = {Point2d(0, 0), Point2d(10, 5)};
    EXPECT_TRUE(IsSamePoints(a, {Point2d(0.001, -0.001), Point2d(10, 5.001)}));
    EXPECT_FALSE(IsSamePoints(a, {Point2d(0.0011, 0), Point2d(10, 5)}));
    EXPECT_FALSE(IsSamePoints(a, {Point2d(0, 0)}));
    // a = 2 b + (1, -1)
    const PointList b = {Point2d(-0.5, 0.5), Point2d(4.5, 3)};
    EXPECT_TRUE(IsSamePointsMapped(a, b, Point2d(1, -1), 2.0, kEpsilon));
    EXPECT_FALSE(IsSamePointsMapped(a, b, Point2d(1, -1), 2.001, kEpsilon));
    EXPECT_FALSE(IsSamePointsMapped(a, {Point2d(-0.5, 0.5)}, Point2d(1, -1), 2.0, kEpsilon));
}

TEST(PointList, CheckArcChord)
{
    struct Case
    {
        Point2d a, b;
        double r;
        bool checkRadius;
        bool ok;
    } cases[] = {
        {Point2d(0, 0), Point2d(0.001, 0.001), 5, false, false}, // ends coincide within epsilon
        {Point2d(0, 0), Point2d(2, 0), 0.5, false, true},        // radius not checked
        {Point2d(0, 0), Point2d(2, 0), 1, true, true},           // half circle
        {Point2d(0, 0), Point2d(2, 0), 0.9995, true, true},      // within epsilon of the diameter
        {Point2d(0, 0), Point2d(2, 0), 0.998, true, false},      // chord longer than the diameter
        {Point2d(0, 0), Point2d(2, 0), 5000, true, false},       // chord / radius below epsilon
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckArcChord(c.a, c.b, c.r, c.checkRadius), c.ok) << c.r;
}

TEST(Point2d, TextFormIsRoundedDisplayForm)
{
    // Six significant digits: a display form, not a storage form.
    EXPECT_EQ(Point2d(1234567.5, 0.1).toString(), QStringLiteral("1.23457e+06;0.1"));
    EXPECT_NE(Point2d::fromString(Point2d(1.23456789, 0).toString()).x, 1.23456789);
    EXPECT_EQ(Point2d::fromString(QStringLiteral("3;x")), Point2d(3, 0));
    EXPECT_EQ(Point2d::fromString(QStringLiteral("7")), Point2d(7, 0));
    EXPECT_EQ(Point2d::fromString(QStringLiteral(";-2.5")), Point2d(0, -2.5));
}

TEST(Point2d, VectorOperations)
{
    Point2d p(3, 4);
    EXPECT_DOUBLE_EQ(p.Length(), 5.0);
    EXPECT_DOUBLE_EQ(p.Normalize().x, 0.6);
    p.RotateHalfPiSelf(true);
    EXPECT_EQ(p, Point2d(4, -3));
    p.RotateHalfPiSelf(false);
    EXPECT_EQ(p, Point2d(3, 4));
    p.RotateSelf(kHalfPi);
    EXPECT_NEAR(p.x, -4, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);
    EXPECT_TRUE(Point2d(1, 1).IsEqualTo(Point2d(1.001, 0.999), kEpsilon));
    // A square test, not a circle: both axes at the limit still count.
    EXPECT_TRUE(Point2d(0, 0).IsEqualTo(Point2d(0.001, 0.001), kEpsilon));
    EXPECT_DOUBLE_EQ(Point2d(0, -1).AngleTo(Point2d(1, 0), false), kHalfPi);
    EXPECT_DOUBLE_EQ(Point2d(0, -1).AngleTo(Point2d(-1, 0), false), 3 * kHalfPi);
    EXPECT_EQ(Point2d(QPointF(1.5, -2)), Point2d(1.5, -2));
    EXPECT_EQ(Point2d(2, 1).Inverse(), Point2d(-2, -1));
}
