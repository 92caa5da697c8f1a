#pragma once

#include "VNLFrameLayout.h"

#include <QList>

// Base of layouts that show all items of a frame at once in a box. Unless it makes the items itself on
// demand, the frame creates every item when it sets up and hands them over together.
class VNLBoxFrameLayout : public VNLFrameLayout
{
public:
    using VNLFrameLayout::VNLFrameLayout;

    virtual bool createsItemsOnDemand() = 0;
    virtual void setAllItems(const QList<QWidget*>& items) = 0;
};
