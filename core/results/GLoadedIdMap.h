#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The objects read under each id while loading. A file we wrote numbers its objects densely from 100
// on, so a table indexed by id holds them without a node per entry; an id far beyond what was read so
// far (a foreign or damaged file may name any) goes to a hash map instead, so that no id can make the
// table large. A later entry under the same id replaces the earlier one.
template <typename T> class GLoadedIdMap
{
public:
    void enter(int id, T* object)
    {
        const int64_t slot = int64_t(id) - kFirstId;
        if (slot >= 0 && slot < int64_t(m_table.size())) {
            m_table[size_t(slot)] = object;
            return;
        }
        if (slot >= 0 && slot < 2 * int64_t(m_entered) + kSlack) {
            m_table.resize(std::max(size_t(slot) + 1, m_table.size() * 2), nullptr);
            m_table[size_t(slot)] = object;
            ++m_entered;
            return;
        }
        m_others[id] = object;
        ++m_entered;
    }

    // Room in the table for the ids of a file that names about `objects` objects (ids are dense from 100 on
    // in a file we wrote); the caller has the objects in memory, so the table stays in proportion to them.
    // No room is made beyond `largestId`, the largest id to come when the caller knows it.
    void reserve(size_t objects, int64_t largestId = INT64_MAX)
    {
        size_t wanted = 2 * objects + size_t(kSlack);
        if (largestId >= kFirstId && largestId - kFirstId + 1 < int64_t(wanted))
            wanted = size_t(largestId - kFirstId + 1);
        if (m_table.size() < wanted)
            m_table.resize(wanted, nullptr);
    }

    T* find(int id) const
    {
        const int64_t slot = int64_t(id) - kFirstId;
        if (slot >= 0 && slot < int64_t(m_table.size()) && m_table[size_t(slot)])
            return m_table[size_t(slot)];
        const auto it = m_others.find(id);
        return it == m_others.end() ? nullptr : it->second;
    }

private:
    static constexpr int64_t kFirstId = 100;
    static constexpr int64_t kSlack = 4096;

    std::vector<T*> m_table;
    std::unordered_map<int, T*> m_others;
    size_t m_entered = 0;
};
