/*
 * Exercises the functions that work on a LoopSet, a container of raw pointers to heap-allocated
 * point loops: measuring, comparing, copying, normalizing, joining, hole merging and area. Most
 * tests build squares with squareLoop and hand them to an OwnedLoops, which frees them at the end
 * of the scope. A bare set, a clone or a joined loop has no such owner, so the test that receives
 * one releases it by hand. Orientation carries meaning throughout: a counter-clockwise loop adds
 * area and a clockwise one takes it away.
 */
#include "geometry/LoopSet.h"
#include "geometry/Epsilon.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HarlDiffer;

namespace {

// For a positive size the corners run counter-clockwise from (x0, y0); passing ccw as false flips
// the order and with it the sign of the area.
Loop squareLoop(double x0, double y0, double size, bool ccw = true)
{
    Loop l = {Point2d(x0, y0), Point2d(x0 + size, y0), Point2d(x0 + size, y0 + size), Point2d(x0, y0 + size)};
    if (!ccw)
        ReversePoints(l);
    return l;
}

// Owns its loops for the length of a test.
struct OwnedLoops
{
    LoopSet set;
    OwnedLoops(std::initializer_list<Loop> loops)
    {
        for (const Loop& l : loops)
            set.push_back(new Loop(l));
    }
    ~OwnedLoops() { FreeLoops(set); }
};

// Compares index by index, so a loop that starts at another corner fails even if it is the same
// polygon. The size assertion leaves only this helper, not the calling test, and keeps the
// indexing below in range.
void expectLoop(const Loop& got, const Loop& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "point " << i;
}

} // namespace

TEST(LoopSet, BoxCenterAndCount)
{
    // Starts as a real box, so a null result shows that the call resets its output argument
    // instead of leaving it alone.
    Box2d box(0, 0, 1, 1);
    EXPECT_TRUE(GetLoopsBox(LoopSet(), box).IsNull());
    EXPECT_TRUE(box.IsNull());
    OwnedLoops empties{Loop(), Loop()};
    EXPECT_TRUE(GetLoopsBox(empties.set, box).IsNull());
    // Starts away from the origin for the same reason: sets without points must overwrite it with
    // (0, 0).
    Point2d c(5, 5);
    EXPECT_EQ(GetLoopsCenter(LoopSet(), c), Point2d(0, 0));
    EXPECT_EQ(c, Point2d(0, 0));
    EXPECT_EQ(GetLoopsCenter(empties.set, c), Point2d(0, 0));
    EXPECT_EQ(GetLoopsPointCount(empties.set), 0);

    // Empty loops add nothing and a single point counts in full: 4 + 0 + 1 = 5 points. The centre
    // is the plain mean of those points, (17 / 5, 40 / 5) = (3.4, 8), not an area centroid.
    OwnedLoops two{squareLoop(0, 0, 10), Loop(), {Point2d(-3, 20)}};
    EXPECT_EQ(GetLoopsBox(two.set, box), Box2d(-3, 0, 10, 20));
    EXPECT_EQ(box, Box2d(-3, 0, 10, 20));
    EXPECT_EQ(GetLoopsPointCount(two.set), 5);
    EXPECT_EQ(GetLoopsCenter(two.set, c), Point2d((0 + 10 + 10 + 0 - 3) / 5.0, (0 + 0 + 10 + 10 + 20) / 5.0));
}

TEST(LoopSet, SameAndEqualLoops)
{
    OwnedLoops a{squareLoop(0, 0, 10), squareLoop(2, 2, 2)};
    OwnedLoops swapped{squareLoop(2, 2, 2), squareLoop(0, 0, 10)};
    // The shifts here reach 0.001 and still match, while the 0.002 shift in the next set does not.
    OwnedLoops near{squareLoop(0.001, -0.001, 10), squareLoop(2, 2.0005, 2)};
    OwnedLoops off{squareLoop(0, 0, 10), squareLoop(2, 2.002, 2)};
    OwnedLoops fewer{squareLoop(0, 0, 10)};
    // Has as many loops as a, but the second lacks a corner, so the difference shows only in the
    // point count.
    OwnedLoops shorter{squareLoop(0, 0, 10), {Point2d(2, 2), Point2d(4, 2), Point2d(4, 4)}};
    struct Case
    {
        const char* what;
        const LoopSet* b;
        bool same;
    } cases[] = {
        {"itself", &a.set, true},
        {"other loop order", &swapped.set, false},
        {"within epsilon", &near.set, true},
        {"beyond epsilon", &off.set, false},
        {"fewer loops", &fewer.set, false},
        {"fewer points", &shorter.set, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameLoops(a.set, *c.b), c.same) << c.what;
        // With the identity mapping and epsilon the two tests agree.
        EXPECT_EQ(LoopsEqual(Point2d(0, 0), 1.0, kEpsilon, a.set, *c.b), c.same) << c.what;
    }
    // a = 2 b + (1, -1)
    OwnedLoops b{squareLoop(-0.5, 0.5, 5), squareLoop(0.5, 1.5, 1)};
    // The mapping applies to the last set: the corner (-0.5, 0.5) goes to (2 * -0.5 + 1, 2 * 0.5 -
    // 1) = (0, 0) and the side 5 becomes 10. Exchanging the sets would double the larger one
    // instead, so that call must fail.
    EXPECT_TRUE(LoopsEqual(Point2d(1, -1), 2.0, kEpsilon, a.set, b.set));
    EXPECT_FALSE(LoopsEqual(Point2d(1, -1), 2.0, kEpsilon, b.set, a.set));
    // An offset wrong by 0.1 is far beyond kEpsilon, yet passes once the tolerance is 0.2.
    EXPECT_FALSE(LoopsEqual(Point2d(1.1, -1), 2.0, kEpsilon, a.set, b.set));
    EXPECT_TRUE(LoopsEqual(Point2d(1.1, -1), 2.0, 0.2, a.set, b.set));
}

