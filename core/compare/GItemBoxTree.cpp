/*
 * Finds the lowest id whose box meets a query box, using a binary tree that halves the entries by
 * their box centres. Nodes refer to ranges of one shared order array, which stays fixed after
 * construction, as do the node boxes. Removal clears a flag and updates the lowest held ids on the
 * way up to the root. A search skips a subtree when its lowest id cannot beat the best found so
 * far or its box misses the query.
 */
#include "compare/GItemBoxTree.h"

#include <algorithm>

using HarlDiffer::Box2d;

namespace {
// Larger ranges are split: 20 entries give 10 and 10, then four leaves of 5.
constexpr int kLeafSize = 8;
} // namespace

// Ids with a null box keep leaf -1 and a cleared held flag, so remove returns before it could use
// that -1 as an index.
GItemBoxTree::GItemBoxTree(const std::vector<Box2d>& boxes)
    : m_boxes(boxes), m_leafOf(boxes.size(), -1), m_held(boxes.size(), 0)
{
    m_order.reserve(boxes.size());
    for (size_t id = 0; id < boxes.size(); ++id) {
        if (!boxes[id].IsNull()) {
            m_order.push_back(static_cast<int>(id));
            m_held[id] = 1;
        }
    }
    // Only a first guess at the capacity; the vector may still grow during the build.
    m_nodes.reserve(2 * (m_order.size() / kLeafSize + 1));
    if (!m_order.empty())
        build(0, static_cast<int>(m_order.size()), -1);
}

int GItemBoxTree::build(int begin, int end, int parent)
{
    const int index = static_cast<int>(m_nodes.size());
    // The slot is taken before the children are built, which puts the root at index 0, where
    // firstMeeting starts.
    m_nodes.emplace_back();
    Box2d box;
    Box2d centres;
    int lowest = kNone;
    for (int k = begin; k < end; ++k) {
        const Box2d& b = m_boxes[static_cast<size_t>(m_order[static_cast<size_t>(k)])];
        box.MergeBox(b);
        centres.MergeBox(Box2d(b.centerPt(), b.centerPt()));
        lowest = std::min(lowest, m_order[static_cast<size_t>(k)]);
    }
    int left = -1;
    int right = -1;
    if (end - begin > kLeafSize) {
        // Halves by the middle of the centres along the longer side.
        const bool alongX = centres.width() >= centres.height();
        // Splitting by count leaves both halves non-empty even when all centres coincide, so the
        // recursion ends; 9 entries give 4 and 5.
        const int middle = begin + (end - begin) / 2;
        std::nth_element(m_order.begin() + begin, m_order.begin() + middle, m_order.begin() + end,
                         [this, alongX](int a, int b) {
                             const HarlDiffer::Point2d ca = m_boxes[static_cast<size_t>(a)].centerPt();
                             const HarlDiffer::Point2d cb = m_boxes[static_cast<size_t>(b)].centerPt();
                             return alongX ? ca.x < cb.x : ca.y < cb.y;
                         });
        left = build(begin, middle, index);
        right = build(middle, end, index);
    } else {
        // These entries keep their places from here on, because later partitioning works only
        // inside other ranges.
        for (int k = begin; k < end; ++k)
            m_leafOf[static_cast<size_t>(m_order[static_cast<size_t>(k)])] = index;
    }
    // The reference is taken only now, because building the children can reallocate m_nodes; the
    // index stays valid throughout.
    Node& node = m_nodes[static_cast<size_t>(index)];
    node.box = box;
    node.begin = begin;
    node.end = end;
    node.left = left;
    node.right = right;
    node.parent = parent;
    node.lowest = lowest;
    return index;
}

int GItemBoxTree::lowestOfLeaf(const Node& leaf) const
{
    int lowest = kNone;
    for (int k = leaf.begin; k < leaf.end; ++k) {
        const int id = m_order[static_cast<size_t>(k)];
        if (m_held[static_cast<size_t>(id)])
            lowest = std::min(lowest, id);
    }
    return lowest;
}

void GItemBoxTree::remove(int id)
{
    // An id out of range, already removed or with a null box changes nothing.
    if (id < 0 || static_cast<size_t>(id) >= m_held.size() || !m_held[static_cast<size_t>(id)])
        return;
    m_held[static_cast<size_t>(id)] = 0;
    int node = m_leafOf[static_cast<size_t>(id)];
    m_nodes[static_cast<size_t>(node)].lowest = lowestOfLeaf(m_nodes[static_cast<size_t>(node)]);
    for (node = m_nodes[static_cast<size_t>(node)].parent; node >= 0;
         node = m_nodes[static_cast<size_t>(node)].parent) {
        Node& n = m_nodes[static_cast<size_t>(node)];
        const int lowest = std::min(m_nodes[static_cast<size_t>(n.left)].lowest,
                                    m_nodes[static_cast<size_t>(n.right)].lowest);
        // Ancestors depend on this node only through its lowest id, so an unchanged value ends the
        // climb. If a leaf's lowest goes from 3 to 7 beside a sibling with 2, the parent keeps 2.
        if (lowest == n.lowest)
            break;
        n.lowest = lowest;
    }
}

int GItemBoxTree::firstMeeting(const Box2d& box, double t)
{
    // kNone acts as infinity: every real id is below it, while a node with nothing held fails the
    // first test in search.
    int best = kNone;
    if (!m_nodes.empty() && !box.IsNull())
        search(0, box, t, best);
    return best == kNone ? -1 : best;
}

void GItemBoxTree::search(int index, const Box2d& box, double t, int& best)
{
    const Node& node = m_nodes[static_cast<size_t>(index)];
    // A box held below meets the query box only if the node's box does: the test only grows with the box.
    if (node.lowest >= best || !node.box.IsIntersectant(box, t))
        return;
    if (node.left < 0) {
        for (int k = node.begin; k < node.end; ++k) {
            const int id = m_order[static_cast<size_t>(k)];
            // Ids within a leaf are in no particular order, so the scan goes on after a hit and
            // skips those that cannot improve it.
            if (id >= best || !m_held[static_cast<size_t>(id)])
                continue;
            ++m_boxTests;
            if (box.IsIntersectant(m_boxes[static_cast<size_t>(id)], t))
                best = id;
        }
        return;
    }
    // The side holding the lower position first: what it finds bounds the other side.
    const int first =
        m_nodes[static_cast<size_t>(node.left)].lowest <= m_nodes[static_cast<size_t>(node.right)].lowest
            ? node.left
            : node.right;
    // With lowest ids 4 on the left and 1 on the right, the right goes first. If it finds 1, the
    // left is skipped; if it finds only 6, the left is still searched, as 4 could win.
    search(first, box, t, best);
    search(first == node.left ? node.right : node.left, box, t, best);
}
