#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

// One stored box of a GBoxTree2d. The tree frees the children; the node's own
// destructor leaves them alone so that freeing never recurses.
class HARLLIB_EXPORT GBoxTreeNode2d
{
public:
    GBoxTreeNode2d(const HarlDiffer::Box2d& box, void* item);
    virtual ~GBoxTreeNode2d();

    GBoxTreeNode2d(const GBoxTreeNode2d&) = delete;
    GBoxTreeNode2d& operator=(const GBoxTreeNode2d&) = delete;

    HarlDiffer::Box2d m_box;
    void* m_item = nullptr;
    bool m_removed = false;
    // The node's number in its tree's search index (preorder, children C1 .. C4); its
    // subtree holds the numbers up to m_subtreeEnd. Set only while the tree keeps an index.
    int m_preorder = -1;
    // Component-wise bounds of the boxes in this subtree (the node's own
    // included, removed ones too): lets a search skip subtrees that cannot
    // match without changing the order of what it emits. An undefined (NaN)
    // coordinate below makes its bound undefined, which never prunes.
    double m_subMinX, m_subMinY, m_subMaxX, m_subMaxY;
    // C1, C2, C3, C4 (see GBoxTree2d for the quadrant rule).
    GBoxTreeNode2d* m_children[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_subtreeEnd = -1; // kept here, where it costs no space
};