TEST(LoopSet, CopiesAreDeep)
{
    OwnedLoops src{squareLoop(0, 0, 10), squareLoop(2, 2, 2)};
    LoopSet copy;
    copy.push_back(new Loop(squareLoop(7, 7, 1))); // replaced (and freed) by the copy
    CopyLoops(copy, src.set);
    EXPECT_TRUE(IsSameLoops(copy, src.set));
    // Different pointers with equal points are what make the copy deep.
    EXPECT_NE(copy[0], src.set[0]);
    CopyLoops(copy, copy); // copying onto itself keeps it
    EXPECT_TRUE(IsSameLoops(copy, src.set));
    LoopSet* clone = CloneLoops(src.set);
    // Only the source moves; the copy and the clone must keep the old coordinates.
    TranslateLoops(src.set, Point2d(1, 2));
    EXPECT_EQ((*src.set[0])[0], Point2d(1, 2));
    EXPECT_EQ((*copy[0])[0], Point2d(0, 0));
    EXPECT_TRUE(IsSameLoops(*clone, copy));
    ScaleLoops(*clone, 3.0);
    // Scaling is about the origin: the corner (4, 4) of the second square becomes (12, 12).
    EXPECT_EQ((*(*clone)[1])[2], Point2d(12, 12));
    // FreeLoops releases the loops and empties the set, but the set object from CloneLoops is
    // itself on the heap and needs its own delete.
    FreeLoops(*clone);
    EXPECT_TRUE(clone->empty());
    delete clone;
    FreeLoops(copy);
    EXPECT_TRUE(copy.empty());
}

TEST(LoopSet, NormalizeLoops)
{
    // The repeated (0, 0) and the closing (5, 5) must go, and the start moves to the left-most
    // point. The second loop is clockwise and has to stay so.
    OwnedLoops set{{Point2d(5, 5), Point2d(0, 0), Point2d(0, 0), Point2d(5, 0), Point2d(5, 5)},
                   squareLoop(2, 2, 2, false)};
    NormalizeLoops(set.set);
    expectLoop(*set.set[0], {Point2d(0, 0), Point2d(5, 0), Point2d(5, 5)});
    expectLoop(*set.set[1], {Point2d(2, 2), Point2d(2, 4), Point2d(4, 4), Point2d(4, 2)});
}

TEST(LoopSet, JoinLoops)
{
    // The result visits the outer loop, returns to its start, crosses to the inner loop, closes
    // that and comes back. This repeats three points, giving 4 + 4 + 3 = 11.
    Loop* joined = JoinLoops(squareLoop(0, 0, 10), squareLoop(2, 2, 2));
    expectLoop(*joined,
               {Point2d(0, 0), Point2d(10, 0), Point2d(10, 10), Point2d(0, 10), Point2d(0, 0), Point2d(2, 2),
                Point2d(4, 2), Point2d(4, 4), Point2d(2, 4), Point2d(2, 2), Point2d(0, 0)});
    delete joined;
    // The bridge leaves from the outer point nearest the inner loop's first point.
    joined = JoinLoops(squareLoop(0, 0, 10), {Point2d(8, 7), Point2d(9, 9), Point2d(7, 9)});
    ASSERT_EQ(joined->size(), 4u + 3u + 3u);
    EXPECT_EQ(joined->front(), Point2d(10, 10));
    EXPECT_EQ((*joined)[1], Point2d(0, 10));
    EXPECT_EQ(joined->back(), Point2d(10, 10));
    delete joined;
    // Equal distances: the first outer point wins.
    joined = JoinLoops(squareLoop(0, 0, 10), {Point2d(5, 5), Point2d(6, 5), Point2d(6, 6)});
    EXPECT_EQ(joined->front(), Point2d(0, 0));
    delete joined;
    // Nothing to bridge: the other loop alone.
    joined = JoinLoops(Loop(), squareLoop(1, 1, 1));
    expectLoop(*joined, squareLoop(1, 1, 1));
    delete joined;
}

