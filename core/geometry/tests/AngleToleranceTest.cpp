/*
 * Checks tolerant comparison of numbers and angles, the folding of angles into one turn, and point
 * and box tests with edges shifted by fractions of the tolerance. Tables of inputs and expected
 * results drive most of it, and degree folding is also compared bit for bit with a plain stepping
 * loop. The tests share no changing state, so their order does not matter.
 */
#include "geometry/GeomBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace HarlDiffer;

TEST(Tolerance, ScalarComparisons)
{
    // The tolerance is inclusive: -5 and 5 differ by exactly 10 and still count as equal with t =
    // 10.
    struct Case
    {
        double a, b, t;
        bool equal;
        int cmp;
    } cases[] = {
        {1.0, 1.0005, kEpsilon, true, 0}, {1.0, 1.002, kEpsilon, false, -1}, {1.002, 1.0, kEpsilon, false, 1},
        {1.0, 1.0, 0.0, true, 0},         {-5.0, 5.0, 10.0, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEqual(c.a, c.b, c.t), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(CompareWithTolerance(c.a, c.b, c.t), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(IsLess(c.a, c.b, c.t), c.cmp < 0);
        EXPECT_EQ(IsGreater(c.a, c.b, c.t), c.cmp > 0);
    }
    EXPECT_TRUE(IsNotLess(1.0, 1.0));
    EXPECT_TRUE(IsNotLess(1.0, 2.0));
    EXPECT_FALSE(IsNotLess(1.0, 1.0 - 1e-12));
}

TEST(Tolerance, AngleEqualityAcrossTheSeam)
{
    // Differences count around the circle: 0.5 and 359.6 are 359.1 apart one way but 0.9 the
    // other, within 1.0, while 1.0 and 359.0 are 2 apart and fail.
    struct Case
    {
        double a, b, t;
        bool equal;
    } cases[] = {
        {359.9995, 0.0, 0.001, true}, {0.0, 359.9995, 0.001, true}, {360.0, 0.0, 0.001, true},
        {0.5, 359.6, 1.0, true},      {1.0, 359.0, 1.0, false},     {90.0, 90.0005, 0.001, true},
        {90.0, 90.002, 0.001, false}, {725.0, 0.0, 1.0, false}, // only one fold of 360
        {-360.0, 0.0, 0.001, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAngleEqual(c.a, c.b, c.t), c.equal) << c.a << " vs " << c.b;
}

namespace {

// Folding by whole turns, one at a time: the normal form for angles within a few turns.
double stepDegrees(double a)
{
    // Suits only angles of modest size: adding 360 to -1e300 leaves it unchanged, so the loop
    // would not end.
    while (a < -kEpsilon)
        a += 360.0;
    // An angle just short of a full turn becomes slightly negative, which keeps values on both
    // sides of 0 together: 359.9995 turns into about -0.0005.
    while (a >= 359.9989876543211)
        a -= 360.0;
    return a;
}

} // namespace

TEST(Tolerance, NormalizeDegrees)
{
    // The first result is written as a subtraction because it carries the rounding of 359.9995,
    // which can exceed the four units in the last place that EXPECT_DOUBLE_EQ allows around
    // -0.0005.
    struct Case
    {
        double in, out;
    } cases[] = {
        {359.9995, 359.9995 - 360.0},
        {-0.0005, -0.0005},
        {-90.0, 270.0},
        {360.0, 0.0},
        {725.0, 5.0},
        {-725.0, 355.0},
        {0.0, 0.0},
        {180.0, 180.0},
        {-0.002, 359.998},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NormalizeDegrees(c.in), c.out) << c.in;
    // Within a few turns the result is bit for bit that of stepping by whole turns.
    for (double a = -1500.0; a <= 1500.0; a += 0.37)
        EXPECT_EQ(NormalizeDegrees(a), stepDegrees(a)) << a;
    // Values at and near the cuts: the first equals the upper cut and loses a turn, the second
    // lies just under it and stays, and 719.9995 takes two steps down.
    for (double a : {359.9989876543211, 359.99898765432, -0.0010123456789, -0.00101234568, 719.9995})
        EXPECT_EQ(NormalizeDegrees(a), stepDegrees(a)) << a;
}

TEST(Tolerance, NormalizeHandlesHugeAndNonFiniteAngles)
{
    // Angles read from a file may be anything: each call must end, in range.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the range is checked, since doubles near 1e17 lie 16 apart, too coarse for a meaningful
    // angle.
    for (double a : {1e300, -1e300, 1e17, -3.5e15, 1e10 + 0.25}) {
        const double d = NormalizeDegrees(a);
        EXPECT_GE(d, -kEpsilon) << a;
        EXPECT_LT(d, 360.0 - kEpsilon) << a;
        const double r = NormalizeRadians(a);
        EXPECT_GE(r, -kEpsilon) << a;
        EXPECT_LT(r, kTwoPi - kEpsilon) << a;
    }
    EXPECT_DOUBLE_EQ(NormalizeDegrees(1e10 + 0.25), 280.25); // 1e10 = 27777777 turns + 280
    for (double a : {inf, -inf, nan}) {
        EXPECT_EQ(NormalizeDegrees(a), 0.0);
        EXPECT_EQ(NormalizeRadians(a), 0.0);
    }
}

TEST(Tolerance, NormalizeRadians)
{
    struct Case
    {
        double in, out;
    } cases[] = {
        {-kHalfPi, 3 * kHalfPi}, {kTwoPi, 0.0}, {kTwoPi - 0.0005, -0.0005},    {-0.0005, -0.0005},
        {5 * kPi, kPi},          {1.0, 1.0},    {-kTwoPi - 1.0, kTwoPi - 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NormalizeRadians(c.in), c.out, 1e-12) << c.in;
}

TEST(Tolerance, PointInBox)
{
    const Box2d box(0, 0, 10, 10);
    // A point this far outside the box is out with t = 0 and in with t = kEpsilon.
    const double h = kEpsilon / 2;
    struct Case
    {
        Point2d p;
        double t;
        bool in;
    } cases[] = {
        {Point2d(5, 5), 0.0, true},        {Point2d(10, 10), 0.0, true},
        {Point2d(10 + h, 5), 0.0, false},  {Point2d(10 + h, 5), kEpsilon, true},
        {Point2d(-h, -h), kEpsilon, true}, {Point2d(5, -2 * kEpsilon), kEpsilon, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInBox(c.t, box, c.p), c.in) << c.p.x << "," << c.p.y;
    // A default box contains nothing, not even the origin within the tolerance.
    EXPECT_FALSE(PointInBox(kEpsilon, Box2d(), Point2d(0, 0)));
}

TEST(Tolerance, BoxRelationCodes)
{
    const double t = kEpsilon;
    // Shifts by h must not change the relation: a box starting at 10 + h or 10 - h still touches a
    // and gives 2, and an inner box ending at 10 - h gives 4, not 6.
    const double h = t / 2;
    const Box2d a(0, 0, 10, 10);
    struct Case
    {
        const char* what;
        Box2d b;
        int code;
    } cases[] = {
        {"far apart", Box2d(20, 20, 30, 30), 0},
        {"apart on y only", Box2d(0, 10 + 2 * t, 10, 20), 0},
        {"overlapping", Box2d(5, -5, 15, 5), 1},
        {"shared edge", Box2d(10, 0, 20, 10), 2},
        {"half a tolerance apart", Box2d(10 + h, 2, 20, 8), 2},
        {"overlapping by half a tolerance", Box2d(10 - h, 2, 20, 8), 2},
        {"itself", a, 7},
        {"equal within the tolerance", Box2d(h, -h, 10 + h, 10 - h), 7},
        {"B inside A sharing the left edge", Box2d(0, 2, 8, 8), 4},
        {"B inside A sharing an edge within the tolerance", Box2d(2, 2, 10 - h, 8), 4},
        {"B strictly inside A", Box2d(2, 2, 8, 8), 6},
        {"A inside B sharing the top edge", Box2d(-5, -5, 15, 10), 3},
        {"A strictly inside B", Box2d(-5, -5, 15, 15), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoxRelation(t, a, c.b), c.code) << c.what;
    // Exchanging the boxes exchanges 3/4 and 5/6 and keeps the symmetric codes.
    const int swapped[8] = {0, 1, 2, 4, 3, 6, 5, 7};
    // Repeats the table with the arguments exchanged: code 5 must come back as swapped[5] = 6.
    for (const auto& c : cases)
        EXPECT_EQ(BoxRelation(t, c.b, a), swapped[c.code]) << c.what;
}
