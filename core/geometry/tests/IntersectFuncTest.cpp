#include "geometry/IntersectFunc.h"
#include "GeometryTestShapes.h"
#include "geometry/CurveSegment.h"
#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/LoopSet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HarlDiffer;

namespace {

std::string str(const Point2d& p)
{
    return p.toString().toStdString();
}

// An overlap is an unordered pair of ends, so either assignment of q and p to the expected points
// is accepted.
bool samePair(const Point2d& q, const Point2d& p, const Point2d& u, const Point2d& v, double t)
{
    return (q.IsEqualTo(u, t) && p.IsEqualTo(v, t)) || (q.IsEqualTo(v, t) && p.IsEqualTo(u, t));
}

// The order of the points counts here, not just their presence.
void expectPoints(const PointList& got, const PointList& want, double t = 1e-6)
{
    // A size mismatch leaves this helper before the loop can index past the end of got. It does
    // not end the calling test, which goes on to its next case and its cleanup.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(got[i].IsEqualTo(want[i], t)) << i << ": " << str(got[i]) << " != " << str(want[i]);
}

} // namespace

// The result is 0 for no common point, 1 for one point in q, and 3 for an overlap whose ends are
// in q and p. Collinear segments that share just one end give 1, not 3. In the case within
// tolerance, q is the first segment's own end (10, 0), not the other's (10.0005, 0.0005). For the
// very short segments the answer follows the distance between the first ends: about 0.00045 counts
// as together, 0.002 as apart.
TEST(IntersectFunc, SegmentIntersection)
{
    struct Case
    {
        const char* name;
        Point2d a0, a1, b0, b1;
        int want;
        Point2d q, p;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}, {}},
        {"touching at ends", {0, 0}, {10, 0}, {10, 0}, {10, 5}, 1, {10, 0}, {}},
        {"end on the other's middle", {0, 0}, {10, 0}, {5, 0}, {5, 5}, 1, {5, 0}, {}},
        {"longer end on the shorter's middle", {0, 0}, {10, 0}, {10, -3}, {10, 3}, 1, {10, 0}, {}},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, 3, {10, 0}, {5, 0}},
        {"collinear containing", {0, 0}, {10, 0}, {8, 0}, {2, 0}, 3, {8, 0}, {2, 0}},
        {"collinear sharing one end", {0, 0}, {10, 0}, {10, 0}, {20, 0}, 1, {10, 0}, {}},
        {"collinear within tolerance", {0, 0}, {10, 0}, {10.0005, 0.0005}, {20, 0.0005}, 1, {10, 0}, {}},
        {"collinear apart", {0, 0}, {10, 0}, {11, 0}, {20, 0}, 0, {}, {}},
        {"parallel apart", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, {}, {}},
        {"missing", {0, 0}, {10, 0}, {5, 1}, {5, 5}, 0, {}, {}},
        {"crossing the line beyond the segment", {0, 0}, {10, 0}, {12, -1}, {12, 1}, 0, {}, {}},
        {"short segments, first ends together",
         {0, 0},
         {0.0005, 0},
         {0.0004, 0.0002},
         {0.0006, 0.0006},
         1,
         {0, 0},
         {}},
        {"short segments, first ends apart", {0, 0}, {0.0005, 0}, {0.002, 0}, {0.0025, 0}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        // The start values lie far from every expected point, so an output left unset cannot pass
        // the comparison below.
        Point2d q(-99, -99), p(-99, -99);
        const int r = SegmentIntersection(c.a0, c.a1, c.b0, c.b1, kEpsilon, q, p);
        EXPECT_EQ(r, c.want) << c.name;
        if (r == 1 && c.want == 1) {
            EXPECT_TRUE(q.IsEqualTo(c.q, 1e-9)) << c.name << ": " << str(q);
        }
        if (r == 3 && c.want == 3) {
            EXPECT_TRUE(samePair(q, p, c.q, c.p, 1e-9)) << c.name << ": " << str(q) << " " << str(p);
        }
        // The order of the two segments does not change the answer.
        Point2d q2, p2;
        // This goes through the Line2d overload, so it covers both the exchanged order and that
        // form of the call. Only the code is compared, not q2 and p2.
        EXPECT_EQ(SegmentIntersection(Line2d(c.b0, c.b1), Line2d(c.a0, c.a1), kEpsilon, q2, p2), c.want)
            << c.name << " (exchanged)";
    }
}

