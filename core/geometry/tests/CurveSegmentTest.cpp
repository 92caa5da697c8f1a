/*
 * Checks length, centre, midpoint, end directions, reversal and comparison of segments that are
 * either straight or circular arcs. The kind selects the shape: 0 is straight, 1 and 3 run
 * counter-clockwise, 2 and 4 clockwise, and 3 and 4 take the longer way round. Ends, radius and
 * kind together fix one arc, so reversing an arc has to change its kind along with its ends.
 */
#include "geometry/CurveSegment.h"
#include "GeometryTestShapes.h"
#include "geometry/GeomBase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HarlDiffer;

TEST(CurveSegment, Constructors)
{
    const CurveSegment zero;
    EXPECT_EQ(zero.start, Point2d(0, 0));
    EXPECT_EQ(zero.end, Point2d(0, 0));
    EXPECT_EQ(zero.kind, 0);
    const CurveSegment line(1, 2, 3, 4);
    EXPECT_EQ(line.start, Point2d(1, 2));
    EXPECT_EQ(line.end, Point2d(3, 4));
    EXPECT_EQ(line.kind, 0);
    EXPECT_EQ(line.radius, 0.0);
    // Given only a radius, the constructor picks kind 2, the shorter clockwise arc.
    const CurveSegment a(Point2d(0, 0), Point2d(2, 0), 5.0);
    EXPECT_EQ(a.kind, 2);
    EXPECT_EQ(a.radius, 5.0);
    const Line2d& lead = a;
    EXPECT_EQ(lead.end, Point2d(2, 0));
}

TEST(CurveSegment, CenterAndLength)
{
    // A marker value, to show that a straight segment has no centre and leaves the output as it
    // was.
    Point2d c(7, 7);
    EXPECT_FALSE(GetSegmentCenter(CurveSegment(0, 0, 3, 4), c));
    EXPECT_EQ(c, Point2d(7, 7));
    EXPECT_DOUBLE_EQ(GetSegmentLength(CurveSegment(0, 0, 3, 4)), 5.0);

    const CurveSegment half = arc(Point2d(1, 0), Point2d(-1, 0), 1, 1.0);
    ASSERT_TRUE(GetSegmentCenter(half, c));
    expectNear(c, Point2d(0, 0));
    EXPECT_DOUBLE_EQ(GetSegmentLength(half), kPi);
    // Quarter circle and its three-quarter complement over the same chord.
    EXPECT_NEAR(GetSegmentLength(arc(Point2d(2, 0), Point2d(0, 2), 1, 2.0)), kPi, 1e-12);
    // At radius 2 a quarter turn is 2 * pi/2 = pi long and three quarters are 2 * 3 pi/2 = 3 pi.
    // Kinds 1 and 2 reach the same length on different circles, about (0, 0) and (2, 2).
    EXPECT_NEAR(GetSegmentLength(arc(Point2d(2, 0), Point2d(0, 2), 3, 2.0)), 3 * kPi, 1e-12);
    EXPECT_NEAR(GetSegmentLength(arc(Point2d(2, 0), Point2d(0, 2), 2, 2.0)), kPi, 1e-12);
    EXPECT_NEAR(GetSegmentLength(arc(Point2d(2, 0), Point2d(0, 2), 4, 2.0)), 3 * kPi, 1e-12);
}

TEST(CurveSegment, ReverseKeepsTheArc)
{
    const Point2d s(2, 0), e(0, 2);
    for (int k = 0; k <= 4; ++k) {
        const CurveSegment seg = k == 0 ? CurveSegment(s, e) : arc(s, e, k, 2.0);
        CurveSegment r = seg;
        ReverseSegment(r);
        EXPECT_EQ(r.start, e);
        EXPECT_EQ(r.end, s);
        // Kind 1 from (2, 0) to (0, 2) turns about (0, 0). Walked back it has to be clockwise;
        // with the kind unchanged it would turn about (2, 2) instead, and the midpoints compared
        // below would differ.
        EXPECT_EQ(r.kind, ReverseArcKind(k));
        // The same points walked the other way: same midpoint, same length.
        Point2d m1, m2;
        GetSegmentMidPoint(seg, m1);
        GetSegmentMidPoint(r, m2);
        expectNear(m1, m2);
        EXPECT_NEAR(GetSegmentLength(seg), GetSegmentLength(r), 1e-12) << k;
        ReverseSegment(r);
        EXPECT_EQ(r.start, seg.start);
        EXPECT_EQ(r.end, seg.end);
        EXPECT_EQ(r.kind, seg.kind);
        EXPECT_EQ(r.radius, seg.radius);
    }
}

