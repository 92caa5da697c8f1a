/*
 * Checks the convex hull against worked outlines. The expected hulls run counter-clockwise from
 * the lowest point, the left-most on a tie, and leave out points that lie along an edge. The hull
 * functions return a raw pointer that the tests hand to a unique_ptr, and too few points give an
 * empty vector, not a null pointer. The last test pools the outlines of several shapes into one
 * hull.
 */
#include "geometry/ConvexHull.h"
#include "geometry/Epsilon.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace HarlDiffer;

namespace {

using Points = std::vector<Point2d>;

// Order counts, so a hull with the right corners but another start or direction fails. The size is
// asserted first because got is indexed by want's range; that assert leaves only this helper, not
// the calling test.
void expectPoints(const Points& got, const Points& want, double t = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(got[i].IsEqualTo(want[i], t))
            << i << ": " << got[i].toString().toStdString() << " != " << want[i].toString().toStdString();
    }
}

struct Shape
{
    Points outline;
    const Points& getOutline() const { return outline; }
};

} // namespace

TEST(ConvexHull, Table)
{
    struct Case
    {
        const char* name;
        Points in;
        Points hull;
        // Wider for the near duplicates, where another point of the same cluster may stand in for
        // the listed corner.
        double t;
    } cases[] = {
        {"empty", {}, {}, 1e-9},
        {"two points", {{0, 0}, {1, 1}}, {}, 1e-9},
        {"collinear", {{5, 0}, {0, 0}, {10, 0}}, {{0, 0}, {10, 0}}, 1e-9},
        {"collinear diagonal", {{2, 2}, {3, 3}, {0, 0}, {1, 1}}, {{0, 0}, {3, 3}}, 1e-9},
        {"square and centre",
         {{5, 5}, {10, 10}, {0, 10}, {10, 0}, {0, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         1e-9},
        {"points on the edges",
         {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         1e-9},
        {"near duplicates",
         {{0, 0},
          {10, 0},
          {10.0005, 0.0005},
          {10, 10},
          {10.0004, 10.0003},
          {0, 10},
          {0.0002, 9.9996},
          {0.0003, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         kEpsilon},
        // Points of one ray from the pivot whose direction keys differ in the last bit are met out of
        // distance order: the farthest must still become the corner.
        {"ray met out of order",
         {{0, 1}, {4, 4}, {0, 2}, {2, 2}, {0, 3}, {0, 0}, {3, 1}, {4, 0}, {4, 4}, {4, 3}, {4, 1}, {3, 3}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 3}},
         1e-9},
        {"last ray met out of order",
         {{0, 6}, {6, 0}, {3, 3}, {4, 2}, {6, 2}, {2, 4}, {1, 2}, {1, 6}},
         {{6, 0}, {6, 2}, {1, 6}, {0, 6}, {1, 2}},
         1e-9},
        {"nearly one ray, within the collinear tolerance",
         {{0, 0}, {20, 0}, {10, 10}, {5, 5.004}, {20, 20.02}},
         {{0, 0}, {20, 0}, {20, 20.02}},
         1e-9},
        {"all coincident", {{1, 1}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}}, 1e-9},
        {"coincident pairs",
         {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {2, 3}, {2, 3}},
         {{0, 0}, {4, 0}, {2, 3}},
         1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Points> hull(ConvexHull(c.in));
        ASSERT_TRUE(hull);
        expectPoints(*hull, c.hull, c.t);
    }
}

// (3, 1) and (1, 1) share the lowest y, so the smaller x wins; (0, 2) lies further left but higher
// and must not be chosen.
TEST(ConvexHull, PivotIsLowestThenLeftMost)
{
    std::unique_ptr<Points> hull(ConvexHull({{3, 1}, {0, 2}, {1, 1}, {2, 5}}));
    ASSERT_FALSE(hull->empty());
    expectPoints({hull->front()}, {{1, 1}});
}

// A point that turns right of the hull's only edge must not pop the hull below the pivot: with infinite
// coordinates every turn test fails, which used to walk off the front of the hull.
TEST(ConvexHull, NeverPopsBelowThePivot)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Points inputs[] = {
        {{0, 0}, {10, 0}, {10, 10}, {inf, 5}},
        {{0, 0}, {10, 0}, {inf, inf}, {-inf, 3}, {5, 5}},
        {{0, 0}, {10, 0}, {nan, 1}, {5, nan}, {5, 5}},
    };
    for (const Points& in : inputs) {
        std::unique_ptr<Points> hull(ConvexHull(in));
        ASSERT_TRUE(hull);
        // Such coordinates have no meaningful hull to compare with, so only the size is bounded:
        // at least two points stay and none are added.
        EXPECT_GE(hull->size(), 2u);
        EXPECT_LE(hull->size(), in.size());
    }
}

TEST(ConvexHull, LoopsHullOverShapes)
{
    Shape a{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    Shape empty;
    Shape b{{{8, 1}, {10, 1}, {10, 3}, {8, 3}}};
    std::vector<Shape*> shapes{&a, &empty, &b};
    std::unique_ptr<Points> hull(GetLoopsConvexHull(shapes));
    // (2, 2) and (8, 1) drop out: the edge from (8, 3) to (0, 2) passes x = 2 at y = 2.25, above
    // the first, and the edge from (2, 0) to (10, 1) passes x = 8 at y = 0.75, below the second.
    expectPoints(*hull, {{0, 0}, {2, 0}, {10, 1}, {10, 3}, {8, 3}, {0, 2}});

    Shape tiny{{{0, 0}, {1, 1}}};
    std::vector<Shape> few{tiny, Shape()};
    std::unique_ptr<Points> none(GetLoopsConvexHull(few));
    EXPECT_TRUE(none->empty());
}
