#pragma once

#include "GLayoutOperation.h"

#include <QString>

class VNLDockItem;

// Takes an item out of the layout; emptied groups collapse.
class HXDOCKPANEL_EXPORT GRemoveItem : public GLayoutOperation
{
public:
    GRemoveItem(VNLDockItem* item, const QString& key) : m_item(item), m_key(key) {}
    VNLDockItem* item() const { return m_item; }
    QString key() const { return m_key; }

private:
    VNLDockItem* m_item;
    QString m_key;
};
