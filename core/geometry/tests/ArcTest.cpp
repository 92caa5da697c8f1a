#include "GeometryTestShapes.h"
#include "geometry/CurveSegment.h"
#include "geometry/GeomBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace HarlDiffer;

namespace {

bool finite(const Point2d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Point2d polar(double deg)
{
    return Point2d(std::cos(deg * kPi / 180.0), std::sin(deg * kPi / 180.0));
}

} // namespace

TEST(Arc, KindHelpers)
{
    const int complement[5] = {0, 3, 4, 1, 2};
    const int reverse[5] = {0, 2, 1, 4, 3};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(IsClockwiseArc(k), k == 2 || k == 4) << k;
        EXPECT_EQ(IsMajorArc(k), k == 3 || k == 4) << k;
        EXPECT_EQ(ComplementArcKind(k), complement[k]) << k;
        EXPECT_EQ(ReverseArcKind(k), reverse[k]) << k;
    }
    EXPECT_EQ(ComplementArcKind(9), 9);
    EXPECT_EQ(ReverseArcKind(-1), -1);
}

TEST(Arc, KindsAndRadiiFromBulges)
{
    const Point2d s(0, 0), e(2, 0);
    struct Case
    {
        double bulge;
        int kind;
        double radius;
    } cases[] = {
        {2.0, 3, 1.25},  {1.0, 1, 1.0},  {0.5, 1, 1.25},  {1e-3, 1, 500.0005},
        {-0.5, 2, 1.25}, {-1.0, 4, 1.0}, {-2.0, 4, 1.25},
    };
    for (const auto& c : cases) {
        double r = -1;
        int kind = -1;
        EXPECT_TRUE(BulgeToArc(s, e, c.bulge, r, kind)) << c.bulge;
        EXPECT_EQ(kind, c.kind) << c.bulge;
        EXPECT_NEAR(r, c.radius, 1e-9) << c.bulge;
        // The arc of the bulge sweeps 4 atan(|bulge|).
        EXPECT_NEAR(GetSegmentLength(arc(s, e, kind, r)), 4.0 * std::atan(std::abs(c.bulge)) * r, 1e-9)
            << c.bulge;
    }
}

