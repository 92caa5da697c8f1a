#pragma once

#include "VNLFrameLayout.h"

// The layout a frame gets when it asks for none: every widget in one vertical box, in the order given.
class VNLDefaultFrameLayout : public VNLFrameLayout
{
public:
    VNLDefaultFrameLayout(QWidget* frame, IVNLFrameNavigator* navigator);
    ~VNLDefaultFrameLayout() override;

    // Appends; widgets added before stay.
    void setWidgets(const QList<QWidget*>& widgets) override;
    void addWidget(QWidget* widget) override;
};
