#pragma once

#include "VNLFrameLayout.h"

// Base of layouts that show a master item and its slave items together. A frame with such a layout
// keeps all its items and never switches a current item.
class VNLMasterSlaveFrameLayout : public VNLFrameLayout
{
public:
    using VNLFrameLayout::VNLFrameLayout;
};
