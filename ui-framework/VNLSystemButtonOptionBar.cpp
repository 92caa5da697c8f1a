/*
 * Puts actions into the system button's backstage view or menu and takes them out again. Insertion
 * goes through VNLOptionBarOps, which is handed the entry list; removeAction and clear then walk
 * that list. The destination is looked up afresh at each step and not stored, so it may change or
 * vanish between calls.
 */
#include "VNLSystemButtonOptionBar.h"

#include "VNLOptionBarOps.h"

#include "RibbonBackstageView.h"
#include "RibbonSystemButton.h"

#include <QAction>
#include <QMenu>

VNLSystemButtonOptionBar::VNLSystemButtonOptionBar(HarloRibbon::RibbonSystemButton* systemButton)
    : m_systemButton(systemButton)
{
}

VNLSystemButtonOptionBar::~VNLSystemButtonOptionBar()
{
    clear();
}

QWidget* VNLSystemButtonOptionBar::target() const
{
    if (!m_systemButton)
        return nullptr;
    if (QWidget* backstage = m_systemButton->backstage())
        return backstage;
    QAction* action = m_systemButton->defaultAction();
    return action ? action->menu() : nullptr;
}

void VNLSystemButtonOptionBar::insertAction(QAction* action, const QString& menuPath,
                                            const QString& beforeName)
{
    VNLOptionBarOps::insertAction(target(), action, menuPath, beforeName, m_entries);
}

void VNLSystemButtonOptionBar::removeFrom(QWidget* root, QAction* action, const QString& menuPath)
{
    VNLOptionBarOps::removeFrom(root, action, menuPath, [root](QAction* a) { root->removeAction(a); });
}

void VNLSystemButtonOptionBar::removeAction(QAction* action, const QString& menuPath)
{
    if (!action)
        return;
    // Entries are matched by action alone, so an action with two entries loses both. The index
    // stays put after takeAt because the next entry moves into the freed place.
    for (int i = 0; i < m_entries.size();) {
        if (m_entries.at(i)->action != action) {
            ++i;
            continue;
        }
        QWidget* root = target();
        if (!root)
            return; // neither backstage nor menu: the walk stops
        removeFrom(root, action, menuPath);
        delete m_entries.takeAt(i);
    }
}

void VNLSystemButtonOptionBar::clear()
{
    // The member list is emptied first and the walk runs over the local one, last entry first.
    const QList<VNLOptionBarEntry*> entries = std::move(m_entries);
    m_entries.clear();
    for (int i = entries.size() - 1; i >= 0; --i) {
        QWidget* root = target();
        // Without a target the walk stops, but every entry is still freed.
        if (root && entries.at(i)->action)
            removeFrom(root, entries.at(i)->action, entries.at(i)->menuPath);
        delete entries.at(i);
    }
}
