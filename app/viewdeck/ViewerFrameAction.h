#pragma once

#include "VNLAction.h"
#include "ViewDeckExport.h"

// A command of the viewer frame whose enabled state the frame's rules set (the action container gives the
// QAction what isEnabled answers at every refresh).
class VIEWDECK_EXPORT ViewerFrameAction : public VNLAction
{
    Q_OBJECT

public:
    ViewerFrameAction(const QString& name, const QString& caption, const QString& iconName);

    void setEnabled(bool enabled);
};