// Where one end of the shorter segment lies on the longer one's line, the clipping variant also takes the
// crossing of the lines.
TEST(IntersectFunc, SegmentIntersectionClip)
{
    Point2d q, p;
    // A nearly collinear segment: its first end is on the line, the lines cross half a unit before it.
    EXPECT_EQ(SegmentIntersectionClip({0, 0}, {10, 0}, {5, 0.0005}, {6, 0.0015}, kEpsilon, q, p), 3);
    // The second segment rises 0.001 per unit, so from height 0.0005 it takes half a unit back to
    // reach zero: 5 - 0.5 = 4.5. That crossing lies outside the second segment, yet it is
    // reported.
    EXPECT_TRUE(samePair(q, p, {5, 0.0005}, {4.5, 0}, 1e-9)) << str(q) << " " << str(p);
    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 0}, {5, 0.0005}, {6, 0.0015}, kEpsilon, q, p), 1);
    // The reported point is the segment's end as given, height 0.0005 included, not its foot (5,
    // 0) on the other line; the 1e-9 tolerance tells them apart.
    EXPECT_TRUE(q.IsEqualTo({5, 0.0005}, 1e-9));
    // A plain T: the end and the crossing coincide.
    EXPECT_EQ(SegmentIntersectionClip({0, 0}, {10, 0}, {5, 0}, {5, 5}, kEpsilon, q, p), 1);
    EXPECT_TRUE(q.IsEqualTo({5, 0}, 1e-9));
    // Elsewhere it agrees with the plain intersection.
    EXPECT_EQ(SegmentIntersectionClip({0, 0}, {10, 10}, {0, 10}, {10, 0}, kEpsilon, q, p), 1);
    EXPECT_TRUE(q.IsEqualTo({5, 5}, 1e-9));
    EXPECT_EQ(SegmentIntersectionClip({0, 0}, {10, 0}, {5, 0}, {15, 0}, kEpsilon, q, p), 3);
    // The first end is near the line of the longer segment but past its end at x = 10, and so is
    // the crossing, so neither counts.
    EXPECT_EQ(SegmentIntersectionClip({0, 0}, {10, 0}, {12, 0.0005}, {14, 3}, kEpsilon, q, p), 0);
}

// Each line is given as a point and a direction, not two points, and has no ends: the first call
// meets at (5, 0), five direction lengths out. The result is 1 for a crossing, 0 for parallel and
// 3 for coincident lines, even when their directions are opposite.
TEST(IntersectFunc, LineIntersection)
{
    Point2d out;
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {5, -1}, {0, 1}, out), 1);
    EXPECT_TRUE(out.IsEqualTo({5, 0}, 1e-12));
    EXPECT_EQ(LineIntersection({0, 0}, {2, 2}, {0, 4}, {1, -1}, out), 1);
    EXPECT_TRUE(out.IsEqualTo({2, 2}, 1e-12));
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {0, 1}, {2, 0}, out), 0);
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {5, 0}, {-3, 0}, out), 3);
    // Below the parallel threshold the lines count as parallel, coincident when within epsilon.
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {0, 0.0005}, {1, 0.000005}, out), 3);
    // Exactly computed, these lines would still meet, but only at x = -100000 (0.5 / 0.000005).
    EXPECT_EQ(LineIntersection({0, 0}, {1, 0}, {0, 0.5}, {1, 0.000005}, out), 0);
}

