#include "GeometryTestShapes.h"
#include "geometry/GBoxTree2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <thread>
#include <utility>

using HarlDiffer::Box2d;

namespace {

// The search walk written out plainly and recursively, form by form, without
// any pruning: the reference for the order of search() on small trees.
class ReferenceWalk
{
public:
    enum Form
    {
        General,
        MinSide,
        MaxSide,
        Whole
    };

    explicit ReferenceWalk(const Box2d& widened) : q(widened) {}

    void walk(const GBoxTreeNode2d* n, int level, Form form)
    {
        if (!n)
            return;
        const Box2d& b = n->m_box;
        const int cl = 1 - level;
        auto emitStep = [&](bool test) {
            if (!n->m_removed && test)
                out.push_back(n->m_item);
        };
        auto c = [&](int i) { return n->m_children[i - 1]; };
        if (form == Whole) {
            emitStep(true);
            for (int i : {4, 3, 2, 1})
                walk(c(i), cl, Whole);
            return;
        }
        if (level == 0 && form == MinSide) {
            emitStep(b.maxx >= q.minx && b.maxy >= q.miny);
            for (int i : {1, 2, 3, 4})
                walk(c(i), cl, MinSide);
            return;
        }
        if (level == 1 && form == MaxSide) {
            emitStep(b.minx < q.maxx && b.miny < q.maxy);
            for (int i : {1, 2, 3, 4})
                walk(c(i), cl, MaxSide);
            return;
        }
        if (level == 0) { // General or MaxSide
            const Form g = form;
            const bool a = b.minx < q.maxx, bb = b.miny < q.maxy;
            if (a && bb) {
                emitStep(form == MaxSide || (b.maxx >= q.minx && b.maxy >= q.miny));
                walk(c(1), cl, g);
                walk(c(2), cl, g);
                walk(c(3), cl, form == MaxSide ? Whole : MinSide);
                walk(c(4), cl, g);
            } else if (!a && bb) {
                walk(c(2), cl, g);
                walk(c(3), cl, g);
            } else if (!a && !bb) {
                walk(c(3), cl, g);
            } else {
                walk(c(3), cl, g);
                walk(c(4), cl, g);
            }
            return;
        }
        // level 1, General or MinSide
        const Form g = form;
        const bool cc = b.maxx < q.minx, d = b.maxy < q.miny;
        if (cc && d) {
            walk(c(1), cl, g);
        } else if (!cc && d) {
            walk(c(1), cl, g);
            walk(c(2), cl, g);
        } else if (!cc && !d) {
            emitStep(form == MinSide || (b.minx < q.maxx && b.miny < q.maxy));
            walk(c(1), cl, form == MinSide ? MinSide : MaxSide);
            walk(c(2), cl, g);
            walk(c(3), cl, g);
            walk(c(4), cl, g);
        } else {
            walk(c(1), cl, g);
            walk(c(4), cl, g);
        }
    }

    Box2d q;
    std::vector<void*> out;
};

std::vector<void*> referenceSearch(const GBoxTree2d& t, const Box2d& query)
{
    if (query.minx > query.maxx || query.miny > query.maxy)
        return {};
    const double tol = t.tolerance();
    Box2d w;
    w.minx = query.minx - tol;
    w.miny = query.miny - tol;
    w.maxx = query.maxx + tol;
    w.maxy = query.maxy + tol;
    ReferenceWalk r(w);
    r.walk(t.root(), 0, ReferenceWalk::General);
    return r.out;
}

} // namespace

// The order of search() is the order of the walk, including the walks that
// skip their tests; subtrees skipped for speed must not change it.
TEST(GBoxTree2dWalkOrder, SearchFollowsTheWalkOnRandomTrees)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 30; ++round) {
        // Coarse integer coordinates: equal keys and boundary hits are common.
        std::uniform_int_distribution<int> pos(0, 30), size(0, 5);
        GBoxTree2d t;
        const int n = 20 + round * 10;
        for (int i = 0; i < n; ++i) {
            const double x = pos(rng), y = pos(rng);
            t.add(Box2d(x, y, x + size(rng), y + size(rng)), item(1 + rng() % 100));
        }
        // Marked nodes stay in the tree until a rebuild.
        for (int i = 0; i < n / 4; ++i)
            t.removeAt(static_cast<int>(rng() % t.nodeList().size()));
        for (int i = 0; i < 60; ++i) {
            const double x = pos(rng) - 3, y = pos(rng) - 3;
            const Box2d q(x, y, x + size(rng) * 2, y + size(rng) * 2);
            ASSERT_EQ(t.search(q), referenceSearch(t, q)) << round << " " << q.toString().toStdString();
        }
    }
}

