/*
 * Carries the arguments of one insertion to VNLDockArea, which looks up the target by key and the
 * item by pointer.
 */
#pragma once

#include "GLayoutOperation.h"

#include <QString>

class VNLDockItem;

// Inserts an item next to a target: placement 0 left, 1 above, 2 right, 3 below.
class HXDOCKPANEL_EXPORT GInsertItem : public GLayoutOperation
{
public:
    enum Placement
    {
        Left = 0,
        Above = 1,
        Right = 2,
        Below = 3
    };
    GInsertItem(VNLDockItem* item, const QString& key, const QString& targetKey, int placement)
        : m_item(item), m_key(key), m_target(targetKey), m_placement(placement)
    {
    }
    VNLDockItem* item() const { return m_item; }
    QString key() const { return m_key; }
    QString targetKey() const { return m_target; }
    // Kept as a plain int; the area treats a value outside the enum like Right.
    int placement() const { return m_placement; }

private:
    // Not owned: deleting the operation leaves the item alone.
    VNLDockItem* m_item;
    QString m_key;
    QString m_target;
    int m_placement;
};
