/*
 * Collects the children of a split in the order they are added.
 */
#include "GSplitLayout.h"

GSplitLayout::GSplitLayout(Qt::Orientation orientation, GLayoutNode* parent)
    : GLayoutNode(parent), m_orientation(orientation)
{
}

GSplitLayout::~GSplitLayout() = default;

void GSplitLayout::addNode(GLayoutNode* node)
{
    // A child without a node is read as an item key, so null is dropped here.
    if (!node)
        return;
    node->setParentNode(this);
    Child c;
    c.node.reset(node);
    m_children.push_back(std::move(c));
}

void GSplitLayout::addItem(const QString& key)
{
    Child c;
    c.key = key;
    m_children.push_back(std::move(c));
}
