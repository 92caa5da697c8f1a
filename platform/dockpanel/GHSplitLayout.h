/*
 * Provides a split group whose children sit side by side.
 */
#pragma once

#include "GSplitLayout.h"

class HXDOCKPANEL_EXPORT GHSplitLayout : public GSplitLayout
{
public:
    explicit GHSplitLayout(GLayoutNode* parent = nullptr) : GSplitLayout(Qt::Horizontal, parent) {}
};
