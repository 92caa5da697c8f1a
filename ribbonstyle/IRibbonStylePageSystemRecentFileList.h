#pragma once

#include <QObject>

class QAction;

// What the ribbon style asks of a recent-file page of the system popup: the entry under the mouse,
// whose data (the file path) the style shows as the page's tooltip. Header only: the style finds it
// through qobject_cast on the name below, without linking the widget that implements it.
class IRibbonStylePageSystemRecentFileList
{
public:
    virtual ~IRibbonStylePageSystemRecentFileList() = default;
    virtual QAction* currentAction() const = 0;
};

Q_DECLARE_INTERFACE(IRibbonStylePageSystemRecentFileList, "IRibbonStylePageSystemRecentFileList")
