#pragma once

#include "VNLSplitter.h"

// A splitter whose panes the frame layouts fill in order; adding a widget that is already a pane moves
// it to the end.
class VNLWIDGET_EXPORT VNLNetScapeSplitter : public VNLSplitter
{
    Q_OBJECT
public:
    VNLNetScapeSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~VNLNetScapeSplitter() override;

    void setHandleWidth(int width);
    void addWidget(QWidget* widget);
    void setStretchFactor(int index, int stretch);
};
