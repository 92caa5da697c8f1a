/*
 * Puts actions into a bar or one of its menus and takes them out again, resolving the same menu
 * path both ways.
 */
#include "VNLOptionBarOps.h"

#include "VNLMenuPath.h"

#include <QMenu>
#include <QWidget>

namespace VNLOptionBarOps {

void insertAction(QWidget* root, QAction* action, const QString& menuPath, const QString& beforeName,
                  QList<VNLOptionBarEntry*>& entries)
{
    if (!action || !root)
        return;
    QWidget* target = menuPath.isEmpty() ? root : findMenuByPath(menuPath, root, true);
    if (!target)
        return;
    // With a null anchor Qt appends the action at the end.
    target->insertAction(findActionByText(target, beforeName), action);
    // The entry is allocated here and stays with the caller's list.
    entries.append(new VNLOptionBarEntry{action, menuPath});
}

void removeFrom(QWidget* root, QAction* action, const QString& menuPath,
                const std::function<void(QAction*)>& removeFromRoot)
{
    if (!root || !action)
        return;
    if (menuPath.isEmpty())
        removeFromRoot(action);
    else if (QMenu* menu = findMenuByPath(menuPath, root, false))
        menu->removeAction(action);
}

} // namespace VNLOptionBarOps