TEST(CurveSegment, DirectionsAndMidPoints)
{
    Point2d d;
    const CurveSegment line(0, 0, 2, 0);
    // The start direction points backwards, out of the segment, and the end direction onwards; for
    // a line both keep its length, here 2.
    GetStartDirection(line, d);
    EXPECT_EQ(d, Point2d(-2, 0));
    GetEndDirection(line, d);
    EXPECT_EQ(d, Point2d(2, 0));
    GetSegmentMidPoint(line, d);
    EXPECT_EQ(d, Point2d(1, 0));

    // Upper half circle, counter-clockwise: leaves (1, 0) upwards, arrives at (-1, 0) downwards.
    const CurveSegment ccw = arc(Point2d(1, 0), Point2d(-1, 0), 1, 1.0);
    GetStartDirection(ccw, d);
    expectNear(d, Point2d(0, -1)); // pointing away from the arc
    GetEndDirection(ccw, d);
    expectNear(d, Point2d(0, -1));
    GetSegmentMidPoint(ccw, d);
    expectNear(d, Point2d(0, 1));
    // Lower half circle, clockwise.
    const CurveSegment cw = arc(Point2d(1, 0), Point2d(-1, 0), 2, 1.0);
    GetStartDirection(cw, d);
    expectNear(d, Point2d(0, 1));
    GetEndDirection(cw, d);
    expectNear(d, Point2d(0, 1));
    GetSegmentMidPoint(cw, d);
    expectNear(d, Point2d(0, -1));
    // Three-quarter circle about (1, 1): halfway is opposite the chord.
    GetSegmentMidPoint(arc(Point2d(1, 0), Point2d(0, 1), 3, 1.0), d);
    // The centre (1, 1) lies beyond the chord, so the midpoint is one radius further along the
    // diagonal, away from the chord.
    expectNear(d, Point2d(1 + std::sqrt(0.5), 1 + std::sqrt(0.5)));
    EXPECT_TRUE(IsClockwiseSegment(cw));
    EXPECT_FALSE(IsClockwiseSegment(ccw));
}

TEST(CurveSegment, SegmentsEqual)
{
    const Point2d p(1, 0), q(-1, 0);
    const CurveSegment line(p, q);
    CurveSegment rline = line;
    ReverseSegment(rline);
    const CurveSegment ccw = arc(p, q, 1, 1.0);
    struct Case
    {
        const char* what;
        // The order of the two matters, as b is the reference: if b is straight, an arc in a
        // passes on its ends alone, but a straight a fails against an arc in b.
        CurveSegment a, b;
        bool equal;
    } cases[] = {
        {"line with itself", line, line, true},
        {"line with its reverse", line, rline, true},
        {"line within the tolerance", CurveSegment(1.0005, 0, -1, 0.0005), line, true},
        {"line off by more", CurveSegment(1.002, 0, -1, 0), line, false},
        {"arc against a straight reference: only the ends count", ccw, line, true},
        {"arc with itself", ccw, ccw, true},
        {"ccw arc with the cw arc over the same points reversed", ccw, arc(q, p, 2, 1.0), true},
        {"ccw arc with the ccw arc reversed (the mirror arc)", ccw, arc(q, p, 1, 1.0), false},
        {"same ends, other side", ccw, arc(p, q, 2, 1.0), false},
        {"radius off by more than epsilon", arc(p, q, 1, 1.0), arc(p, q, 1, 1.002), false},
        {"a straight piece against an arc reference", line, ccw, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentsEqual(c.a, c.b, kEpsilon), c.equal) << c.what;
}
