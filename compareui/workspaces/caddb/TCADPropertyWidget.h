#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/GEdoPropertyPanel.h"

// The panel "Properties" of the CAD-database compare frame: the geometry of the entity the difference list
// chose.
class HARLLIB_EXPORT TCADPropertyWidget : public GEdoPropertyPanel
{
public:
    explicit TCADPropertyWidget(QWidget* parent = nullptr);
    ~TCADPropertyWidget() override;
};
