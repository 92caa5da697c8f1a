#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/GEdoPropertyPanel.h"

// The panel "Properties" of the raster compare frame. Pictures have no entities to list: the raster path
// only ever empties it.
class HARLLIB_EXPORT ImagePropertyWidget : public GEdoPropertyPanel
{
public:
    explicit ImagePropertyWidget(QWidget* parent = nullptr);
    ~ImagePropertyWidget() override;

    void clear();
};