// The line is a point and a direction without ends. With two hits, p2 is the one further along the
// direction and p1 the one before it; a single hit is returned in p2, so read that one first.
TEST(IntersectFunc, CircleLineIntersection)
{
    const Point2d c(0, 0);
    Point2d p1, p2;
    EXPECT_EQ(CircleLineIntersection(p1, 5, kEpsilon, {-10, 0}, {1, 0}, p2, c), 2);
    EXPECT_TRUE(p2.IsEqualTo({5, 0}, 1e-12));
    EXPECT_TRUE(p1.IsEqualTo({-5, 0}, 1e-12));
    EXPECT_NEAR(p1.DistanceTo(c), 5, 1e-12);

    EXPECT_EQ(CircleLineIntersection(p1, 5, kEpsilon, {-10, 5}, {20, 0}, p2, c), 1);
    EXPECT_TRUE(p2.IsEqualTo({0, 5}, 1e-12));
    // Tangent within the tolerance, outside and inside the circle.
    EXPECT_EQ(CircleLineIntersection(p1, 5, kEpsilon, {-10, 5.0005}, {1, 0}, p2, c), 1);
    // An outside tangent returns the point on the line nearest the centre, not one moved onto the
    // circle.
    EXPECT_TRUE(p2.IsEqualTo({0, 5.0005}, 1e-12));
    EXPECT_EQ(CircleLineIntersection(p1, 5, kEpsilon, {-10, 4.99999999}, {1, 0}, p2, c), 1);
    // Strictly, this line cuts the circle twice, about 0.00032 either side of x = 0. Hits this
    // close together are merged into one.
    EXPECT_TRUE(p2.IsEqualTo({0, 5}, kEpsilon));
    EXPECT_EQ(CircleLineIntersection(p1, 5, kEpsilon, {-10, 6}, {1, 0}, p2, c), 0);
}

// The result is 0 inside the arc, 1 at one of its ends and 2 off it. Start and end alone do not
// fix the arc; the kind picks direction and size. From (5, 0) to (0, 5), the counterclockwise
// minor arc contains (s, s) at 45 degrees, while the clockwise major one runs the other way round
// through (0, -5). A straight kind has no arc, so even (s, s) gives 2.
TEST(IntersectFunc, PointOnArc)
{
    const Point2d c(0, 0);
    const double s = 5 * std::sqrt(0.5);
    struct Case
    {
        int kind;
        Point2d start, end, p;
        int want;
    } cases[] = {
        {kArcCcwMinor, {5, 0}, {0, 5}, {s, s}, 0},   {kArcCcwMinor, {5, 0}, {0, 5}, {0, -5}, 2},
        {kArcCcwMinor, {5, 0}, {0, 5}, {5, 0}, 1},   {kArcCcwMinor, {5, 0}, {0, 5}, {0, 5}, 1},
        {kArcCcwMinor, {5, 0}, {0, 5}, {-5, 0}, 2},  {kArcCwMinor, {5, 0}, {0, -5}, {s, -s}, 0},
        {kArcCwMinor, {5, 0}, {0, -5}, {0, 5}, 2},   {kArcCcwMajor, {5, 0}, {0, -5}, {0, 5}, 0},
        {kArcCcwMajor, {5, 0}, {0, -5}, {s, -s}, 2}, {kArcCcwMajor, {5, 0}, {0, -5}, {0, -5}, 1},
        {kArcCwMajor, {5, 0}, {0, 5}, {0, -5}, 0},   {kArcCwMajor, {5, 0}, {0, 5}, {s, s}, 2},
        {kArcStraight, {5, 0}, {0, 5}, {s, s}, 2},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PointOnArc(k.kind, kEpsilon, k.start, c, k.end, k.p), k.want) << k.kind << " " << str(k.p);

    // A point nearer the centre than epsilon keeps its direction: a fine tolerance still sees its side.
    EXPECT_EQ(PointOnArc(kArcCcwMinor, 1e-9, {5, 0}, c, {0, 5}, {1e-4, 1e-4}), 0);
    EXPECT_EQ(PointOnArc(kArcCcwMinor, 1e-9, {5, 0}, c, {0, 5}, {-1e-4, -1e-4}), 2);
    // With the coarser tolerance the same point, about 0.00014 from the centre, has no usable side
    // and gets the same answer as an arc end.
    EXPECT_EQ(PointOnArc(kArcCcwMinor, kEpsilon, {5, 0}, c, {0, 5}, {1e-4, 1e-4}), 1);
}

