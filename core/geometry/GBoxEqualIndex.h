#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The equal-box lookup of GBoxMatchTree2d without the walk down the tree: the boxes hashed by their
// corners (and a tag, the caller's kind) in cells far wider than the tolerance, so that a query
// probes the few cells its band reaches and tests the boxes there by the tree's own rule. Box i
// stands for the tree's i-th insert.
//
// The tree's findEqual only meets the equal boxes on the query's one path. The tree branches on
// nothing but "coordinate < stored coordinate - tolerance", so a query and an equal box that no
// stored box's band edge separates, in any of the four coordinates, turn the same way at every node:
// the path reaches the box. When that holds for every equal box, this index gives what the tree
// gives (its path order is insertion order, as a node is inserted after its ancestors) and the
// branching findAllEqual has nothing to add. Otherwise, or with NaN coordinates, it cannot tell, and
// the caller asks the tree.
//
// Filled once; lookups may then run on any number of threads at once. The band edges are gathered
// when a lookup first needs them: a query mostly equals its box exactly, and nothing separates
// equal coordinates.
class HARLLIB_EXPORT GBoxEqualIndex
{
public:
    explicit GBoxEqualIndex(double tolerance = HarlDiffer::kEpsilon);
    GBoxEqualIndex(const GBoxEqualIndex&) = delete;
    GBoxEqualIndex& operator=(const GBoxEqualIndex&) = delete;

    // Replaces the contents with boxes[i] tagged tags[i] (the shorter list decides the count).
    void fill(const std::vector<HarlDiffer::Box2d>& boxes, const std::vector<int>& tags);
    // Replaces the contents with n boxes: at(i, box, tag) gives box i and its tag, for distinct i
    // on the pool's threads at once when threads is more than 1.
    void fill(size_t n, const std::function<void(size_t, HarlDiffer::Box2d&, int&)>& at, int threads);
    void clear();

    // Fills out with the indices, ascending, of the stored boxes of the tag whose every coordinate
    // equals the query's within the tolerance, and returns true, when GBoxMatchTree2d::findEqual over
    // the same boxes inserted in the same order meets each of them on its path. Otherwise returns
    // false with out empty: only the tree can tell.
    bool findEqual(const HarlDiffer::Box2d& query, int tag, std::vector<std::uint32_t>& out) const;
    // What findEqual leaves to the tree, without the tree: one pass over the boxes in their order
    // that follows which of them the inserts put on the query's path. Fills out with the indices
    // of the tag that GBoxMatchTree2d::findEqual would give, in its order. Costs a pass over all
    // boxes, so it is for the few lookups findEqual cannot answer.
    void findOnPath(const HarlDiffer::Box2d& query, int tag, std::vector<std::uint32_t>& out) const;
    // Fills out with the indices, ascending, of every stored box of the tag equal to the query
    // within the tolerance, on any path, and returns true; false (out empty) when the cells cannot
    // hold them all (a NaN box or query, a band too wide for the cells).
    bool findAllNear(const HarlDiffer::Box2d& query, int tag, std::vector<std::uint32_t>& out) const;

    double tolerance() const { return m_tolerance; }
    size_t size() const { return m_entries.size(); }
    const HarlDiffer::Box2d& box(size_t i) const { return m_entries[i].box; }
    int tag(size_t i) const { return m_entries[i].tag; }
    // A lookup mostly waits for memory: its slot, then the first box of the slot's chain. A caller
    // that knows its coming queries asks for these ahead, the slot some lookups before the chain.
    void prefetchSlot(const HarlDiffer::Box2d& query, int tag) const;
    void prefetchChain(const HarlDiffer::Box2d& query, int tag) const;

private:
    // A box with what a lookup reads beside it, so that a chain step costs one cache line.
    struct Entry
    {
        HarlDiffer::Box2d box;
        int tag;
        std::int32_t next; // the previous box of the same hash slot; -1 ends the chain
    };
    // One coordinate's band edges, in buckets by a hash of their cells, each bucket sorted.
    struct Edges
    {
        std::vector<std::uint32_t> start; // bucket b holds values[start[b]] to values[start[b + 1]]
        std::vector<double> values;
    };

    bool near(const HarlDiffer::Box2d& query, const HarlDiffer::Box2d& stored) const;
    bool usable(const HarlDiffer::Box2d& query) const;
    // Whether a box with a NaN coordinate counts as equal to the query (the tree's rule says so).
    bool oddNear(const HarlDiffer::Box2d& query, int tag) const;
    // The near boxes of the tag in the cells the query's band reaches, ascending; false when the
    // band reaches too many cells.
    bool probe(const HarlDiffer::Box2d& query, int tag, std::vector<std::uint32_t>& out) const;
    // Whether a band edge of coordinate c lies between a and b: a query at one and a box at the
    // other would turn different ways at its node.
    bool separated(int c, double a, double b) const;
    // The four coordinates' edges, gathered in one pass over the boxes on first need.
    const std::array<Edges, 4>& edges() const;
    void fillEdges() const;
    void fillEdgesOf(int c) const;
    std::uint64_t slotOf(const HarlDiffer::Box2d& box, int tag) const;
    void link() const;

    double m_tolerance;
    // Cells per unit of length: the boxes' cells and the band edges' cells.
    double m_boxCells;
    double m_edgeCells;
    // An entry's next holds its slot (or -1 for a NaN box) until the chains are linked.
    mutable std::vector<Entry> m_entries;
    bool m_chainable = false;
    // Per hash slot, the last box put there (-1 for none), and the boxes with a NaN coordinate,
    // which the tree's rule takes as equal to anything: made on the first lookup, under
    // m_linkMutex.
    mutable std::vector<std::int32_t> m_heads;
    mutable std::vector<std::uint32_t> m_odd;
    mutable std::atomic<bool> m_linked{false};
    mutable std::mutex m_linkMutex;
    // Per coordinate (min x, min y, max x, max y) the stored coordinates less the tolerance: the
    // only values the tree's walk compares against. Filled on first need, under m_edgesMutex.
    mutable std::array<Edges, 4> m_edges;
    mutable std::atomic<bool> m_edgesFilled{false};
    mutable std::mutex m_edgesMutex;
};
