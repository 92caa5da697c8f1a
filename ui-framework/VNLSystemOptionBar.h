#pragma once

#include "VNLOptionBarEntry.h"

#include <QList>

class QAction;
namespace HarloRibbon {
class RibbonBar;
}

// The actions the builder puts at the right-hand end of the ribbon's tab row and in the drop-down menus
// there (page "Options"); it remembers each so that it can take exactly those away again.
class VNLSystemOptionBar
{
public:
    explicit VNLSystemOptionBar(HarloRibbon::RibbonBar* ribbonBar);
    virtual ~VNLSystemOptionBar();

    // style is a Qt::ToolButtonStyle; beforeName is the text of the action to insert before (in menus).
    void insertAction(QAction* action, const QString& menuPath, int style, const QString& beforeName);
    virtual QAction* addSeparator(const QString& menuPath);
    void removeAction(QAction* action, const QString& menuPath);
    void clear();

private:
    void removeFrom(QAction* action, const QString& menuPath, bool create);

    HarloRibbon::RibbonBar* m_ribbonBar = nullptr;
    QList<VNLOptionBarEntry*> m_entries;
};
