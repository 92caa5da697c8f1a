// The equal-box index against the match tree it stands in for: where it answers, it gives what the
// tree's one-path lookup gives, in the same order, and every box the branching lookup would add.
#include "geometry/GBoxEqualIndex.h"
#include "GeometryTestShapes.h"
#include "geometry/GBoxMatchTree2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using HarlDiffer::Box2d;

namespace {

// The tree and the index over the same boxes in the same order; box i is item i + 1 of the tree.
struct EqualLookups
{
    explicit EqualLookups(double t) : tree(t), index(t) {}

    void fill(const std::vector<Box2d>& boxes, const std::vector<int>& tags)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            tree.insert(boxes[i], item(i + 1));
        index.fill(boxes, tags);
        this->tags = tags;
    }
    // The tree's finds of a tag, as box indices.
    std::vector<std::uint32_t> treeFinds(const Box2d& q, int tag, bool branching) const
    {
        std::vector<void*> found;
        if (branching)
            tree.findAllEqual(q, found);
        else
            tree.findEqual(q, found);
        std::vector<std::uint32_t> out;
        for (void* p : found) {
            const auto i = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) - 1);
            if (tags[i] == tag)
                out.push_back(i);
        }
        return out;
    }
    // Where the index answers, the tree's one-path lookup must give the same, and the branching one
    // nothing more. False when the index left the query to the tree.
    bool answersAsTheTree(const Box2d& q, int tag) const
    {
        std::vector<std::uint32_t> out{99};
        if (!index.findEqual(q, tag, out)) {
            EXPECT_TRUE(out.empty());
            return false;
        }
        EXPECT_EQ(out, treeFinds(q, tag, false));
        std::vector<std::uint32_t> all = treeFinds(q, tag, true);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(out, all);
        return true;
    }

    GBoxMatchTree2d tree;
    GBoxEqualIndex index;
    std::vector<int> tags;
};

double& corner(Box2d& b, int c)
{
    return c == 0 ? b.minx : c == 1 ? b.miny : c == 2 ? b.maxx : b.maxy;
}

} // namespace

// One stored box and a query that differs from it in one coordinate by exactly the tolerance, or by
// one step of the doubles beyond it: found at the tolerance, not beyond, as the tree's rule says.
TEST(GBoxEqualIndex, ToleranceEdgesAsTheTree)
{
    const double t = 0.01;
    const Box2d stored(10.0, 20.0, 30.0, 40.0);
    struct Offset
    {
        const char* name;
        double sign;
        bool beyond;
    };
    const Offset offsets[] = {
        {"at +t", 1.0, false}, {"beyond +t", 1.0, true}, {"at -t", -1.0, false}, {"beyond -t", -1.0, true}};
    for (int c = 0; c < 4; ++c) {
        for (const Offset& o : offsets) {
            SCOPED_TRACE(testing::Message() << "coordinate " << c << ", " << o.name);
            EqualLookups lookups(t);
            lookups.fill({stored}, {7});
            Box2d q = stored;
            const double k = corner(q, c);
            const double edge = o.sign > 0 ? k + t : k - t;
            corner(q, c) = o.beyond ? std::nextafter(edge, o.sign * HUGE_VAL) : edge;
            ASSERT_TRUE(lookups.answersAsTheTree(q, 7));
            std::vector<std::uint32_t> out;
            lookups.index.findEqual(q, 7, out);
            EXPECT_EQ(out.size(), o.beyond ? 0u : 1u);
            // Another kind never matches.
            EXPECT_TRUE(lookups.index.findEqual(q, 8, out));
            EXPECT_TRUE(out.empty());
        }
    }
}

// The tree's known miss: a stored box equal to the query that an ancestor's band edge sent down
// another child. The index must not answer for the tree there; it does for the box itself.
TEST(GBoxEqualIndex, BandEdgeBetweenQueryAndBoxIsLeftToTheTree)
{
    EqualLookups lookups(0.01);
    lookups.fill({Box2d(10, 0, 30, 10), Box2d(9.9895, 0, 20, 5)}, {0, 0});
    const Box2d acrossTheEdge(9.9905, 0, 20, 5);
    ASSERT_TRUE(lookups.treeFinds(acrossTheEdge, 0, false).empty());
    ASSERT_EQ(lookups.treeFinds(acrossTheEdge, 0, true), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(lookups.answersAsTheTree(acrossTheEdge, 0));
    EXPECT_TRUE(lookups.answersAsTheTree(Box2d(9.9895, 0, 20, 5), 0));
    EXPECT_TRUE(lookups.answersAsTheTree(Box2d(9.98951, 0, 20.00001, 5), 0));
}

// Crowded boxes of three kinds, queried by their own copies, by copies a few steps of the doubles
// away and by fresh jittered boxes: every answer is the tree's, and most queries get one.
TEST(GBoxEqualIndex, CrowdedBoxesAsTheTree)
{
    const double t = 0.01;
    const std::vector<Box2d> boxes = crowdedBoxes(3000, t, 31);
    std::vector<int> tags;
    for (size_t i = 0; i < boxes.size(); ++i)
        tags.push_back(static_cast<int>(i % 3));
    EqualLookups lookups(t);
    lookups.fill(boxes, tags);

    std::vector<Box2d> queries = crowdedBoxes(600, t, 32);
    for (size_t i = 0; i < boxes.size(); i += 5) {
        queries.push_back(boxes[i]);
        Box2d nudged = boxes[i];
        for (int c = 0; c < 4; ++c)
            corner(nudged, c) = std::nextafter(std::nextafter(corner(nudged, c), HUGE_VAL), HUGE_VAL);
        queries.push_back(nudged);
    }
    size_t answered = 0;
    for (const Box2d& q : queries)
        for (int tag = 0; tag < 3; ++tag)
            answered += lookups.answersAsTheTree(q, tag);
    EXPECT_GT(answered, queries.size() * 3 / 2);
}

// Equal boxes come in the order they were put in, as on the tree's path.
TEST(GBoxEqualIndex, EqualBoxesInInsertionOrder)
{
    EqualLookups lookups(0.001);
    const Box2d b(1, 1, 2, 2);
    lookups.fill({b, Box2d(5, 5, 6, 6), b, Box2d(1.0005, 1, 2, 2.0005), b}, {1, 1, 1, 1, 1});
    std::vector<std::uint32_t> out;
    ASSERT_TRUE(lookups.index.findEqual(b, 1, out));
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 2, 3, 4}));
    EXPECT_TRUE(lookups.answersAsTheTree(b, 1));
}

