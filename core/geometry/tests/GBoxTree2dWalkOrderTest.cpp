#include "geometry/GBoxTree2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using HarlDiffer::Box2d;

namespace {

void* item(std::uintptr_t i)
{
    return reinterpret_cast<void*>(i);
}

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
        auto emit = [&](bool test) {
            if (!n->m_removed && test)
                out.push_back(n->m_item);
        };
        auto c = [&](int i) { return n->m_children[i - 1]; };
        if (form == Whole) {
            emit(true);
            for (int i : {4, 3, 2, 1})
                walk(c(i), cl, Whole);
            return;
        }
        if (level == 0 && form == MinSide) {
            emit(b.maxx >= q.minx && b.maxy >= q.miny);
            for (int i : {1, 2, 3, 4})
                walk(c(i), cl, MinSide);
            return;
        }
        if (level == 1 && form == MaxSide) {
            emit(b.minx < q.maxx && b.miny < q.maxy);
            for (int i : {1, 2, 3, 4})
                walk(c(i), cl, MaxSide);
            return;
        }
        if (level == 0) { // General or MaxSide
            const Form g = form;
            const bool a = b.minx < q.maxx, bb = b.miny < q.maxy;
            if (a && bb) {
                emit(form == MaxSide || (b.maxx >= q.minx && b.maxy >= q.miny));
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
            emit(form == MinSide || (b.minx < q.maxx && b.miny < q.maxy));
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
