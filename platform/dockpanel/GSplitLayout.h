#pragma once

#include "GLayoutNode.h"

#include <QList>
#include <QString>
#include <Qt>
#include <memory>
#include <vector>

// A split group: children side by side (horizontal) or stacked (vertical), each a node or an item key.
class HXDOCKPANEL_EXPORT GSplitLayout : public GLayoutNode
{
public:
    struct Child
    {
        std::unique_ptr<GLayoutNode> node; // null for an item key
        QString key;
    };

    GSplitLayout(Qt::Orientation orientation, GLayoutNode* parent);
    ~GSplitLayout() override;

    Qt::Orientation orientation() const { return m_orientation; }
    // Takes ownership of the node.
    void addNode(GLayoutNode* node);
    void addItem(const QString& key);
    const std::vector<Child>& children() const { return m_children; }
    int count() const { return int(m_children.size()); }
    QList<int> sizes() const { return m_sizes; }
    void setSizes(const QList<int>& sizes) { m_sizes = sizes; }

private:
    Qt::Orientation m_orientation;
    std::vector<Child> m_children;
    QList<int> m_sizes;
};
