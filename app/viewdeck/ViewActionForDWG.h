#pragma once

#include "ViewDeckExport.h"
#include "actions/HDBaseAction.h"

class ViewerModuleGroupFrame;

// A view command shown only while a drawing (DWG or DXF)'s tab is current.
class VIEWDECK_EXPORT ViewActionForDWG : public HDBaseAction
{
    Q_OBJECT

public:
    ViewActionForDWG(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                     QWidget* parent);

    bool QueryEnable() override;
    bool QueryVisible() override;

protected:
    // The parent when it is a viewer frame, else null.
    ViewerModuleGroupFrame* m_frame = nullptr;
};
