#pragma once

#include "geometry/Box2d.h"

#include <cstddef>
#include <vector>

// The boxes of the difference items a region may still take over, by their positions in creation order, in
// a tree of nested boxes that knows the lowest position still held below each node. Finds the lowest
// position whose box meets a given box within a margin, as a scan in creation order would, without looking
// at the positions that come later or lie far away; positions taken out are never found again.
class GItemBoxTree
{
public:
    // boxes[id] for the ids 0 .. size - 1; a null box is never found.
    explicit GItemBoxTree(const std::vector<HarlDiffer::Box2d>& boxes);

    void remove(int id);
    // The lowest id still held whose box meets the box within t (Box2d::IsIntersectant); -1 when none.
    int firstMeeting(const HarlDiffer::Box2d& box, double t);
    // How many boxes of items were tested against a query box so far.
    size_t boxTests() const { return m_boxTests; }

private:
    struct Node
    {
        HarlDiffer::Box2d box;
        int begin = 0; // the node's entries in m_order
        int end = 0;
        int left = -1; // children; -1 for a leaf
        int right = -1;
        int parent = -1;
        int lowest = 0; // the lowest id held below the node; kNone when none
    };
    static constexpr int kNone = 0x7fffffff;

    int build(int begin, int end, int parent);
    void search(int node, const HarlDiffer::Box2d& box, double t, int& best);
    int lowestOfLeaf(const Node& leaf) const;

    std::vector<HarlDiffer::Box2d> m_boxes;
    std::vector<int> m_order;  // ids, grouped by leaf
    std::vector<int> m_leafOf; // the leaf node holding each id
    std::vector<char> m_held;
    std::vector<Node> m_nodes;
    size_t m_boxTests = 0;
};
