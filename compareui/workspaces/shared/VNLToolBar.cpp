/*
 * Puts a container's actions, looked up by name, onto a QToolBar or into menus found by a path
 * below it. createFrameToolBar chooses between this plain bar and a VNLMainToolBar, depending on
 * whether the frame's service offers a builder. Page and group arguments are ignored, and calls
 * that concern only them do nothing or return false. The bar is held through a QPointer because
 * its parent widget may delete it first, so the methods that change it check it before use.
 */
#include "workspaces/shared/VNLToolBar.h"

#include "IVNLUIService.h"
#include "VNLActionContainer.h"
#include "VNLFrame.h"
#include "VNLMainToolBar.h"
#include "VNLMenuPath.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

VNLToolBar::VNLToolBar(VNLActionContainer* container, QWidget* parent)
    : m_container(container), m_toolBar(new QToolBar(parent))
{
}

VNLToolBar::~VNLToolBar()
{
    // Null when the parent widget has already deleted the bar, and deleting null does nothing.
    delete m_toolBar;
}

IVNLToolBar* VNLToolBar::createFrameToolBar(VNLFrame* frame)
{
    // A null frame, a frame without a container and a container of another type all end as null
    // here, and no bar is made.
    auto* container = frame ? dynamic_cast<VNLActionContainer*>(frame->getActionContainer()) : nullptr;
    if (!container)
        return nullptr;
    IVNLUIService* service = frame->getUIService();
    if (IVNLToolBarBuilder* builder = service ? service->getToolBarBuilder() : nullptr)
        return new VNLMainToolBar(container, builder);
    return new VNLToolBar(container, frame);
}

QAction* VNLToolBar::containerAction(const QString& name) const
{
    // A missing container is treated like an unknown name: both give a negative index and so a
    // null action.
    const int index = m_container ? m_container->indexOf(name) : -1;
    return index < 0 ? nullptr : m_container->qAction(index);
}

void VNLToolBar::updateActionWidgets() {}

int VNLToolBar::indexOfAction(const QString&, const QString& name)
{
    // An index into the container, not a position on the bar.
    return m_container ? m_container->indexOf(name) : -1;
}

void VNLToolBar::addPage(const QString&, const QString&) {}

void VNLToolBar::insertPage(const QString&, int) {}

bool VNLToolBar::removePage(const QString&)
{
    return false;
}

void VNLToolBar::addGroup(const QString&, const QString&, const QString&, const QIcon&, bool, bool) {}

void VNLToolBar::addGroup(const QString&, const QString&, const QString&, bool, bool) {}

void VNLToolBar::insertGroup(const QString&, const QString&, const QString&, const QIcon&, int, bool, bool) {}

void VNLToolBar::insertGroup(const QString&, const QString&, const QString&, int, bool, bool) {}

bool VNLToolBar::hasGroup(const QString&, const QString&)
{
    return false;
}

bool VNLToolBar::removeGroup(const QString&, const QString&)
{
    return false;
}

void VNLToolBar::addAction(const QString&, const QString&, const QString& actionName, const QString& menuPath,
                           int style, int popupMode, const QString& beforeName, bool)
{
    QAction* action = containerAction(actionName);
    if (!action || !m_toolBar)
        return;
    QWidget* target = m_toolBar;
    if (!menuPath.isEmpty())
        target = findMenuByPath(menuPath, m_toolBar, true);
    if (!target)
        return;
    // QWidget::insertAction appends when before is null, so an empty beforeName puts the action
    // last.
    QAction* before = beforeName.isEmpty() ? nullptr : findActionByText(target, beforeName);
    target->insertAction(before, action);
    if (target == m_toolBar) {
        // The bar makes its button while the action is inserted, so it can be asked for at once.
        // An action shown by a widget of another kind fails the cast and keeps its look; entries
        // in menus have no button to style.
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action))) {
            button->setToolButtonStyle(static_cast<Qt::ToolButtonStyle>(style));
            button->setPopupMode(static_cast<QToolButton::ToolButtonPopupMode>(popupMode));
        }
    }
}

void VNLToolBar::removeAction(const QString&, const QString&, const QString& actionName,
                              const QString& menuPath)
{
    QAction* action = containerAction(actionName);
    if (!action || !m_toolBar)
        return;
    QWidget* target = m_toolBar;
    if (!menuPath.isEmpty())
        target = findMenuByPath(menuPath, m_toolBar, false);
    // Only takes the action off the target. The action itself lives on and can be added again.
    if (target)
        target->removeAction(action);
}

void VNLToolBar::clear()
{
    if (m_toolBar)
        m_toolBar->clear();
}

QWidgetAction* VNLToolBar::addWidget(const QString&, const QString&, QWidget* widget)
{
    // QToolBar::addWidget wraps the widget in a QWidgetAction and takes ownership of it; the cast
    // gets back the type the interface asks for.
    return m_toolBar && widget ? qobject_cast<QWidgetAction*>(m_toolBar->addWidget(widget)) : nullptr;
}

void VNLToolBar::addAction2Widget(const QString&, const QString&, const QString&, const QString&, void*, int)
{
}

void VNLToolBar::addSeparator(const QString&, const QString&, const QString& menuPath, bool, bool)
{
    if (!m_toolBar)
        return;
    if (menuPath.isEmpty()) {
        m_toolBar->addSeparator();
    } else if (QMenu* menu = findMenuByPath(menuPath, m_toolBar, true)) {
        menu->addSeparator();
    }
}

void VNLToolBar::addMenuSeparator(const QString&, const QString&, const QString&) {}

IVNLDropDownMenu* VNLToolBar::addDropDownMenu(const QString&, const QString&, const QString&, int, int,
                                              const QString&, int, void*, bool, bool, const QString&, bool)
{
    // Callers have to be ready for null, as drop-down menus are not made here.
    return nullptr;
}

bool VNLToolBar::removeDropDownMenu(const QString&, const QString&, const QString&)
{
    return false;
}

bool VNLToolBar::addMenuAction(const QString&, const QString&, const QString&, const QString&, int)
{
    return false;
}

bool VNLToolBar::insertMenuAction(const QString&, const QString&, const QString&, int)
{
    return false;
}

bool VNLToolBar::removeMenuAction(const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

void VNLToolBar::movePage(const QString&, const QString&) {}

void VNLToolBar::moveGroup(const QString&, const QString&, const QString&) {}

void VNLToolBar::apply() {}