// Through-centre and tangent lines against arcs of every kind around the origin, radius 5.
TEST(IntersectFunc, ArcSegmentIntersectionByKind)
{
    // The radius constructor gives a clockwise minor arc, as the lower half below shows, so other
    // kinds must be set afterwards. The lambda does that and still leaves the arc const.
    const CurveSegment upper = [] {
        CurveSegment a({5, 0}, {-5, 0}, 5);
        a.kind = kArcCcwMinor;
        return a;
    }();
    const CurveSegment lower({5, 0}, {-5, 0}, 5); // clockwise, at most 180 degrees
    const CurveSegment ccwMajor = [] {
        CurveSegment a({5, 0}, {0, -5}, 5);
        a.kind = kArcCcwMajor;
        return a;
    }();
    const CurveSegment cwMajor = [] {
        CurveSegment a({5, 0}, {0, 5}, 5);
        a.kind = kArcCwMajor;
        return a;
    }();
    const Line2d vertical({0, -10}, {0, 10});
    const Line2d top({-10, 5}, {10, 5});
    const Line2d bottom({10, -5}, {-10, -5});
    const Line2d shortOfIt({0, -10}, {0, -6});
    // The table points to the arcs and lines above, so those must outlive it. With two hits, c is
    // the one further along the line: going up from (0, -10), (0, 5) comes before (0, -5) in the
    // output. An arc's own end counts as a hit, as (0, -5) does for the counterclockwise major
    // arc.
    struct Case
    {
        const char* name;
        const CurveSegment* arc;
        const Line2d* line;
        int want;
        Point2d c, d;
    } cases[] = {
        {"upper half, through the centre", &upper, &vertical, 1, {0, 5}, {}},
        {"upper half, tangent on top", &upper, &top, 1, {0, 5}, {}},
        {"upper half, tangent below", &upper, &bottom, 0, {}, {}},
        {"lower half, through the centre", &lower, &vertical, 1, {0, -5}, {}},
        {"lower half, tangent on top", &lower, &top, 0, {}, {}},
        {"lower half, tangent below", &lower, &bottom, 1, {0, -5}, {}},
        {"ccw major, through the centre", &ccwMajor, &vertical, 2, {0, 5}, {0, -5}},
        {"ccw major, tangent on top", &ccwMajor, &top, 1, {0, 5}, {}},
        {"ccw major, tangent at its end", &ccwMajor, &bottom, 1, {0, -5}, {}},
        {"cw major, through the centre", &cwMajor, &vertical, 2, {0, 5}, {0, -5}},
        {"cw major, tangent at its end", &cwMajor, &top, 1, {0, 5}, {}},
        {"cw major, tangent below", &cwMajor, &bottom, 1, {0, -5}, {}},
        {"segment ends before the circle", &upper, &shortOfIt, 0, {}, {}},
    };
    for (const Case& k : cases) {
        Point2d c(-99, -99), d(-99, -99);
        const int r = ArcSegmentIntersection(k.line->start, k.line->end, *k.arc, kEpsilon, c, d);
        EXPECT_EQ(r, k.want) << k.name;
        if (r >= 1 && k.want >= 1) {
            EXPECT_TRUE(c.IsEqualTo(k.c, 1e-9)) << k.name << ": " << str(c);
        }
        if (r == 2 && k.want == 2) {
            EXPECT_TRUE(d.IsEqualTo(k.d, 1e-9)) << k.name << ": " << str(d);
        }
    }
}

