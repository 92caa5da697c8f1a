#pragma once

#include "HarlLibExport.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"

// The panel "Compare Parameters" of the CAD-database comparison: the drawing comparison's panel without
// its scale row. The scale box stays, hidden: a scale that arrives with logged options is kept and
// written back with the rest.
class HARLLIB_EXPORT TCADCompareParameterWidget : public HDCompareParameterWidget
{
    Q_OBJECT
public:
    explicit TCADCompareParameterWidget(QWidget* parent = nullptr);
    ~TCADCompareParameterWidget() override;
};
