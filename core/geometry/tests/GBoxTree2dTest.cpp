#include "geometry/GBoxTree2d.h"
#include "GeometryTestShapes.h"

#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

using HarlDiffer::Box2d;

namespace {

std::uintptr_t id(void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

std::vector<std::uintptr_t> ids(const std::vector<void*>& items)
{
    std::vector<std::uintptr_t> out;
    for (void* p : items)
        out.push_back(id(p));
    return out;
}

// Reference answer: every live node that meets the query widened by the tolerance.
std::vector<std::uintptr_t> bruteForce(const GBoxTree2d& tree, const Box2d& q)
{
    const double t = tree.tolerance();
    std::vector<std::uintptr_t> out;
    for (const GBoxTreeNode2d* n : tree.nodeList()) {
        const Box2d& b = n->m_box;
        if (b.minx < q.maxx + t && b.miny < q.maxy + t && b.maxx >= q.minx - t && b.maxy >= q.miny - t)
            out.push_back(id(n->m_item));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uintptr_t> sorted(std::vector<std::uintptr_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Runs `f` on a thread with a small stack, as a comparer worker would: a walk
// that recursed once per level of a deep tree would overflow it.
template <typename F> void onSmallStack(F f)
{
    struct Runner : QThread
    {
        F fn;
        explicit Runner(F g) : fn(std::move(g)) {}
        void run() override { fn(); }
    } runner(std::move(f));
    runner.setStackSize(256 * 1024);
    runner.start();
    ASSERT_TRUE(runner.wait(120000));
}

// A small fixed tree whose shape exercises every form of the walk. Items are
// the numbers 1..13; item 1 is stored twice (A and J).
//   A (10,10,20,20) root; B C1 of A; C C2 of A; D C3 of A; E C4 of A;
//   F C3 of B; G C1 of B; H C3 of D; I C4 of D; J C1 of D;
//   K C3 of G; L C1 of K; M C3 of K.
void fillGolden(GBoxTree2d& t)
{
    t.add(Box2d(10, 10, 20, 20), item(1));    // A
    t.add(Box2d(15, 15, 25, 25), item(2));    // B
    t.add(Box2d(5, 12, 8, 30), item(3));      // C
    t.add(Box2d(2, 3, 9, 9), item(4));        // D
    t.add(Box2d(12, 1, 30, 5), item(5));      // E
    t.add(Box2d(11, 11, 22, 22), item(6));    // F
    t.add(Box2d(16, 16, 30, 30), item(7));    // G
    t.add(Box2d(1, 1, 3, 3), item(8));        // H
    t.add(Box2d(0, 5, 9.5, 8), item(9));      // I
    t.add(Box2d(10, 10, 20, 20), item(1));    // J, same item as A
    t.add(Box2d(14, 14, 26, 27), item(11));   // K
    t.add(Box2d(13, 13, 27, 28), item(12));   // L
    t.add(Box2d(12, 12, 25.5, 26), item(13)); // M
}

} // namespace

TEST(GBoxTree2d, NewTreeIsEmptyWithToleranceOne)
{
    GBoxTree2d t;
    EXPECT_EQ(t.nodeCount(), 0);
    EXPECT_EQ(t.removedCount(), 0);
    EXPECT_TRUE(t.isSortedList());
    EXPECT_DOUBLE_EQ(t.tolerance(), 1.0);
    EXPECT_TRUE(t.search(Box2d(-1e9, -1e9, 1e9, 1e9)).empty());
}

TEST(GBoxTree2d, GoldenTreeShape)
{
    GBoxTree2d t;
    fillGolden(t);
    // Both A and J carry item 1; the root is the one with children.
    const GBoxTreeNode2d* root = nullptr;
    for (const GBoxTreeNode2d* n : t.nodeList()) {
        if (n->m_item == item(1) && n->m_children[0])
            root = n;
    }
    ASSERT_NE(root, nullptr);
    const GBoxTreeNode2d* b = root->m_children[0];
    const GBoxTreeNode2d* d = root->m_children[2];
    ASSERT_TRUE(b && d);
    EXPECT_EQ(b->m_item, item(2));
    EXPECT_EQ(root->m_children[1]->m_item, item(3));
    EXPECT_EQ(d->m_item, item(4));
    EXPECT_EQ(root->m_children[3]->m_item, item(5));
    EXPECT_EQ(b->m_children[2]->m_item, item(6));
    const GBoxTreeNode2d* g = b->m_children[0];
    EXPECT_EQ(g->m_item, item(7));
    EXPECT_EQ(d->m_children[2]->m_item, item(8));
    EXPECT_EQ(d->m_children[3]->m_item, item(9));
    EXPECT_EQ(d->m_children[0]->m_item, item(1)); // J: equal min corner goes to C3 of A
    const GBoxTreeNode2d* k = g->m_children[2];
    EXPECT_EQ(k->m_item, item(11));
    EXPECT_EQ(k->m_children[0]->m_item, item(12));
    EXPECT_EQ(k->m_children[2]->m_item, item(13));
}

// The comparers take the first passing candidate, so the order is pinned.
TEST(GBoxTree2d, GoldenSearchOrder)
{
    GBoxTree2d t;
    fillGolden(t);
    struct Case
    {
        Box2d query;
        std::vector<std::uintptr_t> expected;
    } cases[] = {
        // General walk into B, max-side walk of G, whole walk of K (C4, C3, C2, C1), min-side walk of D.
        {Box2d(14, 14, 16, 16), {1, 2, 7, 11, 13, 12, 6, 1}},
        // Everything: node before children, C3 of a level-0 match min-side walked.
        {Box2d(0, 0, 100, 100), {1, 2, 7, 11, 13, 12, 6, 3, 4, 1, 8, 9, 5}},
        // Lower left corner: D's max-side walk of J prunes, H is found below D.
        {Box2d(0, 0, 1.5, 1.5), {8}},
        // Right strip: A only by its maximum x on the tolerance line; D's min-side walk of J and I.
        {Box2d(21, 4, 40, 22), {1, 2, 7, 11, 13, 12, 6, 1, 5}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uintptr_t> got = ids(t.search(c.query));
        EXPECT_EQ(got, c.expected) << c.query.toString().toStdString();
        EXPECT_EQ(sorted(got), bruteForce(t, c.query)) << c.query.toString().toStdString();
    }
}

TEST(GBoxTree2d, EmptyQueryAndPointQuery)
{
    GBoxTree2d t;
    t.add(Box2d(0, 0, 10, 10), item(1));
    t.add(Box2d(20, 20, 30, 30), item(2));
    EXPECT_TRUE(t.search(Box2d()).empty());                       // null box
    EXPECT_TRUE(t.search(Box2d{5.0, 5.0, 5.0, 5.0}).size() == 1); // a point is valid
    Box2d inverted;
    inverted.minx = 5;
    inverted.maxx = 6;
    inverted.miny = 7;
    inverted.maxy = 6;
    EXPECT_TRUE(t.search(inverted).empty());
    // A point 1.0 beyond the box's maximum corner is within the tolerance.
    EXPECT_EQ(ids(t.search(Box2d(11, 11, 11, 11))), std::vector<std::uintptr_t>{1});
    EXPECT_TRUE(t.search(Box2d(15, 15, 15, 15)).empty());
}

TEST(GBoxTree2d, ToleranceBoundariesStrictAndNonStrict)
{
    const Box2d q(0, 0, 10, 10);
    struct Case
    {
        Box2d stored;
        bool found;
    } cases[] = {
        {Box2d(11, 0, 12, 5), false},                                 // minx == q.maxx + 1: strict side
        {Box2d(10.5, 0, 12, 5), true},  {Box2d(0, 11, 5, 12), false}, // miny == q.maxy + 1
        {Box2d(-3, 0, -1, 5), true},                                  // maxx == q.minx - 1: non-strict side
        {Box2d(-3, 0, -1.5, 5), false}, {Box2d(0, -3, 5, -1), true},  // maxy == q.miny - 1
        {Box2d(-3, -3, -1, -1), true},                                // both corners on the non-strict side
        {Box2d(11, 11, 12, 12), false},
    };
    for (const Case& c : cases) {
        GBoxTree2d t;
        t.add(Box2d(100, 100, 101, 101), item(9)); // a root elsewhere, so the walk descends
        t.add(c.stored, item(1));
        const auto got = ids(t.search(q));
        EXPECT_EQ(std::count(got.begin(), got.end(), 1u), c.found ? 1 : 0)
            << c.stored.toString().toStdString();
    }
}

TEST(GBoxTree2d, DuplicatesAreReturnedTwiceAndListedNewestFirst)
{
    GBoxTree2d t;
    t.add(Box2d(0, 0, 1, 1), item(5));
    t.add(Box2d(2, 2, 3, 3), item(7));
    t.add(Box2d(0, 0, 1, 1), item(5));
    t.add(Box2d(4, 4, 5, 5), item(5));
    EXPECT_EQ(t.nodeCount(), 4);
    EXPECT_EQ(ids(t.search(Box2d(0, 0, 1.5, 1.5))), (std::vector<std::uintptr_t>{5, 7, 5}));
    ASSERT_EQ(t.nodeList().size(), 4u);
    EXPECT_EQ(t.nodeList()[0]->m_box.minx, 4);
    EXPECT_EQ(t.nodeList()[3]->m_item, item(7));
    const auto boxes = t.findBoxes(item(5));
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(*boxes[0], Box2d(4, 4, 5, 5));
    EXPECT_TRUE(t.contains(item(7)));
    EXPECT_FALSE(t.contains(item(6)));
    EXPECT_TRUE(t.findBoxes(item(6)).empty());
}

TEST(GBoxTree2d, EqualCornersDescendToNotGreaterQuadrant)
{
    GBoxTree2d t;
    GBoxTreeNode2d* root = t.insert(Box2d(0, 0, 1, 1), item(1));
    GBoxTreeNode2d* same = t.insert(Box2d(0, 0, 2, 2), item(2));
    GBoxTreeNode2d* xOnly = t.insert(Box2d(0, 5, 2, 6), item(3));
    GBoxTreeNode2d* yOnly = t.insert(Box2d(5, 0, 6, 2), item(4));
    EXPECT_EQ(root->m_children[2], same);
    EXPECT_EQ(root->m_children[1], xOnly);
    EXPECT_EQ(root->m_children[3], yOnly);
    // insert leaves the list alone; addNode enters the nodes.
    EXPECT_TRUE(t.nodeList().empty());
    EXPECT_EQ(t.nodeCount(), 4);
    for (GBoxTreeNode2d* n : {root, same, xOnly, yOnly})
        t.addNode(n);
    EXPECT_EQ(t.nodeList().size(), 4u);
}

TEST(GBoxTree2d, AddIgnoresInvertedBoxes)
{
    GBoxTree2d t;
    t.add(Box2d(), item(1));
    Box2d b(0, 0, 1, 1);
    b.miny = 2;
    t.add(b, item(2));
    EXPECT_EQ(t.nodeCount(), 0);
    EXPECT_TRUE(t.nodeList().empty());
}

TEST(GBoxTree2d, RebuildThresholds)
{
    {
        GBoxTree2d t;
        for (int i = 0; i < 9; ++i)
            t.add(Box2d(i, i, i + 1, i + 1), item(i + 1));
        for (int i = 1; i <= 3; ++i) {
            t.removeItem(item(i));
            EXPECT_EQ(t.nodeCount(), 9);
            EXPECT_EQ(t.removedCount(), i);
        }
        t.removeItem(item(4)); // 4 > 9 / 3
        EXPECT_EQ(t.nodeCount(), 5);
        EXPECT_EQ(t.removedCount(), 0);
    }
    {
        GBoxTree2d t;
        t.add(Box2d(0, 0, 1, 1), item(1));
        t.add(Box2d(1, 1, 2, 2), item(2));
        t.removeAt(0); // 1 > 2 / 3
        EXPECT_EQ(t.nodeCount(), 1);
        EXPECT_EQ(t.removedCount(), 0);
        EXPECT_EQ(ids(t.search(Box2d(-5, -5, 5, 5))), std::vector<std::uintptr_t>{2});
    }
}

TEST(GBoxTree2d, RemovedNodesAreNotFound)
{
    GBoxTree2d t;
    for (int i = 0; i < 12; ++i)
        t.add(Box2d(i, 0, i + 0.5, 0.5), item(i + 1));
    t.remove(item(5), Box2d(4, 0, 4.5, 0.5));
    EXPECT_EQ(t.removedCount(), 1);
    EXPECT_FALSE(t.contains(item(5)));
    const auto got = ids(t.search(Box2d(0, 0, 12, 1)));
    EXPECT_EQ(std::count(got.begin(), got.end(), 5u), 0);
    EXPECT_EQ(got.size(), 11u);
    EXPECT_EQ(sorted(got), bruteForce(t, Box2d(0, 0, 12, 1)));
}

TEST(GBoxTree2d, RemoveMatchesBoxWithinEpsilon)
{
    const double e = 0.0010123456789;
    GBoxTree2d t;
    for (int i = 0; i < 6; ++i)
        t.add(Box2d(i, i, i + 1, i + 1), item(i + 1));
    t.add(Box2d(50, 50, 60, 60), item(6));
    // Beyond epsilon: nothing happens.
    t.remove(item(3), Box2d(2 + 2 * e, 2, 3, 3));
    EXPECT_TRUE(t.contains(item(3)));
    // Within epsilon on every coordinate.
    t.remove(item(3), Box2d(2 + e * 0.99, 2 - e * 0.99, 3 + e * 0.99, 3 - e * 0.99));
    EXPECT_FALSE(t.contains(item(3)));
    // The last entry of the list is found like any other (item 6 holds two, newest first).
    ASSERT_EQ(t.nodeList().back()->m_box, Box2d(5, 5, 6, 6));
    t.remove(item(6), Box2d(5, 5, 6, 6));
    ASSERT_EQ(t.findBoxes(item(6)).size(), 1u);
    EXPECT_EQ(*t.findBoxes(item(6))[0], Box2d(50, 50, 60, 60));
    // An unknown item changes nothing.
    const int before = t.removedCount();
    t.remove(item(99), Box2d(0, 0, 1, 1));
    t.removeItem(item(99));
    EXPECT_EQ(t.removedCount(), before);
    t.removeAt(-1);
    t.removeAt(1000);
    EXPECT_EQ(t.removedCount(), before);
}

TEST(GBoxTree2d, ResultsUnchangedByRebuild)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 200), size(0, 15);
    GBoxTree2d t;
    for (int i = 0; i < 400; ++i) {
        const double x = pos(rng), y = pos(rng);
        t.add(Box2d(x, y, x + size(rng), y + size(rng)), item(1 + i % 300));
    }
    std::vector<Box2d> queries;
    for (int i = 0; i < 60; ++i) {
        const double x = pos(rng), y = pos(rng);
        queries.push_back(Box2d(x, y, x + size(rng) * 2, y + size(rng) * 2));
    }
    // Remove some (marking) and compare with the brute-force answer before and after each rebuild.
    for (int i = 1; i <= 60; ++i)
        t.removeItem(item(i * 5));
    std::vector<std::vector<std::uintptr_t>> before;
    for (const Box2d& q : queries) {
        before.push_back(sorted(ids(t.search(q))));
        EXPECT_EQ(before.back(), bruteForce(t, q));
    }
    const int live = static_cast<int>(t.nodeList().size());
    t.rebuild();
    EXPECT_EQ(t.nodeCount(), live);
    EXPECT_EQ(t.removedCount(), 0);
    for (size_t i = 0; i < queries.size(); ++i)
        EXPECT_EQ(sorted(ids(t.search(queries[i]))), before[i]);
    t.rebuildBalanced();
    EXPECT_EQ(t.nodeCount(), live);
    EXPECT_LE(t.depth(), 16);
    for (size_t i = 0; i < queries.size(); ++i)
        EXPECT_EQ(sorted(ids(t.search(queries[i]))), before[i]);
    // The list is sorted by item again after the balanced rebuild.
    for (size_t i = 1; i < t.nodeList().size(); ++i)
        EXPECT_LE(id(t.nodeList()[i - 1]->m_item), id(t.nodeList()[i]->m_item));
}

TEST(GBoxTree2d, RebuildKeepsListOrderAndInsertsInIt)
{
    GBoxTree2d t;
    t.add(Box2d(5, 5, 6, 6), item(2));
    t.add(Box2d(0, 0, 1, 1), item(1));
    t.add(Box2d(9, 9, 10, 10), item(3));
    t.rebuild();
    // The list is ordered by item, so the first entry (item 1) becomes the new root.
    const GBoxTreeNode2d* first = t.nodeList()[0];
    EXPECT_EQ(first->m_item, item(1));
    EXPECT_EQ(first->m_children[0], t.nodeList()[1]);
    EXPECT_EQ(t.nodeList()[1]->m_children[0], t.nodeList()[2]);
}

TEST(GBoxTree2d, SortedListFlag)
{
    GBoxTree2d t;
    t.setSortedList(false);
    t.add(Box2d(0, 0, 1, 1), item(3));
    t.add(Box2d(0, 0, 1, 1), item(1));
    t.add(Box2d(0, 0, 1, 1), item(2));
    EXPECT_EQ(t.nodeList()[0]->m_item, item(3)); // appended
    t.setSortedList(true);
    EXPECT_EQ(t.nodeList()[0]->m_item, item(1));
    EXPECT_EQ(t.nodeList()[2]->m_item, item(3));
}

TEST(GBoxTree2d, ClearEmptiesAndTreeIsReusable)
{
    GBoxTree2d t;
    fillGolden(t);
    t.removeItem(item(2));
    t.clear();
    EXPECT_EQ(t.nodeCount(), 0);
    EXPECT_EQ(t.removedCount(), 0);
    EXPECT_TRUE(t.nodeList().empty());
    EXPECT_TRUE(t.search(Box2d(0, 0, 100, 100)).empty());
    fillGolden(t);
    EXPECT_EQ(t.search(Box2d(0, 0, 100, 100)).size(), 13u);
}

TEST(GBoxTree2d, RandomTreesMatchBruteForce)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 5; ++round) {
        // Coarse integer coordinates make equal keys and boundary hits common.
        std::uniform_int_distribution<int> pos(0, 40), size(0, 6);
        GBoxTree2d t;
        for (int i = 0; i < 300; ++i) {
            const double x = pos(rng), y = pos(rng);
            t.add(Box2d(x, y, x + size(rng), y + size(rng)), item(1 + rng() % 200));
            if (i % 50 == 0) {
                // insert itself takes any box, an inverted one too; it never matches.
                Box2d inverted(x, y, x + 3, y + 3);
                std::swap(inverted.minx, inverted.maxx);
                t.addNode(t.insert(inverted, item(1 + rng() % 200)));
            }
        }
        for (int i = 0; i < 40; ++i)
            t.removeAt(static_cast<int>(rng() % t.nodeList().size()));
        for (int i = 0; i < 100; ++i) {
            const double x = pos(rng), y = pos(rng);
            const Box2d q(x, y, x + size(rng), y + size(rng));
            EXPECT_EQ(sorted(ids(t.search(q))), bruteForce(t, q));
        }
    }
}

// Sorted input is never rebalanced; the tree must stay usable on a worker's stack.
TEST(GBoxTree2d, SortedInsertionOf200000BoxesIsSearched)
{
    onSmallStack([] {
        const int side = 400, count = 200000;
        GBoxTree2d t;
        for (int i = 0; i < count; ++i) {
            const double x = (i % side) * 10.0, y = (i / side) * 10.0;
            t.add(Box2d(x, y, x + 8, y + 8), item(i + 1));
        }
        EXPECT_EQ(t.nodeCount(), count);
        // One cell, away from its neighbours by 2 (> the tolerance).
        EXPECT_EQ(ids(t.search(Box2d(1002.5, 2002.5, 1003.5, 2003.5))),
                  std::vector<std::uintptr_t>{200 * side + 100 + 1});
        EXPECT_EQ(t.search(Box2d(0, 0, 4000, 5000)).size(), static_cast<size_t>(count));
        t.removeItem(item(1));
        EXPECT_FALSE(t.contains(item(1)));
        t.clear();
    });
}

TEST(GBoxTree2d, DeepChainNeedsNoCallStack)
{
    onSmallStack([] {
        // Each box lies up and right of the previous one: a chain one node per level.
        const int count = 12000;
        GBoxTree2d t;
        for (int i = 0; i < count; ++i)
            t.add(Box2d(i, i, i + 1, i + 1), item(i + 1));
        EXPECT_EQ(t.depth(), count);
        EXPECT_EQ(ids(t.search(Box2d(count - 0.5, count - 0.5, count - 0.5, count - 0.5))),
                  (std::vector<std::uintptr_t>{static_cast<std::uintptr_t>(count - 1), count}));
        EXPECT_EQ(t.search(Box2d(0, 0, count, count)).size(), static_cast<size_t>(count));
        for (int i = 1; i <= count / 3 + 1; ++i)
            t.removeItem(item(i * 2)); // crosses the threshold: rebuild of a chain
        EXPECT_EQ(t.removedCount(), 0);
        t.rebuild();
        t.rebuildBalanced();
        EXPECT_LT(t.depth(), 60);
        for (int i = 0; i < count; ++i)
            t.add(Box2d(i, i, i + 1, i + 1), item(count + i + 1));
        // the destructor frees the chain
    });
}

// Nodes entered in no particular order of item wait and are merged in later;
// the list must read exactly as if each had been placed on arrival: by item,
// the newest entry of an item first.
TEST(GBoxTree2d, ListOrderAndRemovalsMatchPlacementOnArrival)
{
    struct Entry
    {
        std::uintptr_t item;
        Box2d box;
        bool operator==(const Entry& o) const { return item == o.item && box == o.box; }
    };
    auto listed = [](const GBoxTree2d& t) {
        std::vector<Entry> out;
        for (const GBoxTreeNode2d* n : t.nodeList())
            out.push_back({id(n->m_item), n->m_box});
        return out;
    };
    auto firstOf = [](const std::vector<Entry>& m, std::uintptr_t it) {
        return std::lower_bound(m.begin(), m.end(), it,
                                [](const Entry& e, std::uintptr_t k) { return e.item < k; }) -
               m.begin();
    };

    std::mt19937 rng(23);
    GBoxTree2d t;
    std::vector<Entry> model; // each entry placed on arrival, ahead of its item's others
    int serial = 0, nextRun = 1000;
    for (int step = 0; step < 6000; ++step) {
        const int op = static_cast<int>(rng() % 100);
        if (op < 70) {
            // Mostly random items (many repeated), sometimes an ascending run that
            // lands at the end of the list.
            const std::uintptr_t it = (step / 500) % 2 ? nextRun++ : 1 + rng() % 150;
            const double x = serial++;
            const Box2d b(x, 0, x + 1, 1);
            t.add(b, item(it));
            model.insert(model.begin() + firstOf(model, it), {it, b});
        } else if (op < 78) {
            const std::uintptr_t it = 1 + rng() % 150;
            EXPECT_EQ(t.contains(item(it)), static_cast<size_t>(firstOf(model, it)) < model.size() &&
                                                model[firstOf(model, it)].item == it);
            std::vector<Box2d> want, got;
            for (size_t i = firstOf(model, it); i < model.size() && model[i].item == it; ++i)
                want.push_back(model[i].box);
            for (const Box2d* b : t.findBoxes(item(it)))
                got.push_back(*b);
            EXPECT_EQ(got, want);
        } else if (op < 84) {
            const std::uintptr_t it = 1 + rng() % 150;
            t.removeItem(item(it));
            const auto first = model.begin() + firstOf(model, it);
            auto last = first;
            while (last != model.end() && last->item == it)
                ++last;
            model.erase(first, last);
        } else if (op < 90) {
            // Remove the entry of an item with the box of its oldest entry.
            const std::uintptr_t it = 1 + rng() % 150;
            size_t i = firstOf(model, it);
            if (i < model.size() && model[i].item == it) {
                while (i + 1 < model.size() && model[i + 1].item == it)
                    ++i;
                t.remove(item(it), model[i].box);
                model.erase(model.begin() + i);
            }
        } else if (op < 96) {
            if (!model.empty()) {
                const size_t i = rng() % model.size();
                t.removeAt(static_cast<int>(i));
                model.erase(model.begin() + i);
            }
        } else {
            ASSERT_EQ(listed(t), model) << step;
        }
    }
    ASSERT_EQ(listed(t), model);
    const Box2d everything(-1, -1, serial + 1, 2);
    EXPECT_EQ(sorted(ids(t.search(everything))), bruteForce(t, everything));
    // The balanced rebuild and the flag read the merged list too.
    for (int i = 0; i < 50; ++i)
        t.add(Box2d(i, 5, i + 1, 6), item(1 + rng() % 150));
    t.setSortedList(false);
    for (size_t i = 1; i < t.nodeList().size(); ++i)
        EXPECT_LE(id(t.nodeList()[i - 1]->m_item), id(t.nodeList()[i]->m_item));
    t.add(Box2d(0, 9, 1, 10), item(1));
    EXPECT_EQ(id(t.nodeList().back()->m_item), 1u); // appended while the flag is off
}
