/*
 * Checks the intersection of two loop sets and the linking step that chains directed edge pieces
 * into closed loops. Inputs and results are held by Loops, which takes over the heap-allocated set
 * a call returns and frees it with its loops. Results are compared with known polygons through
 * sameCycle, or by area with an independent convex clipper and with geometric bounds. Degenerate
 * and random grid input is checked only for staying within bounds and for a flag of 0 or 1. The
 * last tests call LinkPieces and PickNextPiece directly, to pin down the flag and the choice of
 * turn.
 */
#include "geometry/LoopsIntersection.h"
#include "GeometryTestShapes.h"
#include "geometry/Box2d.h"
#include "geometry/ConvexHull.h"
#include "geometry/CurveSegment.h"
#include "geometry/Epsilon.h"
#include "geometry/LoopSet.h"
#include "geometry/PointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace HarlDiffer;

namespace {

// The phase is the angle of the first vertex in radians. For a positive radius the vertices run
// counter-clockwise, and the first one is not repeated at the end.
PointList regularPolygon(int n, double radius, const Point2d& centre, double phase)
{
    PointList pts;
    for (int k = 0; k < n; ++k) {
        const double a = phase + kTwoPi * k / n;
        pts.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return pts;
}

// A loop set that frees its loops.
struct Loops
{
    LoopSet set;
    Loops() = default;
    Loops(std::initializer_list<PointList> loops)
    {
        for (const PointList& l : loops)
            set.push_back(new Loop(l));
    }
    // Takes ownership of a set allocated with new, which must not be null. The swap moves the loop
    // pointers out first, so the delete removes just the emptied container and the loops live on
    // until the destructor.
    explicit Loops(LoopSet* owned)
    {
        set.swap(*owned);
        delete owned;
    }
    // The set holds raw pointers, so a member-wise copy would free the same loops twice.
    Loops(const Loops&) = delete;
    Loops& operator=(const Loops&) = delete;
    ~Loops() { FreeLoops(set); }
};

// Whether the loop is the same closed polygon as want, whatever its first point.
bool sameCycle(const PointList& got, const PointList& want, double t = 1e-9)
{
    if (got.size() != want.size())
        return false;
    const size_t n = want.size();
    // Tries every rotation of got against want. The direction is never reversed, so the same
    // polygon with the opposite orientation does not match.
    for (size_t shift = 0; shift < n; ++shift) {
        bool all = true;
        for (size_t i = 0; i < n && all; ++i)
            all = got[(i + shift) % n].IsEqualTo(want[i], t);
        if (all)
            return true;
    }
    // With no points the loop above never runs and two empty lists count as equal; otherwise
    // getting here means that no rotation fitted.
    return n == 0;
}

// Text for failure messages; the coordinates are in rounded display form, so tiny differences do
// not show.
std::string describe(const LoopSet& set)
{
    std::string s;
    for (const Loop* l : set) {
        s += "[";
        for (const Point2d& p : *l)
            s += " " + p.toString().toStdString();
        s += " ]";
    }
    return s;
}

// Area of the intersection of two convex counter-clockwise polygons, clipped edge by edge.
double convexClipArea(PointList subject, const PointList& clip)
{
    // Each pass cuts the subject along the line through one clip edge and keeps the part to its
    // left. That is the inner side only because the clip polygon is counter-clockwise.
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const Point2d a = clip[i];
        const Point2d b = clip[(i + 1) % clip.size()];
        // Positive to the left of the edge from a to b, zero on its line, negative to the right.
        const auto side = [&](const Point2d& p) { return (b - a).CrossProduct(p - a); };
        PointList out;
        for (size_t k = 0; k < subject.size(); ++k) {
            const Point2d p = subject[k];
            const Point2d q = subject[(k + 1) % subject.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0)
                out.push_back(p);
            // The edge from p to q changes sides, so the crossing point joins the output. With sp
            // = 6 and sq = -2 it lies 6 / 8 = 0.75 of the way from p to q. The divisor cannot be
            // zero, because one value is negative and the other is not.
            if ((sp >= 0) != (sq >= 0))
                out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        // The clipped polygon is the input for the next edge; once it is empty the outer loop
        // stops.
        subject.swap(out);
    }
    return GetPolygonArea(subject);
}

} // namespace

TEST(LoopsIntersection, Squares)
{
    struct Case
    {
        const char* name;
        std::vector<PointList> a, b;
        // An empty list means that shapes which merely touch must yield no loop at all. In the
        // hole case the right half of the square loses the part of the hole beyond x = 5, leaving
        // one notched loop of area 50 - 2 = 48.
        std::vector<PointList> want;
    } cases[] = {
        {"equal", {square(0, 0, 10, 10)}, {square(0, 0, 10, 10)}, {square(0, 0, 10, 10)}},
        {"touching along an edge", {square(0, 0, 10, 10)}, {square(10, 0, 20, 10)}, {}},
        {"touching along part of an edge", {square(0, 0, 10, 10)}, {square(10, 5, 20, 15)}, {}},
        {"touching at a corner", {square(0, 0, 10, 10)}, {square(10, 10, 20, 20)}, {}},
        {"apart", {square(0, 0, 10, 10)}, {square(30, 0, 40, 10)}, {}},
        {"nested", {square(2, 2, 4, 4)}, {square(0, 0, 10, 10)}, {square(2, 2, 4, 4)}},
        {"nested, exchanged", {square(0, 0, 10, 10)}, {square(2, 2, 4, 4)}, {square(2, 2, 4, 4)}},
        {"nested in a corner", {square(0, 0, 10, 10)}, {square(0, 0, 4, 4)}, {square(0, 0, 4, 4)}},
        {"corner overlap", {square(0, 0, 10, 10)}, {square(5, 5, 15, 15)}, {square(5, 5, 10, 10)}},
        {"bar across", {square(0, 0, 10, 10)}, {square(-5, 4, 15, 6)}, {square(0, 4, 10, 6)}},
        {"overlap with a hole",
         {square(0, 0, 10, 10), {{4, 4}, {4, 6}, {6, 6}, {6, 4}}},
         {square(5, 0, 15, 10)},
         {{{5, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 6}, {6, 6}, {6, 4}, {5, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loops a, b;
        for (const PointList& l : c.a)
            a.set.push_back(new Loop(l));
        for (const PointList& l : c.b)
            b.set.push_back(new Loop(l));
        // Starts at 0, so the expected 1 has to come from the call.
        unsigned char flag = 0;
        Loops result(LoopsIntersection(a.set, b.set, &flag));
        EXPECT_EQ(flag, 1);
        // Must stop the test on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(result.set.size(), c.want.size()) << describe(result.set);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_TRUE(sameCycle(*result.set[i], c.want[i])) << describe(result.set);
    }
}

// Above 50 kept pieces the linking takes its candidates from a point tree: the loops come out the same.
TEST(LoopsIntersection, ManyPiecesLinkAsFew)
{
    // The second polygon is turned by 15 degrees, half the 30 degree step between vertices. Each
    // cuts off the other's corners, so the overlap has 24 edges and 24 points.
    const PointList a = regularPolygon(12, 10, {0, 0}, 0);
    const PointList b = regularPolygon(12, 10, {0, 0}, kPi / 12);
    // Placed in both sets, this distant polygon intersects only itself. Its 60 edges push the
    // number of pieces over the threshold without touching the pair near the origin.
    const PointList far = regularPolygon(60, 10, {1000, 0}, 0.1);

    Loops fewA{a}, fewB{b};
    Loops few(LoopsIntersection(fewA.set, fewB.set));
    ASSERT_EQ(few.set.size(), 1u);
    ASSERT_EQ(few.set[0]->size(), 24u);
    const double area = GetLoopsArea(few.set);
    // Both polygons contain the circle of radius 10 * cos(15 degrees), about 9.66, so the overlap
    // is larger than that circle, about 293.1. It is also smaller than either polygon, whose area
    // is 300.
    EXPECT_GT(area, kPi * std::pow(10 * std::cos(kPi / 12), 2));
    EXPECT_LT(area, GetPolygonArea(a));

    Loops manyA{a, far}, manyB{b, far};
    unsigned char flag = 0;
    Loops many(LoopsIntersection(manyA.set, manyB.set, &flag));
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(many.set.size(), 2u) << describe(many.set);
    // Counted by shape, because the order of the resulting loops is not part of what is tested.
    int nearLoops = 0, farLoops = 0;
    for (const Loop* l : many.set) {
        if (sameCycle(*l, *few.set[0]))
            ++nearLoops;
        else if (sameCycle(*l, far))
            ++farLoops;
    }
    EXPECT_EQ(nearLoops, 1) << describe(many.set);
    EXPECT_EQ(farLoops, 1) << describe(many.set);
}

TEST(LoopsIntersection, ConvexPolygonsAgreeWithClipping)
{
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    std::uniform_int_distribution<int> count(3, 9);
    for (int round = 0; round < 60; ++round) {
        PointList pa, pb;
        for (int k = count(rng); k > 0; --k)
            pa.emplace_back(coord(rng), coord(rng));
        for (int k = count(rng); k > 0; --k)
            pb.emplace_back(coord(rng), coord(rng));
        // The clipper used as reference needs convex counter-clockwise input, which is why the
        // random points go through their hulls first.
        std::unique_ptr<PointList> ha(ConvexHull(pa)), hb(ConvexHull(pb));
        // A hull of fewer than three points encloses nothing to compare.
        if (ha->size() < 3 || hb->size() < 3)
            continue;
        Loops a{*ha}, b{*hb};
        Loops result(LoopsIntersection(a.set, b.set));
        const double want = convexClipArea(*ha, *hb);
        // The fixed 0.01 covers small or absent overlaps and the relative part grows with the
        // area: for 5000 the limit is 0.015.
        EXPECT_NEAR(GetLoopsArea(result.set), want, 0.01 + want * 1e-6)
            << "round " << round << ": " << describe(a.set) << " and " << describe(b.set) << " gave "
            << describe(result.set);
    }
}

// Repeated points, zero-length edges and loops of fewer than three points give a defined result.
TEST(LoopsIntersection, DegenerateInput)
{
    const PointList sq = square(0, 0, 10, 10);
    {
        // The plain square with some corners doubled and its start repeated at the end; the result
        // must be the same as for clean input.
        Loops a{{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {0, 0}}};
        Loops b{square(5, 5, 15, 15)};
        Loops result(LoopsIntersection(a.set, b.set));
        ASSERT_EQ(result.set.size(), 1u) << describe(result.set);
        EXPECT_TRUE(sameCycle(*result.set[0], square(5, 5, 10, 10))) << describe(result.set);
    }
    // Ranges from no loops at all through single points, segments and collinear points to a square
    // walked twice, a self-crossing loop and duplicate squares.
    const std::vector<std::vector<PointList>> odd = {
        {},
        {{}},
        {{{5, 5}}},
        {{{5, 5}, {5, 5}, {5, 5}}},
        {{{1, 1}, {8, 8}}},
        {{{-5, 5}, {15, 5}}},
        {{{0, 5}, {5, 5}, {10, 5}}},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {sq, sq},
        {{{5, 5}}, sq, {}},
    };
    for (size_t i = 0; i < odd.size(); ++i) {
        SCOPED_TRACE(i);
        // Each odd set is passed once as the first and once as the second argument, against the
        // plain square.
        for (bool first : {true, false}) {
            Loops a, b{sq};
            for (const PointList& l : odd[i])
                a.set.push_back(new Loop(l));
            // 7 is neither valid value, so the check below also proves that the flag is written
            // for every input.
            unsigned char flag = 7;
            Loops result(first ? LoopsIntersection(a.set, b.set, &flag)
                               : LoopsIntersection(b.set, a.set, &flag));
            EXPECT_LE(flag, 1);
            Box2d box;
            GetLoopsBox(result.set, box);
            // No particular shape is demanded here. The result may be empty, but it can never
            // reach beyond the plain square by more than the tolerance.
            EXPECT_TRUE(box.IsNull() || (box.minx >= -kEpsilon && box.miny >= -kEpsilon &&
                                         box.maxx <= 10 + kEpsilon && box.maxy <= 10 + kEpsilon))
                << describe(result.set);
        }
    }
    // A null loop pointer counts as an empty loop.
    LoopSet withNull{nullptr, new Loop(square(5, 5, 15, 15))};
    Loops b{sq};
    Loops result(LoopsIntersection(withNull, b.set));
    // The overlap runs from 5 to 10 on both axes, 5 * 5 = 25.
    EXPECT_NEAR(GetLoopsArea(result.set), 25.0, 1e-9);
    FreeLoops(withNull);
}

// Random polygons on a coarse grid: many repeated points, collinear and overlapping edges.
TEST(LoopsIntersection, GridPolygonsAlwaysFinish)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 4);
    // Zero to seven points, so empty loops, single points and segments turn up among the polygons.
    std::uniform_int_distribution<int> count(0, 7);
    for (int round = 0; round < 300; ++round) {
        Loops a, b;
        for (Loops* set : {&a, &b}) {
            // Even rounds use one loop per set, odd rounds two.
            const int loops = 1 + round % 2;
            for (int l = 0; l < loops; ++l) {
                auto* loop = new Loop();
                // The coordinates are multiples of 2.5 from 0 to 10, which bounds any intersection
                // as checked below.
                for (int k = count(rng); k > 0; --k)
                    loop->emplace_back(coord(rng) * 2.5, coord(rng) * 2.5);
                set->set.push_back(loop);
            }
        }
        unsigned char flag = 7;
        Loops result(LoopsIntersection(a.set, b.set, &flag));
        EXPECT_LE(flag, 1);
        for (const Loop* l : result.set) {
            for (const Point2d& p : *l) {
                ASSERT_TRUE(p.x >= -1e-6 && p.x <= 10 + 1e-6 && p.y >= -1e-6 && p.y <= 10 + 1e-6)
                    << "round " << round << ": " << describe(result.set);
            }
        }
    }
}

TEST(LoopsIntersection, UnclosedChainClearsTheFlag)
{
    // The first four pieces close a square; the last two form a chain that ends at (30, 5) with
    // nothing to continue it.
    std::vector<CurveSegment> pieces{
        CurveSegment({0, 0}, {10, 0}), CurveSegment({10, 0}, {10, 10}), CurveSegment({10, 10}, {0, 10}),
        CurveSegment({0, 10}, {0, 0}), CurveSegment({20, 0}, {30, 0}),  CurveSegment({30, 0}, {30, 5}),
    };
    unsigned char flag = 0;
    Loops result(LinkPieces(pieces, &flag));
    EXPECT_EQ(flag, 0);
    // The open chain is dropped, while the closed square is still returned.
    ASSERT_EQ(result.set.size(), 1u) << describe(result.set);
    EXPECT_TRUE(sameCycle(*result.set[0], square(0, 0, 10, 10)));

    // Removes the open chain, so the same flag variable must now go from 0 to 1.
    pieces.resize(4);
    Loops closed(LinkPieces(pieces, &flag));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(closed.set.size(), 1u);
}

// Two squares sharing a corner: at that corner the chain turns as sharply left as it can, so each square
// closes on its own.
TEST(LoopsIntersection, LinkingTakesTheSharpestLeftTurn)
{
    std::vector<CurveSegment> pieces{
        CurveSegment({0, 0}, {10, 0}),      // 0: incoming
        CurveSegment({10, 0}, {20, 0}),     // 1: straight on
        CurveSegment({10, 0}, {10, 10}),    // 2: left
        CurveSegment({10, 0}, {10, -10}),   // 3: right
        CurveSegment({10, 0}, {5, 0}),      // 4: straight back
        CurveSegment({10, 0}, {8, 8}),      // 5: sharper left
        CurveSegment({10, 0}, {10.0005, 5}) // 6: starts within the tolerance, left
    };
    std::vector<char> used(pieces.size(), 0);
    // The state points at the pieces and the used marks instead of holding them, so setting a mark
    // below changes what the next call may choose. The current point and the incoming direction
    // stay put, and each call picks again at the same corner.
    PieceChainState state;
    state.pieces = &pieces;
    state.used = &used;
    state.firstPiece = 0;
    state.currentPiece = 0;
    state.currentPoint = Point2d(10, 0);
    state.incoming = Point2d(10, 0);
    PickNextPiece(kEpsilon, state);
    // Piece 5 heads along (-2, 8), a left turn of about 104 degrees, against 90 degrees for pieces
    // 2 and 6.
    EXPECT_EQ(state.best, 5);
    // Pieces 2 and 6 turn alike within the angular tolerance: the later one wins.
    used[5] = 1;
    PickNextPiece(kEpsilon, state);
    EXPECT_EQ(state.best, 6);
    used[6] = 1;
    PickNextPiece(kEpsilon, state);
    EXPECT_EQ(state.best, 2);
    used[2] = 1;
    PickNextPiece(kEpsilon, state);
    EXPECT_EQ(state.best, 1);
    used[1] = 1;
    PickNextPiece(kEpsilon, state);
    EXPECT_EQ(state.best, 3);
    // Only the piece running straight back is left.
    used[3] = 1;
    PickNextPiece(kEpsilon, state);
    // A piece that runs straight back is not a candidate, and -1 reports that none was found.
    // Piece 0 is unmarked too, but starts at (0, 0), away from the current point.
    EXPECT_EQ(state.best, -1);

    // Arriving at (10, 10) from below, the chain can turn left to (0, 10) or right to (20, 10).
    // The call also shows that the flag pointer may be null.
    Loops result(LinkPieces({CurveSegment({0, 0}, {10, 0}), CurveSegment({10, 0}, {10, 10}),
                             CurveSegment({10, 10}, {0, 10}), CurveSegment({0, 10}, {0, 0}),
                             CurveSegment({10, 10}, {20, 10}), CurveSegment({20, 10}, {20, 20}),
                             CurveSegment({20, 20}, {10, 20}), CurveSegment({10, 20}, {10, 10})},
                            nullptr));
    // The count is the telling check: a right turn at the shared corner would give one loop of
    // eight edges with the same total area of 200.
    ASSERT_EQ(result.set.size(), 2u) << describe(result.set);
    EXPECT_NEAR(GetLoopsArea(result.set), 200.0, 1e-9);
}
