/*
 * Pins down how the box predicates use their tolerance by measuring a table of boxes against one
 * fixed 10 by 10 box. Each row goes through the intersection test, the containment test and the
 * computed overlap, which has to agree with the first. The tolerance loosens intersection but
 * tightens containment. A second test covers corner sorting and conversion to and from QRectF.
 */
#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"

#include <gtest/gtest.h>

using namespace HarlDiffer;

TEST(Box2d, PredicateTable)
{
    const Box2d a(0, 0, 10, 10);
    // With h half the tolerance, a box starting at 10 + h still meets a at kEpsilon, while a box
    // inset by h is not contained, as containment needs a margin larger than the tolerance.
    const double h = kEpsilon / 2.0;
    struct Case
    {
        const char* what;
        Box2d b;
        double t;
        bool intersectant;
        bool contains;
    } cases[] = {
        // Contains makes no null test: the null box's inverted corners lie inside.
        {"null box", Box2d(), kEpsilon, false, true},
        {"point box inside", Box2d(Point2d(5, 5), Point2d(5, 5)), kEpsilon, true, true},
        {"point box on the edge", Box2d(Point2d(10, 5), Point2d(10, 5)), 0.0, true, false},
        {"zero-width box inside", Box2d(2, 3, 8, 3), kEpsilon, true, true},
        {"zero-width box along the edge", Box2d(0, 2, 0, 8), kEpsilon, true, false},
        {"shared edge", Box2d(10, 0, 20, 10), 0.0, true, false},
        {"half epsilon apart, tolerance epsilon", Box2d(10 + h, 0, 20, 10), kEpsilon, true, false},
        {"half epsilon apart, no tolerance", Box2d(10 + h, 0, 20, 10), 0.0, false, false},
        {"two epsilon apart", Box2d(0, 10 + 2 * kEpsilon, 10, 20), kEpsilon, false, false},
        {"inside by half epsilon", Box2d(h, h, 10 - h, 10 - h), kEpsilon, true, false},
        {"inside by two epsilon", Box2d(2 * kEpsilon, 2 * kEpsilon, 10 - 2 * kEpsilon, 10 - 2 * kEpsilon),
         kEpsilon, true, true},
        {"itself", a, 0.0, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.IsIntersectant(c.b, c.t), c.intersectant) << c.what;
        EXPECT_EQ(a.Contains(c.b, c.t), c.contains) << c.what;
        // Intersected is null exactly when the boxes do not meet (or one is null).
        EXPECT_EQ(a.Intersected(c.b, c.t).IsNull(), c.b.IsNull() || !c.intersectant) << c.what;
    }
}

TEST(Box2d, ConstructorsSortAndRectTopIsMaxY)
{
    EXPECT_EQ(Box2d(5, 7, 1, 2), Box2d(1, 2, 5, 7));
    EXPECT_EQ(Box2d(Point2d(5, 2), Point2d(1, 7)), Box2d(1, 2, 5, 7));
    const Box2d r(QRectF(1, 10, 4, 3));
    // The rectangle's y of 10 is taken as the maximum, so miny is 10 - 3 = 7 and maxx is 1 + 4 =
    // 5.
    EXPECT_EQ(r, Box2d(1, 7, 5, 10));
    EXPECT_EQ(Box2d(r.toRectF()), r);
    Box2d m = r;
    m.Translate(-1, 1);
    EXPECT_EQ(m, Box2d(0, 8, 4, 11));
    EXPECT_EQ(m.centerPt(), Point2d(2, 9.5));
    EXPECT_LT(Box2d().width(), 0.0);
}
