#include "GeometryTestShapes.h"
#include "geometry/GBoxTree2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

using HarlDiffer::Box2d;

namespace {

bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameBox(const Box2d& a, const Box2d& b)
{
    return same(a.minx, b.minx) && same(a.miny, b.miny) && same(a.maxx, b.maxx) && same(a.maxy, b.maxy);
}

// Walks both trees side by side: same boxes, items and subtree bounds at every place.
::testing::AssertionResult sameShape(const GBoxTree2d& a, const GBoxTree2d& b)
{
    if (a.nodeCount() != b.nodeCount())
        return ::testing::AssertionFailure() << "node counts " << a.nodeCount() << " and " << b.nodeCount();
    std::vector<std::pair<const GBoxTreeNode2d*, const GBoxTreeNode2d*>> stack{{a.root(), b.root()}};
    size_t seen = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (!x || !y) {
            if (x || y)
                return ::testing::AssertionFailure() << "a child exists in one tree only";
            continue;
        }
        ++seen;
        if (!sameBox(x->m_box, y->m_box) || x->m_item != y->m_item || x->m_removed != y->m_removed)
            return ::testing::AssertionFailure() << "different node at visit " << seen;
        if (!same(x->m_subMinX, y->m_subMinX) || !same(x->m_subMinY, y->m_subMinY) ||
            !same(x->m_subMaxX, y->m_subMaxX) || !same(x->m_subMaxY, y->m_subMaxY))
            return ::testing::AssertionFailure() << "different subtree bounds at visit " << seen;
        for (int q = 0; q < 4; ++q)
            stack.emplace_back(x->m_children[q], y->m_children[q]);
    }
    if (seen != static_cast<size_t>(a.nodeCount()))
        return ::testing::AssertionFailure() << "walked " << seen << " of " << a.nodeCount();
    return ::testing::AssertionSuccess();
}

enum Layout
{
    Random,
    SortedX,
    Chain,
    Odd,      // equal keys, inverted boxes and undefined coordinates
    GridRows, // rows of equal boxes, row by row: long chains of one turn
    OddRows   // the same with repeated, inverted and undefined boxes among them
};

std::vector<Box2d> makeBoxes(Layout layout, int n, std::mt19937& rng)
{
    std::vector<Box2d> boxes;
    std::uniform_real_distribution<double> pos(0, 3000), size(0, 20);
    std::uniform_int_distribution<int> coarse(0, 60);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < n; ++i) {
        Box2d b;
        switch (layout) {
        case Random:
        case SortedX: {
            const double x = pos(rng), y = pos(rng);
            b = Box2d(x, y, x + size(rng), y + size(rng));
            break;
        }
        case Chain:
            b = Box2d(i, i, i + 1, i + 1);
            break;
        case GridRows:
        case OddRows: {
            const int side = 110;
            const int at = layout == OddRows && i % 13 == 4 ? i - 1 : i; // a box repeated
            const double x = (at % side) * 30.0, y = (at / side) * 30.0;
            b = Box2d(x, y, x + 20, y + 20);
            if (layout == OddRows && i % 101 == 9)
                std::swap(b.miny, b.maxy);
            if (layout == OddRows && i % 211 == 17) {
                double* coords[] = {&b.minx, &b.miny, &b.maxx, &b.maxy};
                *coords[rng() % 4] = nan;
            }
            break;
        }
        case Odd: {
            const double x = coarse(rng), y = coarse(rng);
            b = Box2d(x, y, x + coarse(rng) % 4, y + coarse(rng) % 4);
            if (i % 97 == 5)
                std::swap(b.minx, b.maxx);
            if (i % 89 == 7) {
                double* coords[] = {&b.minx, &b.miny, &b.maxx, &b.maxy};
                *coords[rng() % 4] = nan;
            }
            break;
        }
        }
        boxes.push_back(b);
    }
    if (layout == SortedX)
        std::sort(boxes.begin(), boxes.end(), [](const Box2d& a, const Box2d& b) { return a.minx < b.minx; });
    return boxes;
}

} // namespace

