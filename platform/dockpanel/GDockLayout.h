#pragma once

#include "GAreaLayout.h"

// Root of a layout tree: the whole dock area.
class HXDOCKPANEL_EXPORT GDockLayout : public GLayoutNode
{
public:
    GDockLayout() = default;
    // Takes ownership.
    void setArea(GAreaLayout* area)
    {
        m_area.reset(area);
        if (area)
            area->setParentNode(this);
    }
    GAreaLayout* area() const { return m_area.get(); }

private:
    std::unique_ptr<GAreaLayout> m_area;
};