// The output holds the ends of the pieces of the curve inside the loops, in the curve's own
// direction. An end of the curve that lies inside a loop is therefore listed too: from (5, 5) to
// (15, 5) gives (5, 5) and (10, 5).
TEST(IntersectFunc, CurveLoopsIntersections)
{
    LoopSet loops{new Loop(square(0, 0, 10, 10)), new Loop(square(20, 0, 30, 10))};
    struct Case
    {
        const char* name;
        CurveSegment seg;
        PointList want;
    } cases[] = {
        {"inside one loop", CurveSegment({2, 2}, {8, 3}), {{2, 2}, {8, 3}}},
        {"inside, drawn backwards", CurveSegment({8, 3}, {2, 2}), {{8, 3}, {2, 2}}},
        {"across one loop", CurveSegment({-5, 5}, {15, 5}), {{0, 5}, {10, 5}}},
        {"across, drawn backwards", CurveSegment({15, 5}, {-5, 5}), {{10, 5}, {0, 5}}},
        {"across both loops", CurveSegment({-5, 5}, {35, 5}), {{0, 5}, {10, 5}, {20, 5}, {30, 5}}},
        {"starting inside", CurveSegment({5, 5}, {15, 5}), {{5, 5}, {10, 5}}},
        {"along an edge", CurveSegment({-5, 0}, {5, 0}), {{0, 0}, {5, 0}}},
        {"outside", CurveSegment({-5, -5}, {35, -5}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover point must be gone afterwards: the call replaces the list and does not
        // append to it.
        PointList out{{-1, -1}};
        CurveLoopsIntersections(c.seg, loops, kEpsilon, out);
        expectPoints(out, c.want);
    }

    // An upper half circle around (5, 8), radius 5, from (10, 8) to (0, 8): it touches the square's sides
    // at its ends and leaves through the top edge.
    CurveSegment arc({10, 8}, {0, 8}, 5);
    arc.kind = kArcCcwMinor;
    // The top edge is 2 above the centre, so the half circle crosses it at sqrt(25 - 4) =
    // sqrt(21), about 4.58, on either side of x = 5.
    const double dx = std::sqrt(21.0);
    PointList out;
    CurveLoopsIntersections(arc, loops, kEpsilon, out);
    expectPoints(out, {{10, 8}, {5 + dx, 10}, {5 - dx, 10}, {0, 8}});
    // The loops were made with new and are released here, after their last use.
    FreeLoops(loops);
}

// An empty loop still clears the output, a single point counts when it lies on the segment, and a
// two-point loop acts as a line. Its crossing is listed once, although closing the loop covers the
// same edge again.
TEST(IntersectFunc, SegmentLoopIntersectionsDegenerateLoops)
{
    PointList out{{1, 1}};
    SegmentLoopIntersections(CurveSegment({0, 0}, {10, 0}), PointList(), out, kEpsilon);
    EXPECT_TRUE(out.empty());
    SegmentLoopIntersections(CurveSegment({0, 0}, {10, 0}), PointList{{5, 0}}, out, kEpsilon);
    expectPoints(out, {{5, 0}});
    SegmentLoopIntersections(CurveSegment({0, 0}, {10, 0}), PointList{{5, -1}, {5, 1}}, out, kEpsilon);
    expectPoints(out, {{5, 0}});
}

TEST(IntersectFunc, SortAlongLine)
{
    PointList pts{{3, 0}, {7, 1}, {1, -1}};
    // Points are ordered from the first argument towards the second, so x falls here. Their
    // distance from the line does not matter.
    SortAlongLine(pts, Point2d(10, 0), Point2d(0, 0));
    expectPoints(pts, {{7, 1}, {3, 0}, {1, -1}});

    PointList steep{{0, 5}, {3, 1}, {0, 9}};
    SortAlongLine(steep, Line2d({0, 0}, {1, 10}));
    // The order comes from the projection on the direction (1, 10): (3, 1) gives 13, (0, 5) gives
    // 50 and (0, 9) gives 90. Sorting by x alone would put (3, 1) last.
    expectPoints(steep, {{3, 1}, {0, 5}, {0, 9}});
    SortAlongLine(steep, Line2d({1, 10}, {0, 0}));
    expectPoints(steep, {{0, 9}, {0, 5}, {3, 1}});

    // A line far shorter than the parallel threshold of the line intersection still orders its points.
    PointList tiny{{0.0015, 0}, {0.0005, 0.0001}, {0.001, 0}};
    SortAlongLine(tiny, Point2d(0.002, 0), Point2d(0, 0));
    expectPoints(tiny, {{0.0015, 0}, {0.001, 0}, {0.0005, 0.0001}}, 1e-12);

    PointList one{{4, 4}};
    SortAlongLine(one, Point2d(0, 0), Point2d(1, 0));
    expectPoints(one, {{4, 4}});
}
