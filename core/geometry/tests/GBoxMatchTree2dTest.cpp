#include "geometry/GBoxMatchTree2d.h"
#include "GeometryTestShapes.h"

#include <QThread>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

using HarlDiffer::Box2d;

namespace {

const double kEps = 0.0010123456789;

std::vector<std::uintptr_t> find(const GBoxMatchTree2d& t, const Box2d& q)
{
    std::vector<void*> out;
    t.findEqual(q, out);
    std::vector<std::uintptr_t> ids;
    for (void* p : out)
        ids.push_back(reinterpret_cast<std::uintptr_t>(p));
    return ids;
}

} // namespace

TEST(GBoxMatchTree2d, ExactCornersAlwaysFindTheirBox)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(0, 100), size(0, 5);
    std::vector<Box2d> boxes;
    GBoxMatchTree2d t(kEps);
    for (int i = 0; i < 2000; ++i) {
        const double x = pos(rng), y = pos(rng);
        boxes.push_back(Box2d(x, y, x + size(rng), y + size(rng)));
        t.insert(boxes.back(), item(i + 1));
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto got = find(t, boxes[i]);
        EXPECT_NE(std::find(got.begin(), got.end(), i + 1), got.end()) << i;
    }
}

TEST(GBoxMatchTree2d, EqualBoxesComeInInsertionOrder)
{
    GBoxMatchTree2d t(kEps);
    t.insert(Box2d(5, 5, 6, 6), item(9));
    t.insert(Box2d(0, 0, 1, 1), item(3));
    t.insert(Box2d(7, 0, 8, 1), item(8));
    t.insert(Box2d(0, 0, 1, 1), item(1));
    t.insert(Box2d(0, 0, 1, 1), item(2));
    // Within the band on every coordinate.
    t.insert(Box2d(kEps / 2, 0, 1, 1 - kEps / 2), item(4));
    EXPECT_EQ(find(t, Box2d(0, 0, 1, 1)), (std::vector<std::uintptr_t>{3, 1, 2, 4}));
    EXPECT_EQ(find(t, Box2d(5, 5, 6, 6)), std::vector<std::uintptr_t>{9});
    EXPECT_TRUE(find(t, Box2d(0, 0, 1, 1 + 2 * kEps)).empty());
}

// Kept on purpose: a lookup follows one path, so a box equal within the band
// is missed when an ancestor's band sends it and the query different ways.
TEST(GBoxMatchTree2d, MissNearAnAncestorsBandEdge)
{
    const double t = 0.01;
    GBoxMatchTree2d tree(t);
    tree.insert(Box2d(10, 0, 30, 10), item(1));    // root, key x 10: band [9.99, 10.01]
    tree.insert(Box2d(9.9895, 0, 20, 5), item(2)); // x just below the band: "less", goes to D2
    const Box2d query(9.9905, 0, 20, 5);           // x just inside the band: "equal", looks in D1
    // The stored box equals the query within the tolerance on every coordinate ...
    EXPECT_LE(std::abs(query.minx - 9.9895), t);
    // ... but is not found.
    EXPECT_TRUE(find(tree, query).empty());
    EXPECT_EQ(find(tree, Box2d(9.9895, 0, 20, 5)), std::vector<std::uintptr_t>{2});
}

TEST(GBoxMatchTree2d, OneCornerEqualIsNotReportedAndLookupGoesOnInD1)
{
    GBoxMatchTree2d t(kEps);
    t.insert(Box2d(0, 0, 10, 10), item(1)); // root
    t.insert(Box2d(0, 0, 10, 10), item(2)); // D1 of the root, level 1
    t.insert(Box2d(0, 0, 5, 5), item(3));   // D1 of the root, then D3 of item 2 (maximum corner less)
    EXPECT_EQ(find(t, Box2d(0, 0, 5, 5)), std::vector<std::uintptr_t>{3});
    EXPECT_EQ(find(t, Box2d(0, 0, 10, 10)), (std::vector<std::uintptr_t>{1, 2}));
}

TEST(GBoxMatchTree2d, EmptyBoxesAndEmptyTree)
{
    GBoxMatchTree2d t(kEps);
    std::vector<void*> out{item(77)};
    t.findEqual(Box2d(), out);
    EXPECT_EQ(out.size(), 1u); // left as it was
    EXPECT_TRUE(t.isEmpty());
    t.insert(Box2d(), item(1)); // the null box (1, 1, -1, -1)
    t.insert(Box2d(0, 0, 1, 1), item(2));
    t.findEqual(Box2d(), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], item(1));
    t.clear();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(find(t, Box2d(0, 0, 1, 1)).empty());
    t.insert(Box2d(0, 0, 1, 1), item(5)); // usable after clear
    EXPECT_EQ(find(t, Box2d(0, 0, 1, 1)), std::vector<std::uintptr_t>{5});
}

TEST(GBoxMatchTree2d, DeepChainIsClearedWithoutRecursion)
{
    struct Runner : QThread
    {
        void run() override
        {
            const int count = 12000;
            GBoxMatchTree2d t(kEps);
            for (int i = 0; i < count; ++i)
                t.insert(Box2d(i, i, i + 1, i + 1), item(i + 1));
            EXPECT_EQ(find(t, Box2d(count - 1, count - 1, count, count)),
                      std::vector<std::uintptr_t>{static_cast<std::uintptr_t>(count)});
            t.clear();
            for (int i = 0; i < count; ++i)
                t.insert(Box2d(i, i, i + 1, i + 1), item(i + 1));
            GBoxMatchTreeNode2d root;
            root.m_children[0] = new GBoxMatchTreeNode2d;
            GBoxMatchTreeNode2d::deleteChildren(&root);
            EXPECT_EQ(root.m_children[0], nullptr);
            // the destructor frees the second chain
        }
    } runner;
    runner.setStackSize(256 * 1024);
    runner.start();
    ASSERT_TRUE(runner.wait(120000));
}
