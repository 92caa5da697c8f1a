/*
 * Stores boxes in a four-way tree and finds those equal to a query within a tolerance. Insertion
 * and both lookups compare minimum corners at level 0 and maximum corners at level 1, switching at
 * every step down. The one-path lookup turns by the same rule as insertion, while the branching
 * one also takes the children that the tolerance leaves open. The shape depends on insertion
 * order, so the threaded fill must keep that order within each subtree.
 */
#include "geometry/GBoxMatchTree2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

using HarlDiffer::Box2d;

namespace {

// These values index m_children, and the take array in findAllEqual lists its tests in the same
// order.
enum : int
{
    D1 = 0,
    D2 = 1,
    D3 = 2,
    D4 = 3
};

enum class Rel
{
    Less,
    Equal,
    Greater
};

Rel relate(double p, double k, double t)
{
    if (p < k - t)
        return Rel::Less;
    if (p > k + t)
        return Rel::Greater;
    return Rel::Equal;
}

// Only Less matters here: Equal and Greater share a side, so a box equal to the node's own goes to
// D1.
int child(Rel rx, Rel ry)
{
    const bool xLess = rx == Rel::Less;
    const bool yLess = ry == Rel::Less;
    if (!xLess)
        return yLess ? D4 : D1;
    return yLess ? D3 : D2;
}

} // namespace

GBoxMatchTree2d::GBoxMatchTree2d(double tolerance) : m_tolerance(tolerance) {}

GBoxMatchTree2d::~GBoxMatchTree2d()
{
    clear();
}

int GBoxMatchTree2d::childFor(const Box2d& box, const Box2d& nodeBox, int level, double tolerance)
{
    return level == 0
               ? child(relate(box.minx, nodeBox.minx, tolerance), relate(box.miny, nodeBox.miny, tolerance))
               : child(relate(box.maxx, nodeBox.maxx, tolerance), relate(box.maxy, nodeBox.maxy, tolerance));
}

int GBoxMatchTree2d::childOf(const Box2d& box, const GBoxMatchTreeNode2d* n, int level) const
{
    return childFor(box, n->m_box, level, m_tolerance);
}

void GBoxMatchTree2d::insertAt(GBoxMatchTreeNode2d** slot, int level, const Box2d& box, void* item) const
{
    // Following the address of the pointer makes an empty root and an empty child the same case.
    while (*slot) {
        slot = &(*slot)->m_children[childOf(box, *slot, level)];
        level ^= 1;
    }
    auto* node = new GBoxMatchTreeNode2d;
    node->m_box = box;
    node->m_item = item;
    *slot = node;
}

void GBoxMatchTree2d::insert(const Box2d& box, void* item)
{
    insertAt(&m_root, 0, box, item);
}

