/*
 * Declares the holder of the quick access bar's actions, which follows the bar through a QPointer
 * and so does not own it.
 */
#pragma once

#include "VNLOptionBarEntry.h"

#include <QList>
#include <QPointer>

namespace HarloRibbon {
class RibbonQuickAccessBar;
}

// The actions the builder puts on the ribbon's quick access bar (page "QuickAccessBar").
class VNLQuickAccessOptionBar
{
public:
    explicit VNLQuickAccessOptionBar(HarloRibbon::RibbonQuickAccessBar* quickAccessBar);
    ~VNLQuickAccessOptionBar();

    void insertAction(QAction* action, const QString& menuPath, const QString& beforeName);
    void removeAction(QAction* action, const QString& menuPath);
    void clear();

private:
    void removeFrom(QAction* action, const QString& menuPath);

    QPointer<HarloRibbon::RibbonQuickAccessBar> m_quickAccessBar;
    // Owned here: removeAction and clear delete the entries, the destructor through clear.
    QList<VNLOptionBarEntry*> m_entries;
};
