#include "RibbonQuickAccessButton.h"

#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonToolButton.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace HarloRibbon {

RibbonQuickAccessButton::RibbonQuickAccessButton(QWidget* parent) : QToolButton(parent) {}

bool RibbonQuickAccessButton::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QToolButton::event(event);
}

void RibbonQuickAccessButton::paintEvent(QPaintEvent* event)
{
    // The button's own style sheet stands between it and the kit's style: draw with the latter.
    RibbonStyle* kit = RibbonStyle::styleOf(this);
    if (!kit) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    kit->drawPrimitive(StyleElement::PE_RibbonQuickAccessButton, &option, &painter, this);
}

} // namespace HarloRibbon