void GBoxMatchTree2d::insertMany(const std::vector<Box2d>& boxes, const std::vector<void*>& items,
                                 int threads)
{
    // Surplus entries of the longer list are ignored.
    const size_t n = std::min(boxes.size(), items.size());
    struct Group
    {
        GBoxMatchTreeNode2d** slot;
        int level;
        std::vector<size_t> order;
    };
    std::vector<Group> groups(1, Group{&m_root, 0, {}});
    groups[0].order.resize(n);
    for (size_t i = 0; i < n; ++i)
        groups[0].order[i] = i;
    // Split through the top levels: a subtree receives its boxes in the order they come, and the
    // first one to reach an empty slot takes it, as one insert after another would do.
    constexpr int kSplitLevels = 4;
    for (int depth = 0; depth < kSplitLevels && threads > 1 && n > 4096; ++depth) {
        std::vector<Group> next;
        for (Group& g : groups) {
            // A node already in the slot came earlier and stays; only an empty slot uses up the
            // group's first box. Groups here are never empty, as empty kids are dropped below.
            size_t k = 0;
            if (!*g.slot) {
                insertAt(g.slot, g.level, boxes[g.order[0]], items[g.order[0]]);
                k = 1;
            }
            GBoxMatchTreeNode2d* node = *g.slot;
            Group kids[4];
            for (int c = 0; c < 4; ++c)
                kids[c] = Group{&node->m_children[c], g.level ^ 1, {}};
            for (; k < g.order.size(); ++k)
                kids[childOf(boxes[g.order[k]], node, g.level)].order.push_back(g.order[k]);
            for (Group& kid : kids)
                if (!kid.order.empty())
                    next.push_back(std::move(kid));
        }
        groups = std::move(next);
    }
    // The subtrees are disjoint: each fills on its own.
    std::atomic<size_t> nextGroup{0};
    // The atomic counter hands each group to one thread, which inserts its boxes in list order.
    const auto work = [&]() {
        for (size_t g = nextGroup++; g < groups.size(); g = nextGroup++)
            for (size_t i : groups[g].order)
                insertAt(groups[g].slot, groups[g].level, boxes[i], items[i]);
    };
    std::vector<std::thread> helpers;
    // The calling thread works too, hence one less. The group list cannot be empty: splitting
    // places at most 1 + 4 + 16 + 64 = 85 boxes, and it needs more than 4096.
    const size_t extra = std::min(groups.size(), static_cast<size_t>(std::max(1, threads))) - 1;
    for (size_t t = 0; t < extra; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
}

void GBoxMatchTree2d::findEqual(const Box2d& query, std::vector<void*>& out) const
{
    const double t = m_tolerance;
    const GBoxMatchTreeNode2d* n = m_root;
    int level = 0;
    while (n) {
        const Box2d& b = n->m_box;
        Rel rx, ry;
        Rel ox, oy;
        if (level == 0) {
            rx = relate(query.minx, b.minx, t);
            ry = relate(query.miny, b.miny, t);
        } else {
            rx = relate(query.maxx, b.maxx, t);
            ry = relate(query.maxy, b.maxy, t);
        }
        // The level's own corner is tested first; the other corner is compared only when that one
        // matches.
        if (rx == Rel::Equal && ry == Rel::Equal) {
            if (level == 0) {
                ox = relate(query.maxx, b.maxx, t);
                oy = relate(query.maxy, b.maxy, t);
            } else {
                ox = relate(query.minx, b.minx, t);
                oy = relate(query.miny, b.miny, t);
            }
            if (ox == Rel::Equal && oy == Rel::Equal)
                out.push_back(n->m_item);
        }
        // The walk goes on after a match, since further equal boxes may lie below.
        n = n->m_children[child(rx, ry)];
        level ^= 1;
    }
}

void GBoxMatchTree2d::findAllEqual(const Box2d& query, std::vector<void*>& out) const
{
    const double t = m_tolerance;
    // Which relations a stored coordinate within t of the query's q can have to the node's k.
    struct Possible
    {
        bool less, equalOrGreater;
    };
    // An equal stored coordinate lies within t of q, and it goes to the less side when below k -
    // t. With t = 1, k = 10 and q = 9.5, a stored 8.6 went there but 9.2 did not, so both sides
    // are open.
    const auto possible = [t](double q, double k) {
        // The q == k test covers equal infinities, whose difference is NaN.
        const bool equal = q == k || std::abs(q - k) <= 2.0 * t;
        return Possible{q < k, equal || q > k};
    };
    const auto near = [t](double q, double k) { return !(q < k - t) && !(q > k + t); };
    std::vector<std::pair<const GBoxMatchTreeNode2d*, int>> stack;
    if (m_root)
        stack.emplace_back(m_root, 0);
    while (!stack.empty()) {
        const auto [n, level] = stack.back();
        stack.pop_back();
        const Box2d& b = n->m_box;
        if (near(query.minx, b.minx) && near(query.miny, b.miny) && near(query.maxx, b.maxx) &&
            near(query.maxy, b.maxy))
            out.push_back(n->m_item);
        const Possible px = level == 0 ? possible(query.minx, b.minx) : possible(query.maxx, b.maxx);
        const Possible py = level == 0 ? possible(query.miny, b.miny) : possible(query.maxy, b.maxy);
        const bool take[4] = {px.equalOrGreater && py.equalOrGreater, px.less && py.equalOrGreater,
                              px.less && py.less, px.equalOrGreater && py.less};
        // Pushed in reverse so that D1 is walked first.
        for (int c = 3; c >= 0; --c)
            if (take[c] && n->m_children[c])
                stack.emplace_back(n->m_children[c], level ^ 1);
    }
}

void GBoxMatchTree2d::clear()
{
    if (!m_root)
        return;
    // Only nodes are freed; the items stay with the caller.
    GBoxMatchTreeNode2d::deleteChildren(m_root);
    delete m_root;
    m_root = nullptr;
}
