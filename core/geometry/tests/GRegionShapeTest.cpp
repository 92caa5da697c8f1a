/*
 * Checks that a region shape derives the right outline and box from its corners or edge vectors,
 * that transformed maps it exactly, and that touches applies the right margin for each pair of
 * kinds. Shapes are built from a table or inline, run through the method, and compared with a
 * hand-computed shape or code. For touches, 1 means the shapes meet and 3 means they do not. The
 * transform tests share one exact field-by-field comparison.
 */
#include "geometry/GRegionShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Compares with plain equality, not a tolerance, so the expected shapes need coordinates that come
// out exactly in doubles, such as halves and whole numbers. The derived outline and box are
// compared too, which catches a transform that moves the corners but leaves these behind.
void expectSameShape(const GRegionShape& a, const GRegionShape& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.x1, b.x1);
    EXPECT_EQ(a.y1, b.y1);
    EXPECT_EQ(a.x2, b.x2);
    EXPECT_EQ(a.y2, b.y2);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.v, b.v);
    EXPECT_EQ(a.outline, b.outline);
    EXPECT_EQ(a.box, b.box);
}

} // namespace

TEST(GRegionShape, DefaultShapeHasNoOutlineAndNullBox)
{
    GRegionShape s;
    EXPECT_TRUE(s.getOutline().empty());
    EXPECT_TRUE(s.getBox().IsNull());
    EXPECT_EQ(s.u, Point2d(0, 0));
    EXPECT_EQ(s.v, Point2d(0, 0));
}

TEST(GRegionShape, RectangleKeepsCornersAndSortsBox)
{
    GRegionShape s(4, 5, 1, 2);
    EXPECT_EQ(s.kind, GRegionShape::Rectangle);
    EXPECT_EQ(s.x1, 4);
    EXPECT_EQ(s.y2, 2);
    // The outline starts at (x1, y1) and changes x first, so swapped corners reverse nothing in
    // the stored fields; only the box is sorted.
    EXPECT_EQ(s.getOutline(), (std::vector<Point2d>{{4, 5}, {1, 5}, {1, 2}, {4, 2}}));
    EXPECT_EQ(s.getBox(), Box2d(1, 2, 4, 5));
}

TEST(GRegionShape, ParallelogramOutlineAndBox)
{
    GRegionShape s(Point2d(10, 10), Point2d(-1, 1), 2, 3);
    EXPECT_EQ(s.kind, GRegionShape::Parallelogram);
    EXPECT_EQ(s.x1, 2);
    EXPECT_EQ(s.y1, 3);
    // The corners run start, start + u, start + u + v, start + v: (2, 3), (12, 13), (11, 14), (1,
    // 4). Because v points left, the box begins at x = 1, left of the start point.
    EXPECT_EQ(s.getOutline(), (std::vector<Point2d>{{2, 3}, {12, 13}, {11, 14}, {1, 4}}));
    EXPECT_EQ(s.getBox(), Box2d(1, 3, 12, 14));
}

TEST(GRegionShape, TransformedWithUnitScaleIsTheSameShape)
{
    const GRegionShape rect(1, 2, 3, 4);
    const GRegionShape para(Point2d(3, 1), Point2d(-0.5, 2), 7, 8);
    expectSameShape(rect.transformed(1.0, Point2d(0, 0)), rect);
    expectSameShape(para.transformed(1.0, Point2d(0, 0)), para);
}

TEST(GRegionShape, TransformedMapsDrawingTwoIntoDrawingOne)
{
    // drawing 2 = 2 x drawing 1 + (10, 20)
    const GRegionShape rect(12, 24, 18, 30);
    // The mapping is (p - offset) / scale: (12 - 10) / 2 = 1 and (24 - 20) / 2 = 2 for the first
    // corner.
    expectSameShape(rect.transformed(2.0, Point2d(10, 20)), GRegionShape(1, 2, 4, 5));
    expectSameShape(GRegionShape(2, 4, 6, 8).transformed(2.0, Point2d(0, 0)), GRegionShape(1, 2, 3, 4));

    const GRegionShape para(Point2d(4, 2), Point2d(-2, 6), 14, 28);
    const GRegionShape mapped = para.transformed(2.0, Point2d(10, 20));
    // The start point loses the offset, (14 - 10) / 2 = 2, but the edge vectors are only divided
    // by the scale: (4, 2) becomes (2, 1).
    expectSameShape(mapped, GRegionShape(Point2d(2, 1), Point2d(-1, 3), 2, 4));
}

