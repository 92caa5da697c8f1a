/*
 * Keeps entities in one array and puts off sorting and removing repeats until a read needs them.
 * Every reader here settles the array first, so a const call may reorder it, and iterators taken
 * before an insert must not be used after it.
 */
#include "scene/GEdoSet.h"

#include <algorithm>
#include <functional>

void GEdoSet::insert(ICadEdo* edo)
{
    if (!m_edos.empty()) {
        ICadEdo* last = m_edos.back();
        if (edo == last)
            return;
        // With 5 then 9 stored, inserting 7 clears the flag; input in rising order never needs a
        // sort.
        if (std::less<ICadEdo*>()(edo, last))
            m_settled = false;
    }
    m_edos.push_back(edo);
}

void GEdoSet::settle() const
{
    if (m_settled)
        return;
    std::sort(m_edos.begin(), m_edos.end(), std::less<ICadEdo*>());
    m_edos.erase(std::unique(m_edos.begin(), m_edos.end()), m_edos.end());
    m_settled = true;
}

size_t GEdoSet::size() const
{
    settle();
    return m_edos.size();
}

size_t GEdoSet::count(ICadEdo* edo) const
{
    settle();
    return std::binary_search(m_edos.begin(), m_edos.end(), edo, std::less<ICadEdo*>()) ? 1 : 0;
}

GEdoSet::const_iterator GEdoSet::begin() const
{
    settle();
    return m_edos.cbegin();
}

GEdoSet::const_iterator GEdoSet::end() const
{
    settle();
    return m_edos.cend();
}

const std::vector<ICadEdo*>& GEdoSet::items() const
{
    settle();
    return m_edos;
}
