/*
 * Declares the ribbon command that runs the feedback dialog, reporting success however the dialog
 * ends.
 */
#pragma once

#include "actions/HDBaseAction.h"

// Opens the feedback form.
class CONTRAVAUICOMMON_EXPORT HDActionForSupport : public HDBaseAction
{
    Q_OBJECT

public:
    HDActionForSupport(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                       QWidget* parent);

    bool doAction() override;
};
