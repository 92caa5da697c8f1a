/*
 * Makes, remembers and gives up the control for each action of a host widget. The host calls
 * createStandard(), makes its own button when that returns null, and stores the result with
 * insert() until remove().
 */
#include "RibbonActionControls.h"

#include "RibbonGroupSeparator.h"

#include <QWidgetAction>

namespace HarloRibbon {

QAction* RibbonActionControls::addWidgetAction(QWidget* host, QWidget* widget)
{
    if (!widget)
        return nullptr;
    auto* action = new QWidgetAction(host);
    action->setDefaultWidget(widget);
    host->addAction(action);
    return action;
}

QAction* RibbonActionControls::addSeparatorAction(QWidget* host)
{
    auto* action = new QAction(host);
    action->setSeparator(true);
    host->addAction(action);
    return action;
}

QWidget* RibbonActionControls::createStandard(QAction* action) const
{
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
        QWidget* widget = widgetAction->requestWidget(m_host);
        return widget ? widget : new QWidget(m_host);
    }
    if (action->isSeparator())
        return new RibbonGroupSeparator(m_host);
    return nullptr;
}

void RibbonActionControls::remove(QAction* action)
{
    // Taken out of the table first, and held in a QPointer so that a widget deleted during release
    // reads as null below.
    QPointer<QWidget> widget = m_controls.take(action);
    if (!widget)
        return; // already gone with its action (a widget action deletes its widget first)
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
        widgetAction->releaseWidget(widget);
        // A default widget that was released no longer has the host as parent, so it survives for
        // its action.
        if (widget && widget->parentWidget() == m_host)
            delete widget.data(); // a placeholder of ours
        return;
    }
    delete widget.data();
}

} // namespace HarloRibbon