TEST(Arc, ZeroOrNonFiniteBulgeIsAStraightPiece)
{
    for (double bulge :
         {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        double r = -1;
        int kind = -1;
        EXPECT_FALSE(BulgeToArc(Point2d(0, 0), Point2d(3, 4), bulge, r, kind));
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(r, 0.0);
    }
}

TEST(Arc, CenterSidesByKind)
{
    // Quarter circles of radius 1 about (0, 0) or (1, 1) over the chord (1, 0) -> (0, 1).
    const Point2d s(1, 0), e(0, 1);
    const Point2d expected[5] = {Point2d(0.5, 0.5), Point2d(0, 0), Point2d(1, 1), Point2d(1, 1),
                                 Point2d(0, 0)};
    for (int k = 0; k <= 4; ++k) {
        Point2d out(99, 99);
        const Point2d ret = ArcCenter(1.0, e, s, k, out);
        expectNear(out, expected[k]);
        EXPECT_EQ(ret, out);
    }
}

TEST(Arc, CenterDegenerateCases)
{
    Point2d c;
    // A radius of half the chord, or smaller, gives the chord's midpoint.
    expectNear(ArcCenter(1.0, Point2d(2, 0), Point2d(0, 0), 1, c), Point2d(1, 0));
    expectNear(ArcCenter(0.2, Point2d(2, 0), Point2d(0, 0), 3, c), Point2d(1, 0));
    // Coincident ends: no chord and no direction; the centre stays at the common point.
    for (double r :
         {0.0, 5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        for (int k = 1; k <= 4; ++k) {
            ArcCenter(r, Point2d(3, 4), Point2d(3, 4), k, c);
            EXPECT_EQ(c, Point2d(3, 4)) << r << " kind " << k;
        }
    }
    // Nearly coincident ends stay finite too.
    for (double dx : {1e-150, 1e-200}) {
        ArcCenter(1e10, Point2d(dx, 0), Point2d(0, 0), 1, c);
        EXPECT_TRUE(finite(c)) << dx;
    }
}

TEST(Arc, CanFitArc)
{
    struct Case
    {
        Point2d a, b;
        double r;
        bool fits;
    } cases[] = {
        {Point2d(0, 0), Point2d(0.001, 0), 1.0, false}, // coincident within epsilon
        {Point2d(0, 0), Point2d(2, 0), 1.0, true},
        {Point2d(0, 0), Point2d(2, 0), 0.9995, true},       // 2 r + epsilon still covers the chord
        {Point2d(0, 0), Point2d(2, 0), 0.998, false},       // chord longer than 2 r + epsilon
        {Point2d(0, 0), Point2d(0.002, 0), 10000.0, false}, // chord / r below 1.0123456789e-6
        {Point2d(0, 0), Point2d(0.002, 0), 1000.0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanFitArc(c.a, c.b, c.r), c.fits) << c.r;
}

TEST(CurveOps, PointsAlongAStraightPiece)
{
    const CurveSegment line(0, 0, 10, 0);
    Point2d p;
    expectNear(PointAtDistance(line, 4, p), Point2d(4, 0));
    expectNear(p, Point2d(4, 0));
    expectNear(PointAtDistance(line, -2, p), Point2d(-2, 0));
    // A piece shorter than epsilon moves along +x from its end point.
    expectNear(PointAlongLine(3, p, Point2d(5, 5.0002), Point2d(5, 5)), Point2d(8, 5.0002));
    EXPECT_DOUBLE_EQ(DistanceAlong(line, Point2d(7, 3)), 7.0);
    EXPECT_DOUBLE_EQ(DistanceAlong(line, Point2d(-1, -3)), -1.0);
    // Coincident start and end: the plain distance.
    EXPECT_DOUBLE_EQ(LineParameter(Point2d(1, 1), Point2d(1, 1), Point2d(4, 5)), 5.0);
    expectNear(FootPoint(line, p, Point2d(15, 3)), Point2d(15, 0)); // not clamped to the ends
    expectNear(MidPointBetween(line, Point2d(2, 5), Point2d(6, -1)), Point2d(4, 0));
}

TEST(CurveOps, PointsAlongArcs)
{
    const CurveSegment ccw = arc(Point2d(1, 0), Point2d(-1, 0), 1, 1.0); // upper half circle
    const CurveSegment cw = arc(Point2d(1, 0), Point2d(-1, 0), 2, 1.0);  // lower half circle
    Point2d p;
    expectNear(PointAtDistance(ccw, kHalfPi, p), Point2d(0, 1));
    expectNear(PointAtDistance(cw, kHalfPi, p), Point2d(0, -1));
    expectNear(PointAtDistance(ccw, kPi, p), Point2d(-1, 0));
    EXPECT_NEAR(DistanceAlong(ccw, Point2d(0, 5)), kHalfPi, 1e-12);
    EXPECT_NEAR(DistanceAlong(cw, Point2d(0, -5)), kHalfPi, 1e-12);
    // Beyond the end but nearer the start from behind: negative.
    EXPECT_NEAR(DistanceAlong(ccw, polar(300)), -kPi / 3, 1e-12);
    // Past the end but nearer the end than the start: counted forwards.
    EXPECT_NEAR(DistanceAlong(ccw, polar(260)), 260.0 * kPi / 180.0, 1e-12);
    expectNear(FootPoint(ccw, p, Point2d(3, 4)), Point2d(0.6, 0.8));
    expectNear(FootPoint(ccw, p, Point2d(0.0005, 0)), Point2d(1, 0)); // at the centre: the start point
    {
        // centre + r (p - centre) / |p - centre|, multiplied before dividing.
        const Point2d v(9.9808103093054719, -5.2782204740366154);
        const double r = 2.0683854767478138;
        Point2d t;
        PointTowards(r, v, Point2d(r, 0), Point2d(0, 0), t);
        EXPECT_EQ(t, Point2d(v.x * r / v.Length(), v.y * r / v.Length()));
    }
    expectNear(MidPointBetween(ccw, polar(20), polar(100)), polar(60));
    Point2d q;
    expectNear(RotateAboutCenter(true, 2.0, kPi, Point2d(5, 3), q, Point2d(3, 3)), Point2d(3, 1));
    // A zero radius has nothing to turn along.
    expectNear(RotateAboutCenter(false, 0.0, 1.0, Point2d(5, 3), q, Point2d(5, 3)), Point2d(5, 3));
}

TEST(CurveOps, SubSegmentRunsFromFootOfBToFootOfA)
{
    const CurveSegment line(0, 0, 10, 0);
    CurveSegment out;
    SubSegment(Point2d(8, 1), line, Point2d(2, -1), out);
    expectNear(out.start, Point2d(2, 0));
    expectNear(out.end, Point2d(8, 0));
    EXPECT_EQ(out.kind, 0);
    SubSegment(Point2d(2, 1), line, Point2d(8, -1), out);
    expectNear(out.start, Point2d(8, 0));
    expectNear(out.end, Point2d(2, 0));

    const CurveSegment ccw = arc(Point2d(1, 0), Point2d(-1, 0), 1, 1.0);
    SubSegment(polar(150), ccw, polar(30), out);
    expectNear(out.start, polar(30));
    expectNear(out.end, polar(150));
    EXPECT_EQ(out.kind, 1);
    EXPECT_EQ(out.radius, 1.0);
    // Walked the other way the piece is the same arc clockwise.
    SubSegment(polar(30), ccw, polar(150), out);
    expectNear(out.start, polar(150));
    expectNear(out.end, polar(30));
    EXPECT_EQ(out.kind, 2);
    Point2d mid;
    GetSegmentMidPoint(out, mid);
    expectNear(mid, polar(90));
}

TEST(CurveOps, SegmentPieceSwitchesMinorAndMajor)
{
    // Counter-clockwise three-quarter circle about the origin from (1, 0) to (0, -1).
    const CurveSegment major = arc(Point2d(1, 0), Point2d(0, -1), 3, 1.0);
    Point2d c;
    ASSERT_TRUE(GetSegmentCenter(major, c));
    expectNear(c, Point2d(0, 0));
    CurveSegment piece;
    SegmentPiece(piece, major, 0.0, kHalfPi);
    expectNear(piece.end, Point2d(0, 1));
    EXPECT_EQ(piece.kind, 1);
    SegmentPiece(piece, major, 0.1, 4.0);
    EXPECT_EQ(piece.kind, 3);
    EXPECT_NEAR(GetSegmentLength(piece), 3.9, 1e-9);
    const CurveSegment minor = arc(Point2d(1, 0), Point2d(-1, 0), 2, 1.0);
    SegmentPiece(piece, minor, 0.0, 4.0);
    EXPECT_EQ(piece.kind, 4);
    SegmentPiece(piece, CurveSegment(0, 0, 0, 10), 2, 5);
    expectNear(piece.start, Point2d(0, 2));
    expectNear(piece.end, Point2d(0, 5));
    EXPECT_EQ(piece.kind, 0);
    EXPECT_EQ(piece.radius, 0.0);
}

TEST(CurveOps, IsFartherAlong)
{
    const Line2d diag(Point2d(0, 0), Point2d(1, 1));
    EXPECT_TRUE(IsFartherAlong(diag, Point2d(1, 0), Point2d(0, 2)));
    EXPECT_FALSE(IsFartherAlong(diag, Point2d(0, 2), Point2d(1, 0)));
    EXPECT_FALSE(IsFartherAlong(diag, Point2d(1, 0), Point2d(0, 1))); // equal projections
    EXPECT_TRUE(IsFartherAlong(CurveSegment(5, 0, 0, 0), Point2d(3, 7), Point2d(-1, 0)));
}