// A refused transform hands back the shape unchanged, so callers get no separate error. The scale
// 1e-320 is not zero, but its reciprocal overflows a double. An infinite scale is refused as well,
// although dividing by it would give finite zeros.
TEST(GRegionShape, TransformedRefusesScalesThatGiveNonFiniteShapes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const GRegionShape rect(1, 2, 3, 4);
    const GRegionShape para(Point2d(3, 1), Point2d(-0.5, 2), 7, 8);
    struct Case
    {
        double scale;
        Point2d offset;
    } cases[] = {
        {0.0, Point2d(0, 0)},  {-0.0, Point2d(1, 1)},   {nan, Point2d(0, 0)},   {inf, Point2d(0, 0)},
        {-inf, Point2d(0, 0)}, {1e-320, Point2d(0, 0)}, {1.0, Point2d(nan, 0)}, {1.0, Point2d(0, inf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        for (const GRegionShape* s : {&rect, &para}) {
            const GRegionShape t = s->transformed(c.scale, c.offset);
            expectSameShape(t, *s);
        }
    }
}

TEST(GRegionShape, RectanglesTouchWithinTheGap)
{
    const double gap = 1.0;
    const GRegionShape r(0, 0, 10, 10);
    struct Case
    {
        GRegionShape other;
        int expected;
    } cases[] = {
        {GRegionShape(5, 5, 20, 20), 1},       // overlapping
        {GRegionShape(10.5, 2, 20, 8), 1},     // 0.5 gap right, overlapping on y
        {GRegionShape(11.5, 2, 20, 8), 3},     // 1.5 gap right
        {GRegionShape(-20, 2, -0.5, 8), 1},    // 0.5 gap left
        {GRegionShape(-20, 2, -1.5, 8), 3},    // 1.5 gap left
        {GRegionShape(2, 10.5, 8, 20), 1},     // 0.5 gap above
        {GRegionShape(2, 11.5, 8, 20), 3},     // 1.5 gap above
        {GRegionShape(2, -20, 8, -1.5), 3},    // 1.5 gap below
        {GRegionShape(10.5, 10.5, 20, 20), 1}, // diagonal, 0.5 on both axes
        {GRegionShape(10.5, 11.5, 20, 20), 3}, // diagonal, 1.5 on one axis
        {GRegionShape(2, 2, 3, 3), 1},         // inside
    };
    // Both call directions must agree, so a margin applied to only one operand would show up here.
    // A distance of 1.5 on a single axis is enough to separate the rectangles.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.getBox().toString().toStdString());
        EXPECT_EQ(r.touches(c.other, 0.001, gap), c.expected);
        EXPECT_EQ(c.other.touches(r, 0.001, gap), c.expected);
    }
}

// The gap of 1.0 counts between two rectangles only. Once a parallelogram takes part, the
// tolerance decides: 0.5 from the corner is a miss, 0.0005 is a touch.
TEST(GRegionShape, GapDoesNotWidenParallelogramTests)
{
    const double gap = 1.0;
    const double tol = 0.001;
    // A diamond whose right corner is at (10, 5).
    const GRegionShape diamond(Point2d(5, -5), Point2d(5, 5), 0, 5);
    struct Case
    {
        GRegionShape rect;
        int expected;
    } cases[] = {
        {GRegionShape(10.5, 0, 20, 10), 3},    // half a gap apart: no touch
        {GRegionShape(10.0005, 0, 20, 10), 1}, // within the tolerance of the corner
        {GRegionShape(9, 4, 20, 6), 1},        // overlapping
        {GRegionShape(4, 4, 6, 6), 1},         // inside
        {GRegionShape(30, 0, 40, 10), 3},      // far apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.getBox().toString().toStdString());
        EXPECT_EQ(diamond.touches(c.rect, tol, gap), c.expected);
        EXPECT_EQ(c.rect.touches(diamond, tol, gap), c.expected);
    }
}
