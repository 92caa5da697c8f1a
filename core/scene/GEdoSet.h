#pragma once

#include "HarlLibExport.h"

#include <cstddef>
#include <vector>

class ICadEdo;

// The entities of a scene node: ordered by address, each once, held in one array (a tree set costs five
// times the memory, and every view keeps a node set of each drawing). Entities are appended as they come;
// the order and the uniqueness are restored the first time the set is read after that. Read and written on
// one thread at a time.
class HARLLIB_EXPORT GEdoSet
{
public:
    using const_iterator = std::vector<ICadEdo*>::const_iterator;

    // Appends an entity; one that is there already stays once.
    void insert(ICadEdo* edo);
    // Entities appended so far, a repeated one counted again until the set is read.
    size_t appended() const { return m_edos.size(); }

    size_t size() const;
    bool empty() const { return m_edos.empty(); }
    size_t count(ICadEdo* edo) const;
    const_iterator begin() const;
    const_iterator end() const;
    // The entities in address order.
    const std::vector<ICadEdo*>& items() const;

private:
    void settle() const;

    mutable std::vector<ICadEdo*> m_edos;
    mutable bool m_settled = true;
};
