#pragma once

#include "HarlLibExport.h"
#include "geometry/CurveSegment.h"
#include "geometry/GPointTreeNode2d.h"
#include "geometry/Point2d.h"

#include <vector>

namespace HarlDiffer {

// A small two-dimensional search tree over points that finds the segments starting near a point.
// Points that differ only within the tolerance on a node's axis are chained to that node.
class HARLLIB_EXPORT GPointTree2d
{
public:
    // The first node inserted; null for an empty tree.
    GPointTreeNode2d* root = nullptr;
    // Half-width of the equality band when inserting; queries use 2.01 times it.
    double tolerance = 0.0;

    explicit GPointTree2d(double tol);
    ~GPointTree2d();
    GPointTree2d(const GPointTree2d&) = delete;
    GPointTree2d& operator=(const GPointTree2d&) = delete;

    // Takes ownership of node. A node whose index equals that of the node it meets within the band
    // is not inserted and is deleted.
    void insert(GPointTreeNode2d* node);
    // One node per segment: its start point, index = its position.
    void build(const std::vector<CurveSegment>& segments);
    // Indexes of the candidate nodes near q (the caller tests each exactly).
    std::vector<int> find(const Point2d& q) const;
    // Deletes every node.
    void clear();
};

} // namespace HarlDiffer
