#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"

// One stored box of a GBoxMatchTree2d (plain structure, no virtual operations).
struct HARLLIB_EXPORT GBoxMatchTreeNode2d
{
    HarlDiffer::Box2d m_box;
    void* m_item = nullptr;
    // D1, D2, D3, D4 (see GBoxMatchTree2d for the band rule).
    GBoxMatchTreeNode2d* m_children[4] = {nullptr, nullptr, nullptr, nullptr};

    // Frees the node's four subtrees (not the node itself), without recursion.
    static void deleteChildren(GBoxMatchTreeNode2d* node);
};
