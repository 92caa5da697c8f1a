/*
 * Turns actions added to a status bar into controls on it. addAction creates no control itself:
 * adding the action sends an ActionAdded event, and actionEvent builds the control, records it in
 * m_controls and places it. Actions added by plain QWidget calls therefore get the same treatment.
 */
#include "RibbonStatusBar.h"

#include <QAction>
#include <QActionEvent>
#include <QToolButton>

namespace HarloRibbon {

RibbonStatusBar::RibbonStatusBar(QWidget* parent) : QStatusBar(parent) {}

QAction* RibbonStatusBar::addAction(const QString& text)
{
    auto* action = new QAction(text, this);
    QWidget::addAction(action);
    return action;
}

QAction* RibbonStatusBar::addSeparator()
{
    return RibbonActionControls::addSeparatorAction(this);
}

QWidget* RibbonStatusBar::widgetByAction(QAction* action) const
{
    return m_controls.control(action);
}

void RibbonStatusBar::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget* control = m_controls.createStandard(action);
        if (!control) {
            auto* button = new QToolButton(this);
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly);
            control = button;
        }
        m_controls.insert(action, control);
        addPermanentWidget(control);
        // An action that was already hidden when added must not show its control.
        control->setVisible(action->isVisible());
        break;
    }
    case QEvent::ActionRemoved:
        // QStatusBar::removeWidget hides the control without deleting it, and the control can be
        // looked up only while m_controls still has the entry.
        if (QWidget* control = m_controls.control(action))
            removeWidget(control);
        m_controls.remove(action);
        break;
    case QEvent::ActionChanged:
        if (QWidget* control = m_controls.control(action))
            control->setVisible(action->isVisible());
        break;
    default:
        break;
    }
    QStatusBar::actionEvent(event);
}

} // namespace HarloRibbon
