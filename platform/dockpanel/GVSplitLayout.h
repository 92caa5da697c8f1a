/*
 * Provides a split group whose children are stacked vertically.
 */
#pragma once

#include "GSplitLayout.h"

class HXDOCKPANEL_EXPORT GVSplitLayout : public GSplitLayout
{
public:
    explicit GVSplitLayout(GLayoutNode* parent = nullptr) : GSplitLayout(Qt::Vertical, parent) {}
};