TEST(LoopSet, MergeLoopHoles)
{
    OwnedLoops one{squareLoop(0, 0, 10, true), squareLoop(2, 2, 2, false)};
    MergeLoopHoles(one.set);
    ASSERT_EQ(one.set.size(), 1u);
    // The four corners of each square plus the three points repeated by the bridge.
    EXPECT_EQ(one.set[0]->size(), 11u);
    EXPECT_DOUBLE_EQ(GetLoopsArea(one.set), 96.0);

    OwnedLoops two{squareLoop(0, 0, 10, true), squareLoop(2, 2, 2, false), squareLoop(6, 6, 2, false)};
    EXPECT_DOUBLE_EQ(GetLoopsArea(two.set), 92.0);
    MergeLoopHoles(two.set);
    ASSERT_EQ(two.set.size(), 1u);
    // Each of the two bridges repeats three points, hence the 6.
    EXPECT_EQ(two.set[0]->size(), 4u + 4u + 4u + 6u);
    // The bridges add no area.
    EXPECT_DOUBLE_EQ(GetLoopsArea(two.set), 92.0);

    struct Case
    {
        const char* what;
        OwnedLoops* set;
    };
    // None of these sets may change. The touching square lies 0.0005 from the outer edge, closer
    // than the tolerance, and in secondOutside a single bad hole keeps the good one from being
    // merged too.
    OwnedLoops disjoint{squareLoop(0, 0, 10), squareLoop(20, 0, 2)};
    OwnedLoops four{squareLoop(0, 0, 10), squareLoop(1, 1, 1), squareLoop(3, 3, 1), squareLoop(5, 5, 1)};
    OwnedLoops touching{squareLoop(0, 0, 10), squareLoop(0.0005, 2, 2)};
    OwnedLoops secondOutside{squareLoop(0, 0, 10), squareLoop(2, 2, 2), squareLoop(9, 9, 2)};
    OwnedLoops single{squareLoop(0, 0, 10)};
    OwnedLoops emptyInner{squareLoop(0, 0, 10), Loop()};
    for (const Case& c : {Case{"disjoint", &disjoint}, Case{"four loops", &four},
                          Case{"touching the edge", &touching}, Case{"one hole outside", &secondOutside},
                          Case{"one loop", &single}, Case{"empty inner loop", &emptyInner}}) {
        // The merge works in place, so the comparison needs a copy taken beforehand.
        LoopSet before;
        CopyLoops(before, c.set->set);
        MergeLoopHoles(c.set->set);
        EXPECT_TRUE(IsSameLoops(before, c.set->set)) << c.what;
        FreeLoops(before);
    }
}

TEST(LoopSet, AreaAddsSignedLoops)
{
    OwnedLoops hole{squareLoop(0, 0, 10, true), squareLoop(2, 2, 2, false)};
    EXPECT_DOUBLE_EQ(GetLoopsArea(hole.set), 96.0);
    // Two loops of the same orientation add up, 100 + 4 = 104, even though one lies inside the
    // other.
    OwnedLoops same{squareLoop(0, 0, 10, true), squareLoop(2, 2, 2, true)};
    EXPECT_DOUBLE_EQ(GetLoopsArea(same.set), 104.0);
    // The absolute value is taken of the final sum, so a lone clockwise loop still gives a
    // positive area.
    OwnedLoops cw{squareLoop(0, 0, 10, false)};
    EXPECT_DOUBLE_EQ(GetLoopsArea(cw.set), 100.0);
    EXPECT_EQ(GetLoopsArea(LoopSet()), 0.0);
    // Each loop is summed on its own, then the loop sums are added (a running total over all
    // edges would round this one to 0.2 instead).
    const Loop outer = {Point2d(0, 0), Point2d(0.3, 0), Point2d(0.3, 0.7), Point2d(0, 0.7)};
    const Loop inner = {Point2d(0.1, 0.1), Point2d(0.1, 0.2), Point2d(0.2, 0.2), Point2d(0.2, 0.1)};
    OwnedLoops fine{outer, inner};
    // Exact equality is deliberate: EXPECT_DOUBLE_EQ accepts a few units in the last place and
    // could hide a change in the order of summing.
    EXPECT_EQ(GetLoopsArea(fine.set), std::abs(GetSignedArea(outer) + GetSignedArea(inner)));
}
