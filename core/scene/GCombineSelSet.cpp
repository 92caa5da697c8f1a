/*
 * Keeps a map from running key to entity and a hash from entity back to key, so duplicates and
 * removals need no search through the map.
 */
#include "scene/GCombineSelSet.h"

GCombineSelSet::GCombineSelSet() = default;

GCombineSelSet::~GCombineSelSet() = default;

void GCombineSelSet::add(ICadEdo* edo)
{
    if (!edo || m_keys.contains(edo))
        return;
    m_keys.insert(edo, m_nextKey);
    m_items.insert(m_nextKey++, edo);
}

void GCombineSelSet::remove(ICadEdo* edo)
{
    const auto it = m_keys.find(edo);
    if (it == m_keys.end())
        return;
    // The freed key is not given out again before clear.
    m_items.remove(it.value());
    m_keys.erase(it);
}

void GCombineSelSet::clear()
{
    m_items.clear();
    m_keys.clear();
    m_nextKey = 0;
}
