#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/GBoxTreeNode2d.h"

#include <atomic>
#include <mutex>
#include <vector>

// Spatial index of boxes with opaque items: a four-way tree whose levels
// alternate between the minimum corner (even levels) and the maximum corner
// (odd levels) of the stored boxes. Removal marks nodes; the tree rebuilds
// itself once marked nodes exceed a third of all nodes.
//
// The order of search results is part of the contract: the comparers take the
// first passing candidate. It is the order of the walk in search().
//
// Never rebalances on insertion, so sorted input can make a deep tree; every
// walk therefore uses an explicit stack and no call recurses.
//
// search() is const and may run on several threads at once; everything else
// needs exclusive access.
class HARLLIB_EXPORT GBoxTree2d
{
public:
    GBoxTree2d();
    virtual ~GBoxTree2d();

    GBoxTree2d(const GBoxTree2d&) = delete;
    GBoxTree2d& operator=(const GBoxTree2d&) = delete;

    // Places a node for (box, item) in the tree; the node list is left alone
    // (pair with addNode). Never rebuilds, so the returned node stays valid.
    GBoxTreeNode2d* insert(const HarlDiffer::Box2d& box, void* item);
    // Enters a node returned by insert into the node list.
    void addNode(GBoxTreeNode2d* node);
    // insert + addNode, ignoring a box whose minimum exceeds its maximum.
    void add(const HarlDiffer::Box2d& box, void* item);
    // insert for every (boxes[i], items[i]) in index order, with the very tree that
    // those calls make; returns the new nodes in the same order (pair them with
    // addNode). Much faster for large inputs: after the first few thousand boxes
    // each box descends only the cached top of the tree and a small subtree of its
    // own. `threads` > 1 builds those subtrees side by side. Both vectors must be
    // of equal size.
    std::vector<GBoxTreeNode2d*> insertMany(const std::vector<HarlDiffer::Box2d>& boxes,
                                            const std::vector<void*>& items, int threads = 1);
    // add for every (boxes[i], items[i]) in index order: the same tree and node list.
    void addMany(const std::vector<HarlDiffer::Box2d>& boxes, const std::vector<void*>& items,
                 int threads = 1);

    // Items whose boxes meet the query widened by the tolerance, in walk order;
    // an item with several matching nodes appears several times.
    std::vector<void*> search(const HarlDiffer::Box2d& query) const;
    // The same with a tolerance of the caller's: the margin within which boxes count as
    // meeting, in the tree's own units (a negative one counts as 0).
    std::vector<void*> search(const HarlDiffer::Box2d& query, double tolerance) const;

    void removeAt(int index);
    void removeItem(void* item);
    // Removes the first node of the item whose box equals `box` within the core epsilon.
    void remove(void* item, const HarlDiffer::Box2d& box);
    bool contains(void* item) const;
    // The stored boxes of the item's nodes, in list order (valid until the next change).
    std::vector<const HarlDiffer::Box2d*> findBoxes(void* item) const;

    void clear();
    // Rebuilds from the node list in list order; node pointers handed out earlier become void.
    void rebuild();
    // Rebuilds by median insertion, then sorts the node list by item.
    void rebuildBalanced();
    bool needsRebuild() const;

    int nodeCount() const { return m_nodeCount; }
    int removedCount() const { return m_removedCount; }
    bool isSortedList() const { return m_sortedList; }
    void setSortedList(bool sorted);
    double tolerance() const { return m_tolerance; }
    // Live nodes, ordered by item while the sorted-list flag is set.
    const std::vector<GBoxTreeNode2d*>& nodeList() const;
    // Builds the search index now rather than when walks turn out wasteful (see below);
    // it lasts until the tree's shape changes. Results never depend on it.
    void buildSearchIndex();
    bool hasSearchIndex() const { return searchIndex() != nullptr; }
    // Number of levels of the deepest path (0 for an empty tree); for diagnostics.
    int depth() const;
    // The root node (null in an empty tree); for diagnostics.
    const GBoxTreeNode2d* root() const { return m_root; }

private:
    // Nodes live in blocks owned by the tree: one allocation per node scatters a large
    // tree over the heap. Blocks never move, so node pointers stay valid until clear,
    // a rebuild or the destructor frees the whole set.
    struct NodeBlock
    {
        void* memory;
        size_t capacity; // nodes
        size_t used;     // nodes constructed
    };
    GBoxTreeNode2d* newNode(const HarlDiffer::Box2d& box, void* item);
    static void freeBlocks(std::vector<NodeBlock>& blocks);
    // Places an existing node below `start` (at `level`), as insert does from the root.
    static void placeBelow(GBoxTreeNode2d* start, int level, GBoxTreeNode2d* node);

    // Where the tree's own pruning fails (sorted input makes a tree that splits on one axis
    // only), a search walks far more nodes than it finds. Once such walks have wasted about
    // half a tree's worth of visits, the tree builds a flat index of its boxes beside it
    // (about 40 bytes a node); a search then asks the index which nodes may match and walks
    // only the paths to them, or none when the walk order is plain preorder, so that it
    // emits the same items in the same order. Any change of the tree's shape drops the index.
    class SearchIndex;
    const SearchIndex* searchIndex() const;
    void noteWaste(size_t visits, size_t found) const;
    void dropSearchIndex();

    int lowerBound(void* item) const;
    void mergePending() const;
    GBoxTreeNode2d* detachTree();

    GBoxTreeNode2d* m_root = nullptr;
    int m_nodeCount = 0;
    int m_removedCount = 0;
    bool m_sortedList = true;
    // Entering a node into the middle of the sorted list moves everything behind
    // it, which is quadratic for items that arrive in no particular order. A node
    // that does not belong at the end waits in m_pending (in arrival order) and
    // is merged in, to the same places, by the first operation that reads the list.
    mutable std::vector<GBoxTreeNode2d*> m_nodeList;
    mutable std::vector<GBoxTreeNode2d*> m_pending;
    mutable std::atomic<bool> m_hasPending{false};
    mutable std::mutex m_mergeLock; // const readers may merge on several threads at once
    double m_tolerance = 1.0;
    std::vector<NodeBlock> m_blocks;
    mutable std::atomic<SearchIndex*> m_searchIndex{nullptr};
    mutable std::atomic<long long> m_wastedVisits{0};
    mutable std::mutex m_indexLock;
};
