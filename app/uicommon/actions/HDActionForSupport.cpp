#include "actions/HDActionForSupport.h"

#include "feedback/HDFeedbackDialog.h"

#include <QPointer>

HDActionForSupport::HDActionForSupport(const QString& caption, const QString& iconFile,
                                       VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForSupport::doAction()
{
    // On the heap: the window that owns the dialog may close while it runs, and take its child with it.
    QPointer<HDFeedbackDialog> dialog = new HDFeedbackDialog(dialogOwner());
    dialog->exec();
    delete dialog.data();
    return true;
}
