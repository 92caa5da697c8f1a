#pragma once

#include "workspaces/HDBaseAction.h"

// Opens the login window on its login page.
class HARLLIB_EXPORT HDActionForAccount : public HDBaseAction
{
    Q_OBJECT

public:
    HDActionForAccount(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                       QWidget* parent);

    bool doAction() override;
    // Always enabled; refreshes the login icon.
    bool QueryEnable() override;
};
