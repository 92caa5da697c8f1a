#pragma once

#include "hxDockPanelExport.h"

// A change to a live layout, passed to VNLDockArea::updateLayout, which owns and deletes it.
class HXDOCKPANEL_EXPORT GLayoutOperation
{
public:
    virtual ~GLayoutOperation() = default;
};
