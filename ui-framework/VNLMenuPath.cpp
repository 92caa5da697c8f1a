/*
 * Walks a menu path one segment at a time, starting from the root widget's actions and going on
 * with the actions of each menu it enters. A segment can meet an action with a menu, an action
 * without one, or nothing, and the create flag decides whether the last two are filled in. New
 * menus are children of root or of the menu above them, so they are deleted with it.
 */
#include "VNLMenuPath.h"

#include "VNLFrameworkConsts.h"
#include "VNLStrings.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

QAction* findSegment(const QList<QAction*>& actions, const QString& segment)
{
    // List order decides between duplicates: an earlier action that matches by text wins over a
    // later one that matches by object name.
    for (QAction* action : actions)
        if (sameStr(action->objectName(), segment) || sameStr(action->text(), segment))
            return action;
    return nullptr;
}

// A menu made below root forwards its context-menu requests to root.
QMenu* newRootMenu(QWidget* root, const QString& title)
{
    auto* menu = new QMenu(title, root);
    menu->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(menu, &QWidget::customContextMenuRequested, root, &QWidget::customContextMenuRequested);
    return menu;
}

} // namespace

QMenu* findMenuByPath(const QString& path, QWidget* root, bool create)
{
    if (path.isEmpty() || !root)
        return nullptr;
    const QStringList segments = split(path, g_sUrlSeparator);
    QList<QAction*> actions = root->actions();
    QMenu* current = nullptr;
    for (int i = 0; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        QAction* found = findSegment(actions, segment);
        if (found && found->menu()) {
            current = found->menu();
        } else if (found) {
            // The action exists but is a plain command. With create it keeps its place and gains a
            // sub-menu; without, there is no menu to enter.
            if (!create)
                return nullptr;
            current = newRootMenu(root, QString());
            found->setMenu(current);
        } else if (create) {
            if (i == 0) {
                // root can be any QWidget, which has no addMenu, so the new menu's action is added
                // by hand.
                current = newRootMenu(root, segment);
                root->addAction(current->menuAction());
            } else {
                // current is set by now, because segment 0 has either entered a menu or returned.
                current = current->addMenu(segment);
            }
        } else if (i == 0) {
            // For "A|B|C" without create, a missing A ends the search here, while a missing B
            // leaves it in A, where C is looked for next.
            return nullptr;
        }
        // A missing later segment without create is skipped: the search goes on in the current menu.
        actions = current->actions();
    }
    return current;
}

// Searches the widget's own actions and not their sub-menus. The whole text counts, mnemonic mark
// included, so "open" matches "Open" but not "&Open".
QAction* findActionByText(QWidget* widget, const QString& text)
{
    if (!widget)
        return nullptr;
    for (QAction* action : widget->actions())
        if (action->text().compare(text, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}
