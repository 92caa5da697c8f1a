#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"
#include "geometry/GBoxMatchTreeNode2d.h"

#include <vector>

// Finds stored boxes equal to a query box within a tolerance band, following a
// single path from the root: levels alternate between the minimum corner (even)
// and the maximum corner (odd). No removal, no rebuild.
//
// Known miss, kept on purpose (callers rely on the tree's shape and the order
// of its results): a lookup never branches, so a stored box that equals the
// query within the tolerance is not found when an ancestor's band sent the two
// down different children, e.g. stored x just below k - t and query x just
// above it. The comparer's tolerance is tiny, so this stays rare.
//
// findEqual may run on several threads at once once the tree is filled;
// insert and clear need exclusive access.
class HARLLIB_EXPORT GBoxMatchTree2d
{
public:
    // The comparer uses the core epsilon as the band's half width.
    explicit GBoxMatchTree2d(double tolerance = HarlDiffer::kEpsilon);
    ~GBoxMatchTree2d();

    GBoxMatchTree2d(const GBoxMatchTree2d&) = delete;
    GBoxMatchTree2d& operator=(const GBoxMatchTree2d&) = delete;

    // Any box is accepted, an empty one too.
    void insert(const HarlDiffer::Box2d& box, void* item);
    // The same tree as inserting every (box, item) in order, built on up to threads threads: the
    // boxes that share a path through the top levels form a subtree of their own, filled in
    // their order.
    void insertMany(const std::vector<HarlDiffer::Box2d>& boxes, const std::vector<void*>& items,
                    int threads);
    // Appends the items met on the query's path whose both corners equal the
    // query's within the tolerance, root first.
    void findEqual(const HarlDiffer::Box2d& query, std::vector<void*>& out) const;
    // The lookup that cannot miss: follows every child in which a box equal to the query within
    // the tolerance can have been put, so it appends every such item (depth first, children
    // D1 to D4). Costs more than findEqual only near the bands' edges.
    void findAllEqual(const HarlDiffer::Box2d& query, std::vector<void*>& out) const;
    void clear();

    double tolerance() const { return m_tolerance; }
    bool isEmpty() const { return m_root == nullptr; }

    // The child (0 to 3 for D1 to D4) in which a box, or a query's path, goes at a node holding
    // nodeBox at level: the one rule of insert and findEqual, for those who follow the tree
    // without building it.
    static int childFor(const HarlDiffer::Box2d& box, const HarlDiffer::Box2d& nodeBox, int level,
                        double tolerance);

private:
    // Inserts below slot, whose node (if any) sits at level.
    void insertAt(GBoxMatchTreeNode2d** slot, int level, const HarlDiffer::Box2d& box, void* item) const;
    int childOf(const HarlDiffer::Box2d& box, const GBoxMatchTreeNode2d* node, int level) const;

    GBoxMatchTreeNode2d* m_root = nullptr;
    double m_tolerance;
};
