#include "RibbonStatusBar.h"

#include "RibbonGroupSeparator.h"

#include <QActionEvent>
#include <QToolButton>
#include <QWidgetAction>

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
    auto* action = new QAction(this);
    action->setSeparator(true);
    QWidget::addAction(action);
    return action;
}

QWidget* RibbonStatusBar::widgetByAction(QAction* action) const
{
    return action ? m_controls.value(action).data() : nullptr;
}

void RibbonStatusBar::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget* control = nullptr;
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
            control = widgetAction->requestWidget(this);
        } else if (action->isSeparator()) {
            control = new RibbonGroupSeparator(this);
            control->setFixedWidth(6);
        } else {
            auto* button = new QToolButton(this);
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly);
            control = button;
        }
        if (!control)
            break;
        m_controls.insert(action, control);
        addPermanentWidget(control);
        control->setVisible(action->isVisible());
        break;
    }
    case QEvent::ActionRemoved: {
        QPointer<QWidget> control = m_controls.take(action);
        if (!control)
            break;
        removeWidget(control);
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            widgetAction->releaseWidget(control);
        else
            delete control.data();
        break;
    }
    case QEvent::ActionChanged:
        if (QWidget* control = m_controls.value(action))
            control->setVisible(action->isVisible());
        break;
    default:
        break;
    }
    QStatusBar::actionEvent(event);
}

} // namespace HarloRibbon