// Boxes with an undefined coordinate fail every test; they must not hide the
// other boxes of their subtree from a search.
TEST(GBoxTree2dWalkOrder, UndefinedCoordinatesDoNotHideOtherBoxes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> pos(0, 30), size(0, 5);
    for (int round = 0; round < 20; ++round) {
        GBoxTree2d t;
        for (int i = 0; i < 80; ++i) {
            const double x = pos(rng), y = pos(rng);
            Box2d b(x, y, x + size(rng), y + size(rng));
            // The first box (the root) and every seventh have one undefined coordinate.
            if (i == 0 || i % 7 == 3) {
                double* coords[] = {&b.minx, &b.miny, &b.maxx, &b.maxy};
                *coords[rng() % 4] = nan;
            }
            t.add(b, item(i + 1));
        }
        for (int i = 0; i < 40; ++i) {
            const double x = pos(rng), y = pos(rng);
            const Box2d q(x, y, x + size(rng) * 2, y + size(rng) * 2);
            ASSERT_EQ(t.search(q), referenceSearch(t, q)) << round << " " << q.toString().toStdString();
        }
    }
}

namespace {

// Random trees of coarse integer boxes (equal keys, boundary hits, duplicates of items),
// some inverted, some with an undefined coordinate, some nodes marked removed.
void fillOdd(GBoxTree2d& t, std::mt19937& rng, int n, bool undefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::uniform_int_distribution<int> pos(0, 40), size(0, 6);
    for (int i = 0; i < n; ++i) {
        const double x = pos(rng), y = pos(rng);
        Box2d b(x, y, x + size(rng), y + size(rng));
        if (i % 23 == 4)
            std::swap(b.minx, b.maxx);
        if (i % 37 == 11) // infinitely wide
            b = Box2d(-std::numeric_limits<double>::infinity(), y, std::numeric_limits<double>::infinity(),
                      y + 1);
        if (undefined && i % 31 == 9) {
            double* coords[] = {&b.minx, &b.miny, &b.maxx, &b.maxy};
            *coords[rng() % 4] = nan;
        }
        t.addNode(t.insert(b, item(1 + rng() % (n / 2))));
    }
}

// From a point to most of the drawing: small queries meet one or two nodes, large ones
// whole subtrees (the reverse walk).
Box2d randomQuery(std::mt19937& rng)
{
    std::uniform_int_distribution<int> pos(-5, 45), size(0, 30);
    const double x = pos(rng), y = pos(rng);
    const int s = size(rng);
    return Box2d(x, y, x + (s < 20 ? s / 4 : s), y + (s < 20 ? s / 5 : s));
}

} // namespace

// The search index changes how a search finds its nodes, never what it emits or in which order.
TEST(GBoxTree2dWalkOrder, IndexedSearchFollowsTheWalk)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 24; ++round) {
        GBoxTree2d t;
        fillOdd(t, rng, 150 + 20 * round, round % 3 == 2);
        if (round % 4 == 1)
            for (int i = 0; i < 20; ++i)
                t.removeAt(static_cast<int>(rng() % t.nodeList().size()));
        t.buildSearchIndex();
        ASSERT_TRUE(t.hasSearchIndex());
        for (int i = 0; i < 80; ++i) {
            const Box2d q = randomQuery(rng);
            ASSERT_EQ(t.search(q), referenceSearch(t, q)) << round << " " << q.toString().toStdString();
        }
        // Marking keeps the shape and the index; a rebuild or an insertion drops it.
        for (int i = 0; i < 5; ++i)
            t.removeAt(static_cast<int>(rng() % t.nodeList().size()));
        EXPECT_EQ(t.hasSearchIndex(), t.removedCount() > 0);
        for (int i = 0; i < 40; ++i) {
            const Box2d q = randomQuery(rng);
            ASSERT_EQ(t.search(q), referenceSearch(t, q)) << round << " " << q.toString().toStdString();
        }
        t.add(Box2d(10, 10, 12, 12), item(7));
        EXPECT_FALSE(t.hasSearchIndex());
        t.buildSearchIndex();
        for (int i = 0; i < 40; ++i) {
            const Box2d q = randomQuery(rng);
            ASSERT_EQ(t.search(q), referenceSearch(t, q)) << round << " " << q.toString().toStdString();
        }
    }
}

// Input sorted along x makes a tree that splits on y only; its walks waste visits until the
// tree builds the index by itself, on whichever thread searches, while others go on searching.
TEST(GBoxTree2dWalkOrder, WastefulWalksBuildTheIndexWithoutChangingResults)
{
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> pos(0, 1500), size(1, 20);
    std::vector<Box2d> boxes(5000);
    for (Box2d& b : boxes) {
        const double x = pos(rng), y = pos(rng);
        b = Box2d(x, y, x + size(rng), y + size(rng));
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box2d& a, const Box2d& b) { return a.minx < b.minx; });
    GBoxTree2d t;
    for (size_t i = 0; i < boxes.size(); ++i)
        t.add(boxes[i], item(i + 1));
    std::vector<Box2d> queries(300);
    std::vector<std::vector<void*>> expected;
    for (Box2d& q : queries) {
        const double x = pos(rng), y = pos(rng);
        q = Box2d(x, y, x + 15, y + 15);
        expected.push_back(referenceSearch(t, q));
    }
    ASSERT_FALSE(t.hasSearchIndex());
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([&, k]() {
            for (int round = 0; round < 6; ++round)
                for (size_t i = 0; i < queries.size(); ++i)
                    if (t.search(queries[(i + 37 * k) % queries.size()]) !=
                        expected[(i + 37 * k) % queries.size()])
                        ++wrong;
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(t.hasSearchIndex());
}
