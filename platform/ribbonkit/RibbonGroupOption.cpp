/*
 * Draws the small launcher button of a group in one of two ways. Under a ribbon style the whole
 * button is left to that style's own primitive; under another style it is a plain tool button with
 * the glyph drawn over it by hand. Tool tip requests are offered to the kit's handler before the
 * normal button handling.
 */
#include "RibbonGroupOption.h"

#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonToolButton.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace HarloRibbon {

RibbonGroupOption::RibbonGroupOption(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QSize RibbonGroupOption::sizeHint() const
{
    // Follows the font so the button grows with the caption text, but stays at least 12 pixels
    // square.
    const int side = qMax(12, fontMetrics().height());
    return QSize(side, side);
}

void RibbonGroupOption::paintEvent(QPaintEvent*)
{
    if (RibbonStyle::styleOf(this)) {
        QStylePainter painter(this);
        QStyleOptionToolButton plain;
        initStyleOption(&plain);
        StyleOptionRibbonToolButton option(plain);
        style()->drawPrimitive(StyleElement::PE_GroupOptionButton, &option, &painter, this);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Without icon and text the style draws just the button's frame and state, leaving room for
    // the glyph.
    option.icon = QIcon();
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The launcher glyph: a corner with an arrow pointing to the bottom right.
    const QRect r = rect().adjusted(3, 3, -4, -4);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(
        QPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText), 1));
    // In a 16 by 16 button r runs from 3 to 11: the corner's arms reach 7, the shaft goes from (5,
    // 5) to (11, 11), and the arrow's barbs go back to 8.
    painter.drawLine(r.topLeft(), QPoint(r.left() + r.width() / 2, r.top()));
    painter.drawLine(r.topLeft(), QPoint(r.left(), r.top() + r.height() / 2));
    painter.drawLine(QPoint(r.left() + 2, r.top() + 2), r.bottomRight());
    painter.drawLine(r.bottomRight(), QPoint(r.right() - r.width() / 2 + 1, r.bottom()));
    painter.drawLine(r.bottomRight(), QPoint(r.right(), r.bottom() - r.height() / 2 + 1));
}

bool RibbonGroupOption::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QToolButton::event(event);
}

} // namespace HarloRibbon
