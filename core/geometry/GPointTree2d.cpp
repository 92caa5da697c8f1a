#include "geometry/GPointTree2d.h"

#include <utility>

namespace HarlDiffer {

namespace {

// 0: q lies below the node's coordinate by more than w, 1: above, 2: within the band.
int compareNode(const GPointTreeNode2d* node, double q, double w)
{
    const double c = node->axis == 0 ? node->x : node->y;
    if (c - w > q)
        return 0;
    if (c + w < q)
        return 1;
    return 2;
}

} // namespace

GPointTree2d::GPointTree2d(double tol) : tolerance(tol) {}

GPointTree2d::~GPointTree2d()
{
    clear();
}

void GPointTree2d::insert(GPointTreeNode2d* node)
{
    if (!node)
        return;
    if (!root) {
        node->axis = 0;
        root = node;
        return;
    }
    GPointTreeNode2d* cur = root;
    for (;;) {
        // The same node inserted twice is already owned here: deleting it would free a live node.
        if (cur == node)
            return;
        const double q = cur->axis == 0 ? node->x : node->y;
        switch (compareNode(cur, q, tolerance)) {
        case 0:
            if (!cur->low) {
                node->axis = 1 - cur->axis;
                cur->low = node;
                return;
            }
            cur = cur->low;
            break;
        case 1:
            if (!cur->high) {
                node->axis = 1 - cur->axis;
                cur->high = node;
                return;
            }
            cur = cur->high;
            break;
        default: {
            if (node->index == cur->index) {
                // Not inserted; the tree took ownership, so the node is freed here.
                delete node;
                return;
            }
            GPointTreeNode2d* tail = cur;
            while (tail->next) {
                if (tail->next == node)
                    return;
                tail = tail->next;
            }
            node->axis = cur->axis;
            tail->next = node;
            return;
        }
        }
    }
}

void GPointTree2d::build(const std::vector<CurveSegment>& segments)
{
    for (size_t i = 0; i < segments.size(); ++i)
        insert(new GPointTreeNode2d(segments[i].start.x, segments[i].start.y, static_cast<int>(i)));
}

std::vector<int> GPointTree2d::find(const Point2d& q) const
{
    std::vector<int> result;
    const double band = 2.01 * tolerance;
    // Explicit stack in place of recursion: a tree built from sorted points can be very deep.
    // Pushing high before low keeps the pre-order (the whole low subtree before high).
    std::vector<const GPointTreeNode2d*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        const GPointTreeNode2d* n = stack.back();
        stack.pop_back();
        switch (compareNode(n, n->axis == 0 ? q.x : q.y, band)) {
        case 0:
            if (n->low)
                stack.push_back(n->low);
            break;
        case 1:
            if (n->high)
                stack.push_back(n->high);
            break;
        default:
            for (const GPointTreeNode2d* c = n; c; c = c->next)
                result.push_back(c->index);
            if (n->high)
                stack.push_back(n->high);
            if (n->low)
                stack.push_back(n->low);
            break;
        }
    }
    return result;
}

void GPointTree2d::clear()
{
    std::vector<GPointTreeNode2d*> stack;
    if (root)
        stack.push_back(root);
    root = nullptr;
    while (!stack.empty()) {
        GPointTreeNode2d* n = stack.back();
        stack.pop_back();
        if (n->low)
            stack.push_back(n->low);
        if (n->high)
            stack.push_back(n->high);
        if (n->next)
            stack.push_back(n->next);
        delete n;
    }
}

} // namespace HarlDiffer
