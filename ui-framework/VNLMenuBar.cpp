#include "VNLMenuBar.h"

#include "VNLActionContainer.h"
#include "VNLMenuPath.h"

#include <QMenu>

VNLMenuBar::VNLMenuBar(VNLActionContainer* container, QWidget* parent)
    : m_container(container), m_menu(new QMenu(parent))
{
    m_menu->setContextMenuPolicy(Qt::CustomContextMenu);
    if (parent)
        QObject::connect(m_menu.data(), &QWidget::customContextMenuRequested, parent,
                         &QWidget::customContextMenuRequested);
}

VNLMenuBar::~VNLMenuBar()
{
    delete m_menu;
}

void VNLMenuBar::addAction(const QString& menuPath, const QString& actionName)
{
    addAction(menuPath, actionName, m_container);
}

void VNLMenuBar::addAction(const QString& menuPath, const QString& actionName, VNLActionContainer* container)
{
    if (!container || !m_menu)
        return;
    const int index = container->indexOf(actionName);
    QAction* action = index < 0 ? nullptr : container->qAction(index);
    if (!action)
        return;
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
    if (!m_container || !m_menu)
        return;
    const int index = m_container->indexOf(actionName);
    QAction* action = index < 0 ? nullptr : m_container->qAction(index);
    if (!action)
        return;
    QMenu* target = menuPath.isEmpty() ? m_menu.data() : findMenuByPath(menuPath, m_menu, false);
    if (target)
        target->removeAction(action);
}

void VNLMenuBar::clear()
{
    if (m_menu)
        m_menu->clear();
}
