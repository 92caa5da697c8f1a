#pragma once

#include "GInsertItem.h"

// Inserts an item into the target's tab group at an index (clamped to the group's end).
class HXDOCKPANEL_EXPORT GInsertTab : public GInsertItem
{
public:
    GInsertTab(VNLDockItem* item, const QString& key, const QString& targetKey, int placement, int index)
        : GInsertItem(item, key, targetKey, placement), m_index(index)
    {
    }
    int index() const { return m_index; }

private:
    int m_index;
};
