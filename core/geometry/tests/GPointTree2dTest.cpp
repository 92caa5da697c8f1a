#include "geometry/GPointTree2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace HarlDiffer;

namespace {

bool contains(const std::vector<int>& v, int i)
{
    return std::find(v.begin(), v.end(), i) != v.end();
}

} // namespace

TEST(GPointTree2d, EmptyTree)
{
    GPointTree2d tree(0.004);
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_TRUE(tree.find(Point2d(0, 0)).empty());
    tree.clear();
    EXPECT_EQ(tree.root, nullptr);
}

TEST(GPointTree2d, ExactPointAndBandEdge)
{
    const double tol = 0.0040493827156;
    GPointTree2d tree(tol);
    std::vector<CurveSegment> segs = {CurveSegment(0, 0, 1, 0), CurveSegment(10, 0, 10, 5),
                                      CurveSegment(-10, 3, 0, 0), CurveSegment(10, 7, 0, 0),
                                      CurveSegment(5, -5, 1, 1)};
    tree.build(segs);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->index, 0);
    EXPECT_EQ(tree.root->axis, 0);
    for (int i = 0; i < static_cast<int>(segs.size()); ++i)
        EXPECT_TRUE(contains(tree.find(segs[i].start), i)) << i;
    EXPECT_TRUE(tree.find(Point2d(3, 3)).empty());
}

TEST(GPointTree2d, BandEdge)
{
    // Queries use 2.01 times the tolerance, on each node's own split axis.
    const double tol = 0.0040493827156;
    const double band = 2.01 * tol;
    GPointTree2d tree(tol);
    tree.insert(new GPointTreeNode2d(0, 0, 0));
    tree.insert(new GPointTreeNode2d(0.5, 3, 1)); // above the root on x: splits on y
    EXPECT_EQ(tree.root->high->axis, 1);
    EXPECT_EQ(tree.find(Point2d(band * 0.999, 0)), std::vector<int>{0});
    EXPECT_EQ(tree.find(Point2d(-band * 0.999, 7)), std::vector<int>{0});
    EXPECT_TRUE(tree.find(Point2d(band * 1.001, 0)).empty());
    EXPECT_TRUE(tree.find(Point2d(-band * 1.001, 0)).empty());
    EXPECT_EQ(tree.find(Point2d(0.5, 3 + band * 0.999)), std::vector<int>{1});
    EXPECT_EQ(tree.find(Point2d(0.5, 3 - band * 0.999)), std::vector<int>{1});
    EXPECT_TRUE(tree.find(Point2d(0.5, 3 + band * 1.001)).empty());
}

TEST(GPointTree2d, ChainsNearEqualCoordinates)
{
    GPointTree2d tree(0.01);
    tree.insert(new GPointTreeNode2d(0, 0, 0));
    tree.insert(new GPointTreeNode2d(0.005, 50, 1)); // same x within the tolerance: chained to the root
    tree.insert(new GPointTreeNode2d(5, 3, 2));
    ASSERT_NE(tree.root->next, nullptr);
    EXPECT_EQ(tree.root->next->index, 1);
    EXPECT_EQ(tree.root->next->axis, 0);
    ASSERT_NE(tree.root->high, nullptr);
    EXPECT_EQ(tree.root->high->axis, 1);
    // Chained nodes come with their head, untested: the caller checks each candidate.
    EXPECT_EQ(tree.find(Point2d(0, 0)), (std::vector<int>{0, 1}));
}

TEST(GPointTree2d, SameIndexAtTheSamePlaceIsDiscarded)
{
    GPointTree2d tree(0.01);
    tree.insert(new GPointTreeNode2d(1, 1, 7));
    tree.insert(new GPointTreeNode2d(1, 1, 7)); // freed by the tree (the leak check would fail otherwise)
    tree.insert(new GPointTreeNode2d(1.001, 1, 7));
    EXPECT_EQ(tree.root->next, nullptr);
    EXPECT_EQ(tree.root->low, nullptr);
    EXPECT_EQ(tree.root->high, nullptr);
    EXPECT_EQ(tree.find(Point2d(1, 1)), std::vector<int>{7});
    // The very node again is already the tree's: left alone, not freed.
    tree.insert(tree.root);
    EXPECT_EQ(tree.find(Point2d(1, 1)), std::vector<int>{7});
    tree.insert(nullptr);
}

TEST(GPointTree2d, FindsEveryPointNearTheQuery)
{
    // Every point within the tolerance of the query on both axes is among the candidates.
    const double tol = 0.004;
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> coord(0.0, 1.0);
    std::vector<CurveSegment> segs;
    for (int i = 0; i < 3000; ++i) {
        const Point2d p(coord(rng), coord(rng));
        segs.emplace_back(p, p);
    }
    GPointTree2d tree(tol);
    tree.build(segs);
    for (int k = 0; k < 300; ++k) {
        const Point2d q = k % 2 ? segs[static_cast<size_t>(k)].start + Point2d(0.003, -0.002)
                                : Point2d(coord(rng), coord(rng));
        const std::vector<int> found = tree.find(q);
        for (int i = 0; i < static_cast<int>(segs.size()); ++i) {
            if (segs[static_cast<size_t>(i)].start.IsEqualTo(q, tol)) {
                EXPECT_TRUE(contains(found, i)) << "query " << k << " point " << i;
            }
        }
    }
}

TEST(GPointTree2d, DeepTree)
{
    // Points in sorted order make a list-like tree; find and clear must not recurse that deep.
    // The chain is linked by hand: inserting that many sorted points one by one is quadratic.
    GPointTree2d tree(0.001);
    const int n = 300000;
    GPointTreeNode2d* last = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* node = new GPointTreeNode2d(i, i, i);
        if (last) {
            node->axis = 1 - last->axis;
            last->high = node;
        } else {
            tree.root = node;
        }
        last = node;
    }
    EXPECT_EQ(tree.find(Point2d(n - 1, n - 1)), std::vector<int>{n - 1});
    tree.insert(new GPointTreeNode2d(n + 5, n + 5, n)); // walks the whole depth without recursion
    EXPECT_EQ(last->high->index, n);
    tree.clear();
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_TRUE(tree.find(Point2d(0, 0)).empty());
}
