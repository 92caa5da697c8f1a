#pragma once

#include "actions/HDBaseAction.h"

// Opens the login window on its login page.
class CONTRAVAUICOMMON_EXPORT HDActionForAccount : public HDBaseAction
{
    Q_OBJECT

public:
    HDActionForAccount(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                       QWidget* parent);

    bool doAction() override;
    // Always enabled; refreshes the login icon.
    bool QueryEnable() override;
};
