#include "geometry/GBoxMatchTreeNode2d.h"

#include <vector>

void GBoxMatchTreeNode2d::deleteChildren(GBoxMatchTreeNode2d* node)
{
    if (!node)
        return;
    // The tree is never rebalanced and can be one long path: free with an
    // explicit stack instead of recursing.
    std::vector<GBoxMatchTreeNode2d*> stack;
    for (GBoxMatchTreeNode2d*& c : node->m_children) {
        if (c)
            stack.push_back(c);
        c = nullptr;
    }
    while (!stack.empty()) {
        GBoxMatchTreeNode2d* n = stack.back();
        stack.pop_back();
        for (GBoxMatchTreeNode2d* c : n->m_children) {
            if (c)
                stack.push_back(c);
        }
        delete n;
    }
}
