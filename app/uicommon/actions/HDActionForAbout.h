#pragma once

#include "actions/HDBaseAction.h"

// Shows the about box over the main window.
class CONTRAVAUICOMMON_EXPORT HDActionForAbout : public HDBaseAction
{
    Q_OBJECT

public:
    HDActionForAbout(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                     QWidget* parent);

    bool doAction() override;
};
