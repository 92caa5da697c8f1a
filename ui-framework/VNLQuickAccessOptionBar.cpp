/*
 * Puts actions on the ribbon's quick access bar and takes them off again. VNLOptionBarOps works on
 * the bar and gets m_entries to keep its records in; removeAction and clear delete those records
 * once removeFrom has dealt with the bar.
 */
#include "VNLQuickAccessOptionBar.h"

#include "VNLOptionBarOps.h"

#include "RibbonQuickAccessBar.h"

VNLQuickAccessOptionBar::VNLQuickAccessOptionBar(HarloRibbon::RibbonQuickAccessBar* quickAccessBar)
    : m_quickAccessBar(quickAccessBar)
{
}

VNLQuickAccessOptionBar::~VNLQuickAccessOptionBar()
{
    clear();
}

void VNLQuickAccessOptionBar::insertAction(QAction* action, const QString& menuPath,
                                           const QString& beforeName)
{
    VNLOptionBarOps::insertAction(m_quickAccessBar, action, menuPath, beforeName, m_entries);
}

void VNLQuickAccessOptionBar::removeFrom(QAction* action, const QString& menuPath)
{
    HarloRibbon::RibbonQuickAccessBar* bar = m_quickAccessBar;
    VNLOptionBarOps::removeFrom(bar, action, menuPath, [bar](QAction* a) {
        bar->removeAction(a);
        bar->deleteAction(a);
    });
}

void VNLQuickAccessOptionBar::removeAction(QAction* action, const QString& menuPath)
{
    if (!action)
        return;
    for (int i = 0; i < m_entries.size();) {
        if (m_entries.at(i)->action != action) {
            ++i;
            continue;
        }
        removeFrom(action, menuPath);
        // The index stays put here: after takeAt(1) the former entry 2 is at 1 and is looked at
        // next.
        delete m_entries.takeAt(i);
    }
}

void VNLQuickAccessOptionBar::clear()
{
    // The records move out first, so m_entries is already empty while removeFrom runs.
    const QList<VNLOptionBarEntry*> entries = std::move(m_entries);
    m_entries.clear();
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (entries.at(i)->action)
            removeFrom(entries.at(i)->action, entries.at(i)->menuPath);
        delete entries.at(i);
    }
}
