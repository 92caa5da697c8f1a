/*
 * Keeps taken indexes as forward links, which each search shortens, so later scans skip whole
 * runs.
 */
#include "KVXFreeIndexSet.h"

#include <cstddef>
#include <numeric>

void KVXFreeIndexSet::reset(int size)
{
    m_next.assign(static_cast<std::size_t>(size < 0 ? 0 : size) + 1, 0);
    std::iota(m_next.begin(), m_next.end(), 0);
}

void KVXFreeIndexSet::take(int index)
{
    if (index >= 0 && index < size())
        m_next[index] = index + 1;
}

int KVXFreeIndexSet::firstFree(int from)
{
    if (from < 0)
        from = 0;
    if (from >= size())
        return size();
    int i = from;
    while (m_next[i] != i) {
        // With 2, 3 and 4 taken, a search from 2 relinks 2 to 4.
        m_next[i] = m_next[m_next[i]];
        i = m_next[i];
    }
    return i;
}
