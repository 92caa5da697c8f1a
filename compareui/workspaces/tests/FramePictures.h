#pragma once

#include "IVNLActionContainer.h"
#include "IVNLFrame.h"
#include "VNLAction.h"

#include <QAction>
#include <QStringList>

// The frame's commands on show that have no picture: a picture name without a file gives an icon that
// draws nothing, and a plain tool bar then shows the command's text instead.
inline QStringList commandsWithoutPicture(IVNLFrame* frame)
{
    QStringList missing;
    IVNLActionContainer* container = frame ? frame->getActionContainer() : nullptr;
    for (int i = 0; container && i < container->count(); ++i) {
        auto* action = dynamic_cast<VNLAction*>(container->action(i));
        QAction* shown = action ? action->qAction() : nullptr;
        if (!shown || !shown->isVisible())
            continue;
        if (shown->icon().pixmap(32, 32).isNull())
            missing << action->getName();
    }
    return missing;
}
