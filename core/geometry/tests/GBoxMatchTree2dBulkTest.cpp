// The match tree's bulk fill and its branching lookup.
#include "GeometryTestShapes.h"
#include "geometry/GBoxMatchTree2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using HarlDiffer::Box2d;

namespace {

// Follows a single path down the tree, so it can miss a box that is within the tolerance.
std::vector<void*> findEqual(const GBoxMatchTree2d& t, const Box2d& q)
{
    std::vector<void*> out;
    t.findEqual(q, out);
    return out;
}

std::vector<void*> findAll(const GBoxMatchTree2d& t, const Box2d& q)
{
    std::vector<void*> out;
    t.findAllEqual(q, out);
    return out;
}

// The reference rule, independent of the tree: each coordinate is compared by itself, and a
// difference of exactly t still counts.
bool within(const Box2d& a, const Box2d& b, double t)
{
    return std::abs(a.minx - b.minx) <= t && std::abs(a.miny - b.miny) <= t &&
           std::abs(a.maxx - b.maxx) <= t && std::abs(a.maxy - b.maxy) <= t;
}

} // namespace

TEST(GBoxMatchTree2dBulk, BranchingLookupFindsTheBandEdgeMiss)
{
    const double t = 0.01;
    GBoxMatchTree2d tree(t);
    tree.insert(Box2d(10, 0, 30, 10), item(1));
    tree.insert(Box2d(9.9895, 0, 20, 5), item(2));
    // The root's minx of 10 has the band 9.99 to 10.01. Item 2 at 9.9895 lies below it and went to
    // the child for smaller keys, while 9.9905 lies inside and is looked up under the child for
    // equal ones. The two differ by only 0.001, yet the one-path lookup never meets the box.
    const Box2d query(9.9905, 0, 20, 5);
    EXPECT_TRUE(findEqual(tree, query).empty());
    EXPECT_EQ(findAll(tree, query), std::vector<void*>{item(2)});
    EXPECT_TRUE(findAll(GBoxMatchTree2d(t), query).empty());
}

// Every stored box within the tolerance, nothing else; the plain lookup's finds are among them.
TEST(GBoxMatchTree2dBulk, BranchingLookupMatchesAFullScan)
{
    const double t = 0.01;
    const std::vector<Box2d> boxes = crowdedBoxes(3000, t, 11);
    GBoxMatchTree2d tree(t);
    for (size_t i = 0; i < boxes.size(); ++i)
        tree.insert(boxes[i], item(i + 1));
    const std::vector<Box2d> queries = crowdedBoxes(400, t, 12);
    int found = 0;
    for (const Box2d& q : queries) {
        std::vector<void*> all = findAll(tree, q);
        std::vector<void*> expected;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (within(boxes[i], q, t))
                expected.push_back(item(i + 1));
        // The lookup's order is not part of this check, so its result is sorted; expected is
        // already ascending because item values grow with the index. The binary search below
        // relies on the sorting too.
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all, expected);
        for (void* p : findEqual(tree, q))
            EXPECT_TRUE(std::binary_search(all.begin(), all.end(), p));
        found += !expected.empty();
    }
    // Without enough queries that hit something, the comparisons above could pass on empty lists
    // alone.
    EXPECT_GT(found, 20);
}

// The bulk fill builds the very tree of one insert after another, whatever the thread count and
// whether the tree held boxes before.
TEST(GBoxMatchTree2dBulk, BulkFillGivesTheSequentialTree)
{
    const double t = 0.01;
    const std::vector<Box2d> boxes = crowdedBoxes(12000, t, 21);
    std::vector<void*> items;
    for (size_t i = 0; i < boxes.size(); ++i)
        items.push_back(item(i + 1));
    GBoxMatchTree2d sequential(t);
    for (size_t i = 0; i < boxes.size(); ++i)
        sequential.insert(boxes[i], items[i]);
    const std::vector<Box2d> queries = crowdedBoxes(300, t, 22);
    for (int threads : {1, 3, 8}) {
        for (size_t before : {size_t(0), size_t(5)}) {
            GBoxMatchTree2d bulk(t);
            // With before at 5, boxes 0 to 4 go in singly and the rest in bulk, which keeps the
            // insertion order of the sequential tree.
            for (size_t i = 0; i < before; ++i)
                bulk.insert(boxes[i], items[i]);
            bulk.insertMany(std::vector<Box2d>(boxes.begin() + before, boxes.end()),
                            std::vector<void*>(items.begin() + before, items.end()), threads);
            for (const Box2d& q : queries) {
                // Neither list is sorted here: giving the finds in the same order is part of being
                // the same tree.
                ASSERT_EQ(findEqual(bulk, q), findEqual(sequential, q)) << threads;
                ASSERT_EQ(findAll(bulk, q), findAll(sequential, q)) << threads;
            }
        }
    }
    GBoxMatchTree2d empty(t);
    empty.insertMany({}, {}, 4);
    EXPECT_TRUE(empty.isEmpty());
}
