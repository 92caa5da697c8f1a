#pragma once

#include "hxDockPanelExport.h"

// A node of a layout tree handed to VNLDockArea::applyLayout; the area owns the tree once applied.
class HXDOCKPANEL_EXPORT GLayoutNode
{
public:
    explicit GLayoutNode(GLayoutNode* parent = nullptr) : m_parent(parent) {}
    virtual ~GLayoutNode() = default;
    GLayoutNode* parentNode() const { return m_parent; }
    void setParentNode(GLayoutNode* parent) { m_parent = parent; }

private:
    GLayoutNode* m_parent;
};
