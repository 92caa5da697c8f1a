/*
 * Fills a frame's context menu with actions that a container finds by name. Additions let
 * findMenuByPath make the missing sub-menus, while removal only searches the existing ones. The
 * menu is a child of the frame widget and is held in a QPointer, so the edits do nothing once the
 * frame has deleted it.
 */
#include "VNLMenuBar.h"

#include "VNLActionContainer.h"
#include "VNLMenuPath.h"

#include <QMenu>

namespace {
// The QAction of a named entry of the container, or null.
QAction* containerAction(VNLActionContainer* container, const QString& name)
{
    const int index = container ? container->indexOf(name) : -1;
    return index < 0 ? nullptr : container->qAction(index);
}
} // namespace

VNLMenuBar::VNLMenuBar(VNLActionContainer* container, QWidget* parent)
    : m_container(container), m_menu(new QMenu(parent))
{
    // With this policy a right click on the menu is emitted as a signal, which the parent then
    // emits as its own. The position stays in the menu's coordinates.
    m_menu->setContextMenuPolicy(Qt::CustomContextMenu);
    if (parent)
        QObject::connect(m_menu.data(), &QWidget::customContextMenuRequested, parent,
                         &QWidget::customContextMenuRequested);
}

VNLMenuBar::~VNLMenuBar()
{
    // The QPointer is null if the parent has already deleted its child menu, so the menu is not
    // deleted twice.
    delete m_menu;
}

void VNLMenuBar::addAction(const QString& menuPath, const QString& actionName)
{
    addAction(menuPath, actionName, m_container);
}

void VNLMenuBar::addAction(const QString& menuPath, const QString& actionName, VNLActionContainer* container)
{
    QAction* action = containerAction(container, actionName);
    if (!action || !m_menu)
        return;
    // An empty path gives null, which here stands for the top level of the menu.
    QMenu* target = findMenuByPath(menuPath, m_menu, true);
    (target ? target : m_menu.data())->addAction(action);
    // On the frame too, so that the shortcut works while the frame has focus.
    if (QWidget* parent = m_menu->parentWidget())
        parent->addAction(action);
}

QAction* VNLMenuBar::addSeparator(const QString& menuPath)
{
    if (!m_menu)
        return nullptr;
    QMenu* target = findMenuByPath(menuPath, m_menu, true);
    return (target ? target : m_menu.data())->addSeparator();
}

void VNLMenuBar::removeAction(const QString& menuPath, const QString& actionName)
{
    QAction* action = containerAction(m_container, actionName);
    if (!action || !m_menu)
        return;
    // Null from the search can also mean a missing first segment, so the empty path is sorted out
    // beforehand.
    QMenu* target = menuPath.isEmpty() ? m_menu.data() : findMenuByPath(menuPath, m_menu, false);
    if (target)
        target->removeAction(action);
}

void VNLMenuBar::clear()
{
    // QMenu deletes the actions it owns if no other widget shows them, and only detaches the rest.
    // Actions also put on the parent widget stay there.
    if (m_menu)
        m_menu->clear();
}