// insertMany is insert in a loop, only faster: the same tree, node for node, whatever the
// input, the thread count or what the tree held before.
TEST(GBoxTree2dBulk, InsertManyBuildsTheTreeOfInsertInALoop)
{
    std::mt19937 rng(17);
    for (Layout layout : {Random, SortedX, Chain, Odd, GridRows, OddRows}) {
        // Before: an empty tree, one that holds the top already, one larger than the input.
        for (int before : {0, 1500, 16000}) {
            // A chain costs its length squared to build either way.
            if (layout == Chain && before > 1500)
                continue;
            for (int threads : {1, 4}) {
                const int n = layout == Chain ? 4500 : 12000;
                const std::vector<Box2d> earlier = makeBoxes(layout, before, rng);
                const std::vector<Box2d> boxes = makeBoxes(layout, n, rng);
                std::vector<void*> items;
                for (int i = 0; i < n; ++i)
                    items.push_back(item(1 + rng() % 5000));

                GBoxTree2d oneByOne, bulk;
                for (int i = 0; i < before; ++i) {
                    oneByOne.insert(earlier[i], item(i + 1));
                    bulk.insert(earlier[i], item(i + 1));
                }
                for (int i = 0; i < n; ++i)
                    oneByOne.insert(boxes[i], items[i]);
                const std::vector<GBoxTreeNode2d*> nodes = bulk.insertMany(boxes, items, threads);

                SCOPED_TRACE(testing::Message()
                             << "layout " << layout << " before " << before << " threads " << threads);
                ASSERT_EQ(nodes.size(), boxes.size());
                for (int i = 0; i < n; ++i) {
                    ASSERT_TRUE(sameBox(nodes[i]->m_box, boxes[i]));
                    ASSERT_EQ(nodes[i]->m_item, items[i]);
                }
                EXPECT_TRUE(sameShape(oneByOne, bulk));
            }
        }
    }
}

TEST(GBoxTree2dBulk, InsertManyNodesPairWithAddNode)
{
    std::mt19937 rng(3);
    const std::vector<Box2d> boxes = makeBoxes(Random, 10000, rng);
    std::vector<void*> items;
    for (size_t i = 0; i < boxes.size(); ++i)
        items.push_back(item(boxes.size() - i)); // descending: every entry lands ahead of the others
    GBoxTree2d t;
    for (GBoxTreeNode2d* node : t.insertMany(boxes, items, 2))
        t.addNode(node);
    ASSERT_EQ(t.nodeList().size(), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(t.nodeList()[i]->m_item, item(i + 1));
    // Removing past a third rebuilds from the list; the nodes of both builds are freed.
    for (size_t i = 1; i <= boxes.size() / 2; ++i)
        t.removeItem(item(2 * i));
    for (const GBoxTreeNode2d* n : t.nodeList())
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(n->m_item) % 2, 1u);
    EXPECT_EQ(static_cast<size_t>(t.nodeCount()) - static_cast<size_t>(t.removedCount()),
              t.nodeList().size());
    EXPECT_TRUE(t.insertMany({}, {}).empty());
}

// addMany is add in a loop: the same tree and the same node list, whatever the list held,
// with repeated items, inverted boxes and the sorted-list flag either way.
TEST(GBoxTree2dBulk, AddManyMatchesAddInALoop)
{
    std::mt19937 rng(29);
    for (bool sortedList : {true, false}) {
        for (int before : {0, 500}) {
            // The larger input is sorted into the list in parts, on several threads.
            const int n = sortedList && before ? 70000 : 9000;
            std::vector<Box2d> boxes = makeBoxes(Odd, n, rng);
            std::vector<void*> items;
            for (size_t i = 0; i < boxes.size(); ++i)
                items.push_back(item(1 + rng() % (n / 3)));
            for (size_t i = 0; i < boxes.size(); i += 101)
                boxes[i] = Box2d(); // the null box is not entered

            GBoxTree2d oneByOne, bulk;
            for (GBoxTree2d* t : {&oneByOne, &bulk}) {
                t->setSortedList(sortedList);
                std::mt19937 same(before);
                for (int i = 0; i < before; ++i) // in no order of item: some wait to be merged
                    t->add(Box2d(i, 0, i + 1, 1), item(1 + same() % 3000));
            }
            for (size_t i = 0; i < boxes.size(); ++i)
                oneByOne.add(boxes[i], items[i]);
            bulk.addMany(boxes, items, 4);

            SCOPED_TRACE(testing::Message() << "sorted " << sortedList << " before " << before);
            EXPECT_TRUE(sameShape(oneByOne, bulk));
            const std::vector<GBoxTreeNode2d*>& a = oneByOne.nodeList();
            const std::vector<GBoxTreeNode2d*>& b = bulk.nodeList();
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i]->m_item, b[i]->m_item) << i;
                ASSERT_TRUE(sameBox(a[i]->m_box, b[i]->m_box)) << i;
            }
        }
    }
}