// What the cells cannot follow goes to the tree: NaN in the query or in an equal stored box, a
// tolerance that is NaN. An empty index answers with nothing; a zero tolerance finds only the same box.
TEST(GBoxEqualIndex, OddInputs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::uint32_t> out;
    EqualLookups empty(0.01);
    EXPECT_TRUE(empty.answersAsTheTree(Box2d(0, 0, 1, 1), 0));

    EqualLookups lookups(0.01);
    lookups.fill({Box2d(0, 0, 1, 1), Box2d(nan, 5, 6, 6), Box2d(1e300, -1e300, HUGE_VAL, HUGE_VAL)},
                 {0, 0, 0});
    EXPECT_FALSE(lookups.index.findEqual(Box2d(0, nan, 1, 1), 0, out));
    EXPECT_FALSE(lookups.index.findEqual(Box2d(3, 5, 6, 6), 0, out));
    EXPECT_TRUE(lookups.answersAsTheTree(Box2d(0, 0, 1, 1), 0));
    EXPECT_TRUE(lookups.answersAsTheTree(Box2d(1e300, -1e300, HUGE_VAL, HUGE_VAL), 0));
    EXPECT_TRUE(lookups.answersAsTheTree(Box2d(-HUGE_VAL, 0, 1, 1), 0));

    GBoxEqualIndex unknownBand(nan);
    unknownBand.fill({Box2d(0, 0, 1, 1)}, {0});
    EXPECT_FALSE(unknownBand.findEqual(Box2d(0, 0, 1, 1), 0, out));

    EqualLookups exact(0.0);
    exact.fill({Box2d(0, 0, 1, 1), Box2d(0, 0, 1, std::nextafter(1.0, 2.0))}, {0, 0});
    ASSERT_TRUE(exact.answersAsTheTree(Box2d(0, 0, 1, 1), 0));
    exact.index.findEqual(Box2d(0, 0, 1, 1), 0, out);
    EXPECT_EQ(out, std::vector<std::uint32_t>{0});
}

// What the index leaves to the tree, answered without it: the scan of the boxes gives the tree's
// one-path finds for every query, NaN and band edges included, and the near set, where the index
// gives one, holds every box the branching lookup finds.
TEST(GBoxEqualIndex, PathScanAndNearSetAsTheTree)
{
    const double t = 0.01;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Box2d> boxes = crowdedBoxes(2000, t, 41);
    std::vector<Box2d> queries = crowdedBoxes(300, t, 42);
    for (size_t i = 0; i < boxes.size(); i += 7)
        queries.push_back(boxes[i]);
    queries.push_back(Box2d(nan, 3, 4, 4));
    queries.push_back(Box2d(-HUGE_VAL, 0, 1, 1));
    std::vector<int> tags;
    for (size_t i = 0; i < boxes.size(); ++i)
        tags.push_back(static_cast<int>(i % 2));
    struct Case
    {
        const char* name;
        bool withNaNBox;
    };
    for (const Case& c : {Case{"finite boxes", false}, Case{"a NaN box among them", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<Box2d> stored = boxes;
        if (c.withNaNBox)
            stored[5] = Box2d(nan, 3, 4, 4);
        EqualLookups lookups(t);
        lookups.fill(stored, tags);
        size_t nearSets = 0;
        for (const Box2d& q : queries) {
            for (int tag = 0; tag < 2; ++tag) {
                std::vector<std::uint32_t> out;
                lookups.index.findOnPath(q, tag, out);
                EXPECT_EQ(out, lookups.treeFinds(q, tag, false));
                if (!lookups.index.findAllNear(q, tag, out)) {
                    EXPECT_TRUE(out.empty());
                    continue;
                }
                std::vector<std::uint32_t> all = lookups.treeFinds(q, tag, true);
                std::sort(all.begin(), all.end());
                EXPECT_EQ(out, all);
                ++nearSets;
            }
        }
        EXPECT_EQ(nearSets > 0, !c.withNaNBox);
    }
}
