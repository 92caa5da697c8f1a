#pragma once

#include <QtPlugin>

class QAction;

// What the ribbon style asks of a recent-file list without linking the framework: the entry under the mouse
// or the keys, whose data (the file path) it shows as the list's tool tip. Found by name through
// qobject_cast / QObject::inherits("IRibbonStylePageSystemRecentFileList").
class IRibbonStylePageSystemRecentFileList
{
public:
    virtual ~IRibbonStylePageSystemRecentFileList() = default;
    virtual QAction* currentAction() const = 0;
};

Q_DECLARE_INTERFACE(IRibbonStylePageSystemRecentFileList, "IRibbonStylePageSystemRecentFileList")
