#pragma once

#include "HarlLibExport.h"

namespace HarlDiffer {

// One point of a GPointTree2d; the tree owns its nodes once inserted.
class HARLLIB_EXPORT GPointTreeNode2d
{
public:
    double x = 0.0;
    double y = 0.0;
    // Points below this node's coordinate on its axis.
    GPointTreeNode2d* low = nullptr;
    // Points above it.
    GPointTreeNode2d* high = nullptr;
    // Further nodes whose coordinate on this axis equals this node's within the tolerance.
    GPointTreeNode2d* next = nullptr;
    // The caller's number for the point.
    int index = -1;
    // 0 splits on x, 1 on y.
    int axis = 0;

    GPointTreeNode2d() = default;
    GPointTreeNode2d(double px, double py, int idx = -1) : x(px), y(py), index(idx) {}
    GPointTreeNode2d(const GPointTreeNode2d&) = delete;
    GPointTreeNode2d& operator=(const GPointTreeNode2d&) = delete;
};

} // namespace HarlDiffer
