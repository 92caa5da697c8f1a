#pragma once

#include "actions/HDBaseAction.h"

// Opens "HELP.pdf" of the program folder with the desktop's handler for local files, or says why not.
class CONTRAVAUICOMMON_EXPORT HDActionForHelp : public HDBaseAction
{
    Q_OBJECT

public:
    HDActionForHelp(const QString& caption, const QString& iconFile, VNLActionContainer* container,
                    QWidget* parent);

    bool doAction() override;
};
