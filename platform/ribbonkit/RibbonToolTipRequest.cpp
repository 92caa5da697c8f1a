/*
 * Offers a widget's tooltip event to its RibbonStyle at the event's global position; on false the
 * event has not been accepted and the caller must handle it.
 */
#include "RibbonToolTipRequest.h"

#include "RibbonStyle.h"

#include <QHelpEvent>
#include <QWidget>

namespace HarloRibbon {

bool RibbonToolTipRequest::handle(QWidget* widget, QEvent* event)
{
    if (!widget || !event || event->type() != QEvent::ToolTip)
        return false;
    RibbonStyle* style = RibbonStyle::styleOf(widget);
    if (!style)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    if (!style->showToolTip(help->globalPos(), widget))
        return false;
    event->accept();
    return true;
}

} // namespace HarloRibbon
