#pragma once

#include "HarlLibExport.h"
#include "workspaces/shared/GEdoPropertyPanel.h"

// The panel "Properties" of the own-model compare frame: the geometry of the entity the workspace hands it.
class HARLLIB_EXPORT HDPropertyWidget : public GEdoPropertyPanel
{
public:
    explicit HDPropertyWidget(QWidget* parent = nullptr);
    ~HDPropertyWidget() override;
};
