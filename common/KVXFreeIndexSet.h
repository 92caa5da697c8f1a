#pragma once

#include <vector>

// Indexes 0 .. size-1, each free or taken; finds the first free index at or after a position in near-constant
// time (path halving), so scans can jump over long runs of taken indexes.
class KVXFreeIndexSet
{
public:
    void reset(int size);
    int size() const { return static_cast<int>(m_next.size()) - 1; }
    void take(int index);
    // The first free index >= from; size() when none.
    int firstFree(int from);

private:
    std::vector<int> m_next; // m_next[i] == i: free; the last entry is a sentinel
};
