/*
 * Places actions and separators straight on the ribbon bar when the menu path is empty, otherwise
 * in a menu found by that path. Each placement adds a heap-allocated entry with the action and its
 * path to m_entries. removeAction and clear use those entries to undo placements and then free
 * them. The destructor calls clear, so the ribbon bar must outlive this object.
 */
#include "VNLSystemOptionBar.h"

#include "VNLMenuPath.h"

#include "RibbonBar.h"

#include <QMenu>
#include <QtDebug>

VNLSystemOptionBar::VNLSystemOptionBar(HarloRibbon::RibbonBar* ribbonBar) : m_ribbonBar(ribbonBar) {}

VNLSystemOptionBar::~VNLSystemOptionBar()
{
    clear();
}

void VNLSystemOptionBar::insertAction(QAction* action, const QString& menuPath, int style,
                                      const QString& beforeName)
{
    if (!action || !m_ribbonBar)
        return;
    if (!menuPath.isEmpty()) {
        // Taken before the path lookup, which may create menus: a direct child of the bar that is
        // missing from this list must be new.
        const QList<QMenu*> barMenus =
            m_ribbonBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        QMenu* menu = findMenuByPath(menuPath, m_ribbonBar, true);
        if (menu && menu->parentWidget() == m_ribbonBar && !barMenus.contains(menu)) {
            // A menu just made straight on the bar becomes one of the bar's own drop-downs at the end of the
            // tab row. One that was there already is used as it is: replacing it would drop its entries.
            const QString title = menu->title();
            delete menu;
            menu = m_ribbonBar->addMenu(title);
            m_ribbonBar->addAction(menu->menuAction());
        }
        // Qt appends the action when the action to insert before is null.
        if (menu)
            menu->insertAction(findActionByText(menu, beforeName), action);
    } else {
        if (!beforeName.isEmpty())
            qWarning() << "RibbonBar的前插方法还未实现！";
        m_ribbonBar->addAction(action, Qt::ToolButtonStyle(style));
    }
    m_entries.append(new VNLOptionBarEntry{action, menuPath});
}

QAction* VNLSystemOptionBar::addSeparator(const QString& menuPath)
{
    if (!m_ribbonBar)
        return nullptr;
    QAction* separator = nullptr;
    if (!menuPath.isEmpty()) {
        // Unlike insertAction, a separator makes no menu: if the path is not found, null comes
        // back and nothing is recorded.
        QMenu* menu = findMenuByPath(menuPath, m_ribbonBar, false);
        if (!menu)
            return nullptr;
        separator = menu->addSeparator();
    } else {
        separator = m_ribbonBar->addSeparator();
    }
    m_entries.append(new VNLOptionBarEntry{separator, menuPath});
    return separator;
}

// Needs a non-null m_ribbonBar; both callers check it first.
void VNLSystemOptionBar::removeFrom(QAction* action, const QString& menuPath, bool create)
{
    if (menuPath.isEmpty()) {
        m_ribbonBar->removeAction(action);
    } else if (QMenu* menu = findMenuByPath(menuPath, m_ribbonBar, create)) {
        menu->removeAction(action);
    }
}

void VNLSystemOptionBar::removeAction(QAction* action, const QString& menuPath)
{
    if (!action || !m_ribbonBar)
        return;
    for (int i = 0; i < m_entries.size();) {
        if (m_entries.at(i)->action != action) {
            ++i;
            continue;
        }
        // The caller's menuPath, not the entry's, picks the place, so it must be the path used on
        // insertion.
        removeFrom(action, menuPath, false);
        delete m_entries.takeAt(i);
    }
}

void VNLSystemOptionBar::clear()
{
    const QList<VNLOptionBarEntry*> entries = std::move(m_entries);
    m_entries.clear();
    for (int i = entries.size() - 1; i >= 0; --i) {
        VNLOptionBarEntry* entry = entries.at(i);
        // An action deleted elsewhere has left every widget already.
        if (entry->action && m_ribbonBar)
            removeFrom(entry->action, entry->menuPath, true);
        delete entry;
    }
}
