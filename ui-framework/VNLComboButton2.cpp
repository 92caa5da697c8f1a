/*
 * Lets one ribbon button stand for the menu entry chosen last. The constructor adds a button with
 * a menu to the group; entries added as mapped are wired to a signal mapper under their text, and
 * the mapper's signal brings that text to doChangeName, which finds the entry and makes the button
 * follow it. Without a group neither menu nor button exists, and adding entries does nothing.
 */
#include "VNLComboButton2.h"

#include "RibbonGroup.h"

#include <QAction>
#include <QMenu>
#include <QSignalMapper>

using HarloRibbon::RibbonGroup;

VNLComboButton2::VNLComboButton2(RibbonGroup* group, int style)
    : QObject(nullptr), m_mapper(new QSignalMapper(this)), m_group(group)
{
    if (group) {
        m_menu = new QMenu(group);
        m_menu->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_menu, &QWidget::customContextMenuRequested, group, &QWidget::customContextMenuRequested);
        m_mainAction = group->addAction(QIcon(), QString(), static_cast<Qt::ToolButtonStyle>(style), m_menu,
                                        QToolButton::MenuButtonPopup);
    }
    connect(m_mapper, &QSignalMapper::mappedString, this, &VNLComboButton2::doChangeName);
}

VNLComboButton2::~VNLComboButton2()
{
    if (m_group && m_mainAction)
        m_group->removeAction(m_mainAction);
    // Both pointers are guarded: what Qt has already deleted along with the group reads as null,
    // and deleting null does nothing.
    delete m_mainAction.data();
    delete m_menu.data();
}

QAction* VNLComboButton2::addAction(const QIcon& icon, const QString& text, bool mapped)
{
    if (!m_menu)
        return nullptr;
    QAction* action = m_menu->addAction(icon, text);
    mapAction(action, text, mapped);
    return action;
}

void VNLComboButton2::addAction(QAction* action, const QIcon& icon, const QString& text, bool mapped)
{
    if (!action || !m_menu)
        return;
    m_menu->addAction(action);
    action->setIcon(icon);
    action->setText(text);
    mapAction(action, text, mapped);
}

void VNLComboButton2::mapAction(QAction* action, const QString& text, bool mapped)
{
    if (!mapped)
        return;
    m_actions.append(action);
    connect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
    m_mapper->setMapping(action, text);
    // The first mapped entry gives the button a face and a target before the user has chosen
    // anything.
    if (m_actions.size() == 1)
        follow(action);
}

void VNLComboButton2::follow(QAction* action)
{
    if (!m_mainAction)
        return;
    m_mainAction->setIconText(action->text());
    m_mainAction->setIcon(action->icon());
    // Without this, a press would trigger the entries followed earlier as well as the new one.
    disconnect(m_trigger);
    m_trigger = connect(m_mainAction, &QAction::triggered, action, &QAction::triggered);
}

RibbonGroup* VNLComboButton2::ribbonGroup() const
{
    return m_group.data();
}

void VNLComboButton2::doChangeName(QString strName)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i)->text() == strName) {
            m_currentIndex = i;
            follow(m_actions.at(i));
            return;
        }
    }
}
