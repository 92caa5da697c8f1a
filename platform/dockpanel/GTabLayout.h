#pragma once

#include "GLayoutNode.h"

#include <QString>
#include <QStringList>

// A tab group of items. currentIndex: the tab shown first; tabPosition: 0 tabs below, 1 tabs above.
class HXDOCKPANEL_EXPORT GTabLayout : public GLayoutNode
{
public:
    GTabLayout(int currentIndex, int tabPosition, GLayoutNode* parent = nullptr)
        : GLayoutNode(parent), m_current(currentIndex), m_position(tabPosition)
    {
    }
    void addItem(const QString& key) { m_keys << key; }
    QStringList keys() const { return m_keys; }
    int currentIndex() const { return m_current; }
    int tabPosition() const { return m_position; }

private:
    QStringList m_keys;
    int m_current;
    int m_position;
};
