#pragma once

#include "GLayoutNode.h"

#include <memory>

// The central area of a dock layout; holds one node.
class HXDOCKPANEL_EXPORT GAreaLayout : public GLayoutNode
{
public:
    explicit GAreaLayout(GLayoutNode* parent = nullptr) : GLayoutNode(parent) {}
    // Takes ownership.
    void setChild(GLayoutNode* node)
    {
        m_child.reset(node);
        if (node)
            node->setParentNode(this);
    }
    GLayoutNode* child() const { return m_child.get(); }

private:
    std::unique_ptr<GLayoutNode> m_child;
};
