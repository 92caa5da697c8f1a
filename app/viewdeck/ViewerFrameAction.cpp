/*
 * Keeps the enabled flag in m_bEnabled and passes it at once to the QAction, if there is one.
 */
#include "ViewerFrameAction.h"

#include <QAction>

ViewerFrameAction::ViewerFrameAction(const QString& name, const QString& caption, const QString& iconName)
    : VNLAction(name, caption, iconName)
{
}

void ViewerFrameAction::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    if (QAction* action = qAction())
        action->setEnabled(enabled);
}
