#include "actions/HDActionForSupport.h"

#include "feedback/HDFeedbackDialog.h"

HDActionForSupport::HDActionForSupport(const QString& caption, const QString& iconFile,
                                       VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForSupport::doAction()
{
    HDFeedbackDialog dialog(dialogOwner());
    dialog.exec();
    return true;
}
