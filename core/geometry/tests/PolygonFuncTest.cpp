/*
 * Checks the polygon predicates and helpers against small shapes whose answers can be worked out
 * by hand. The point tests return 0, 1 or 2, but the codes mean different things: PointOnSegment
 * gives 1 for an end of the segment, while PointInPolygon and PointInLoops give 1 for the boundary
 * and 2 for outside. Most tests walk a table of cases and stream the point or case name into the
 * failure message, so a failing row can be found. The tests share no state; each builds its own
 * shapes.
 */
#include "geometry/PolygonFunc.h"
#include "GeometryTestShapes.h"
#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/LoopSet.h"

#include <gtest/gtest.h>

using namespace HarlDiffer;

namespace {

// Gives the failure messages a std::string, which a gtest assertion can stream.
std::string str(const Point2d& p)
{
    return p.toString().toStdString();
}

} // namespace

TEST(PolygonFunc, PointOnSegment)
{
    struct Case
    {
        Point2d a, b, p;
        // 0 is on the segment between its ends, 1 at an end, 2 off it. Ends win over the interior:
        // (10.005, 0) lies past b but within 0.01 of it, so it is 1, while (-0.02, 0) is too far
        // out and gives 2. A segment of no length has no interior, so the expected codes there are
        // 1 or 2.
        int want;
    } cases[] = {
        {{0, 0}, {10, 0}, {5, 0}, 0},      {{0, 0}, {10, 0}, {5, 0.005}, 0},
        {{0, 0}, {10, 0}, {0, 0}, 1},      {{0, 0}, {10, 0}, {10, 0.005}, 1},
        {{0, 0}, {10, 0}, {10.005, 0}, 1}, {{0, 0}, {10, 0}, {-0.02, 0}, 2},
        {{0, 0}, {10, 0}, {11, 0}, 2},     {{0, 0}, {10, 0}, {5, 0.1}, 2},
        {{1, 1}, {1, 1}, {1.005, 1}, 1},   {{1, 1}, {1, 1}, {2, 1}, 2},
        {{0, 0}, {10, 10}, {5, 5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnSegment(0.01, c.a, c.b, c.p), c.want)
            << str(c.a) << " " << str(c.b) << " " << str(c.p);
}

TEST(PolygonFunc, PointAtSegmentEnds)
{
    const Point2d a(0, 0), b(10, 0);
    // The distance to the end counts, not each coordinate: (0.005, 0.005) is about 0.007 from a,
    // inside the 0.01 tolerance.
    EXPECT_EQ(PointAtSegmentEnds(0.01, Point2d(0.005, 0.005), b, a), 1);
    EXPECT_EQ(PointAtSegmentEnds(0.01, Point2d(10, 0), b, a), 1);
    // The point is 3 away from the line and still gives 0: only its position along the segment
    // matters here, unlike in PointOnSegment. Likewise (12, 1) below is 2 because it lies past b.
    EXPECT_EQ(PointAtSegmentEnds(0.01, Point2d(4, 3), b, a), 0);
    EXPECT_EQ(PointAtSegmentEnds(0.01, Point2d(-1, 0), b, a), 2);
    EXPECT_EQ(PointAtSegmentEnds(0.01, Point2d(12, 1), b, a), 2);
}

TEST(PolygonFunc, PointInPolygonReportsTheEdgeOrVertex)
{
    const PointList sq = square(0, 0, 10, 10);
    struct Case
    {
        Point2d p;
        int want;
        // The edge expected for a boundary hit, in the polygon's own direction; both points are
        // the same when a vertex is hit. (0, 3) lies on the closing edge, hence (0, 10) to (0, 0).
        Point2d e0, e1;
    } cases[] = {
        {{5, 5}, 0, {}, {}},
        {{15, 5}, 2, {}, {}},
        {{-0.5, 5}, 2, {}, {}},
        {{5, 0}, 1, {0, 0}, {10, 0}},
        {{10, 5}, 1, {10, 0}, {10, 10}},
        {{10.005, 5}, 1, {10, 0}, {10, 10}},
        {{5, 9.995}, 1, {10, 10}, {0, 10}},
        {{0, 3}, 1, {0, 10}, {0, 0}},
        {{10, 10}, 1, {10, 10}, {10, 10}},
        {{0.004, -0.004}, 1, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // Values that are no corner of the square, so a result of 1 that leaves the edge unwritten
        // fails the checks below.
        Point2d e0(-99, -99), e1(-99, -99);
        EXPECT_EQ(PointInPolygon(e0, e1, 0.01, sq, c.p), c.want) << str(c.p);
        if (c.want == 1) {
            EXPECT_EQ(e0, c.e0) << str(c.p) << " edge start " << str(e0);
            EXPECT_EQ(e1, c.e1) << str(c.p) << " edge end " << str(e1);
        }
    }
    // An empty polygon has no inside and no boundary, so the point counts as outside.
    EXPECT_EQ(PointInPolygon(0.01, PointList(), Point2d(0, 0)), 2);
}

// The ray to +x passes through vertices level with the point: a boundary passing through a vertex crosses
// it once, one that only touches it from above or below crosses it twice or not at all.
TEST(PolygonFunc, RayThroughVertex)
{
    const PointList diamond{{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    // The tip (5, 5) is level with the test point (0, 5) and the triangle lies below it. Counting
    // the tip as one crossing would wrongly put the point inside; touchAbove is the mirrored case.
    const PointList touchBelow{{0, 0}, {10, 0}, {5, 5}};
    const PointList touchAbove{{0, 10}, {5, 5}, {10, 10}};
    // Has horizontal edges level with the test points. From (3, 5) the ray meets the run (6, 10),
    // (6, 5), (8, 5), (8, 2), which passes through the height and counts once, then x = 10: two
    // crossings, outside. From (1, 2) the edge from (8, 2) to (2, 2) has both neighbours above it,
    // so it must not change the parity, and x = 10 leaves the point inside.
    const PointList notch{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 5},
                          {8, 5}, {8, 2},  {2, 2},   {2, 10}, {0, 10}};
    struct Case
    {
        const PointList* polygon;
        Point2d p;
        int want;
    } cases[] = {
        {&diamond, {0, 0}, 0},    {&diamond, {-5, 0}, 0},     {&diamond, {-20, 0}, 2},
        {&diamond, {20, 0}, 2},   {&diamond, {0, 5.0004}, 0}, {&touchBelow, {0, 5}, 2},
        {&touchBelow, {5, 2}, 0}, {&touchAbove, {0, 5}, 2},   {&touchAbove, {5, 8}, 0},
        {&notch, {1, 5}, 0},      {&notch, {3, 5}, 2},        {&notch, {9, 5}, 0},
        {&notch, {7, 5}, 1},      {&notch, {1, 2}, 0},        {&notch, {4, 2}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPolygon(0.001, *c.polygon, c.p), c.want) << str(c.p);
}

TEST(PolygonFunc, PointInLoopsHolesCancel)
{
    // The inner square runs the same way round as the outer one, so the hole comes from how many
    // loops contain the point, not from opposite directions: (5, 5) is in two loops and counts as
    // outside.
    LoopSet loops{new Loop(square(0, 0, 10, 10)), new Loop(square(4, 4, 6, 6)),
                  new Loop(square(20, 0, 30, 10))};
    EXPECT_EQ(PointInLoops(Point2d(5, 5), kEpsilon, loops), 2);
    EXPECT_EQ(PointInLoops(Point2d(2, 2), kEpsilon, loops), 0);
    EXPECT_EQ(PointInLoops(Point2d(25, 5), kEpsilon, loops), 0);
    EXPECT_EQ(PointInLoops(Point2d(15, 5), kEpsilon, loops), 2);
    Point2d e0, e1;
    EXPECT_EQ(PointInLoops(Point2d(4, 5), kEpsilon, loops, e0, e1), 1);
    // The hit is on the left side of the inner square, reported from top to bottom as that loop
    // runs.
    EXPECT_EQ(e0, Point2d(4, 6));
    EXPECT_EQ(e1, Point2d(4, 4));
    EXPECT_EQ(PointInLoops(Point2d(4, 5), kEpsilon, LoopSet()), 2);
    // The set holds raw pointers made with new above. The checks are EXPECT, which carry on after
    // a failure, so this line is still reached.
    FreeLoops(loops);
}

TEST(PolygonFunc, InnerPointAtHeight)
{
    Point2d p;
    EXPECT_TRUE(InnerPointAtHeight(p, 5, square(0, 0, 10, 10)));
    // The point is the middle of the first inner stretch: 0 to 10 gives x = 5.
    EXPECT_EQ(p, Point2d(5, 5));

    // A U shape: the first inner stretch at height 5 runs from x = 0 to x = 3.
    const PointList u{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}};
    EXPECT_TRUE(InnerPointAtHeight(p, 5, u));
    EXPECT_EQ(p, Point2d(1.5, 5));
    // At the height of the U's inner bottom edge the first inner stretch still starts at x = 0.
    EXPECT_TRUE(InnerPointAtHeight(p, 3, u));
    // The stretch also has to end at x = 3, where the edge begins; running on to x = 10 would give
    // 5 instead of 1.5.
    EXPECT_EQ(p, Point2d(1.5, 3));

    // No inner stretch exists above the shape, in a polygon of two points or in an empty one. The
    // value of p after a false result is left unchecked.
    EXPECT_FALSE(InnerPointAtHeight(p, 20, u));
    EXPECT_FALSE(InnerPointAtHeight(p, 5, PointList{{0, 0}, {10, 10}}));
    EXPECT_FALSE(InnerPointAtHeight(p, 5, PointList()));
}

TEST(PolygonFunc, RemoveDuplicatePoints)
{
    // The duplicate is the last point and its match the first, so comparing neighbours alone would
    // miss it. The earlier point stays and the order is kept.
    PointList pts{{0, 0}, {1, 1}, {0, 0.0001}};
    RemoveDuplicatePoints(0.001, pts);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0], Point2d(0, 0));
    EXPECT_EQ(pts[1], Point2d(1, 1));

    // Reduces to (0, 0), (5, 5) and (2, 2); the other four lie within 0.001 of an earlier point.
    PointList many{{0, 0}, {5, 5}, {0, 0}, {5, 5.0005}, {2, 2}, {0.0009, 0}, {2, 2}};
    RemoveDuplicatePoints(0.001, many);
    // Must be an ASSERT in the first case above, where fixed indexes follow; here it stops the
    // pairwise check from passing on an emptied list.
    ASSERT_EQ(many.size(), 3u);
    for (size_t i = 0; i < many.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(many[i].IsEqualTo(many[j], 0.001));
    }
}

TEST(PolygonFunc, PolygonRelationOfSquares)
{
    const PointList big = square(0, 0, 10, 10);
    const PointList same = square(0, 0, 10, 10);
    const PointList beside = square(10, 0, 20, 10);
    const PointList cornerToCorner = square(10, 10, 20, 20);
    const PointList small = square(2, 2, 4, 4);
    const PointList smallInCorner = square(0, 0, 4, 4);
    const PointList crossing = square(5, 5, 15, 15);
    // Crosses the big square from side to side with no corner of either shape inside the other, so
    // only the crossing edges reveal the overlap.
    const PointList bar = square(-5, 4, 15, 6);
    const PointList distant = square(100, 100, 110, 110);
    // Its corners sit on the middles of the big square's sides: inside, but touching at four
    // points.
    const PointList rotated{{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    struct Case
    {
        const char* name;
        const PointList* a;
        const PointList* b;
        // The relation of a to b; ba is the one with the arguments exchanged. Symmetric relations
        // stay the same, while first-inside must turn into second-inside.
        int ab;
        int ba;
    } cases[] = {
        {"equal", &big, &same, kRelEqual, kRelEqual},
        {"side by side", &big, &beside, kRelTouch, kRelTouch},
        {"corner to corner", &big, &cornerToCorner, kRelTouch, kRelTouch},
        {"nested", &small, &big, kRelFirstInside, kRelSecondInside},
        {"nested touching", &smallInCorner, &big, kRelFirstInsideTouching, kRelSecondInsideTouching},
        {"diamond in square", &rotated, &big, kRelFirstInsideTouching, kRelSecondInsideTouching},
        {"crossing", &big, &crossing, kRelOverlap, kRelOverlap},
        {"bar through", &big, &bar, kRelOverlap, kRelOverlap},
        {"distant", &big, &distant, kRelApart, kRelApart},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolygonRelation(*c.a, *c.b, kEpsilon), c.ab) << c.name;
        EXPECT_EQ(PolygonRelation(*c.b, *c.a, kEpsilon), c.ba) << c.name << " (exchanged)";
    }
    EXPECT_EQ(PolygonRelation(PointList(), big, kEpsilon), kRelApart);
    EXPECT_EQ(PolygonRelation(big, PointList(), kEpsilon), kRelApart);
}
