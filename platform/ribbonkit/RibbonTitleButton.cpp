/*
 * Builds the flat buttons of the title rows from one title-bar sub-control, which picks both the
 * standard icon and what a RibbonStyle paints. Tooltip events are offered to that style before
 * QToolButton sees them. Painting splits the same way: under a RibbonStyle the button draws only a
 * tool-button panel, under any other style it paints as a plain QToolButton.
 */
#include "RibbonTitleButton.h"

#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonToolButton.h"

#include <QStylePainter>

namespace HarloRibbon {

RibbonTitleButton::RibbonTitleButton(QStyle::SubControl control, QWidget* parent)
    : QToolButton(parent), m_control(control)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    updateIcon();
}

void RibbonTitleButton::setSubControl(QStyle::SubControl control)
{
    m_control = control;
    updateIcon();
}

QSize RibbonTitleButton::sizeHint() const
{
    const int side = fontMetrics().height() + 6;
    return QSize(side, side);
}

// A sub-control without a case of its own keeps the close icon.
void RibbonTitleButton::updateIcon()
{
    QStyle::StandardPixmap pixmap = QStyle::SP_TitleBarCloseButton;
    switch (m_control) {
    case QStyle::SC_TitleBarMinButton:
        pixmap = QStyle::SP_TitleBarMinButton;
        break;
    case QStyle::SC_TitleBarMaxButton:
        pixmap = QStyle::SP_TitleBarMaxButton;
        break;
    case QStyle::SC_TitleBarNormalButton:
        pixmap = QStyle::SP_TitleBarNormalButton;
        break;
    case QStyle::SC_TitleBarShadeButton:
        pixmap = QStyle::SP_TitleBarShadeButton;
        break;
    case QStyle::SC_TitleBarUnshadeButton:
        pixmap = QStyle::SP_TitleBarUnshadeButton;
        break;
    default:
        break;
    }
    setIcon(style()->standardIcon(pixmap, nullptr, this));
}

bool RibbonTitleButton::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QToolButton::event(event);
}

void RibbonTitleButton::paintEvent(QPaintEvent* event)
{
    if (!RibbonStyle::styleOf(this)) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton plain;
    initStyleOption(&plain);
    StyleOptionRibbonToolButton option(plain);
    // The sub-control travels in the option, so the style can tell which title button it is
    // drawing.
    option.activeSubControls = m_control;
    // Only the option's copy loses its icon; the button keeps its own for the plain path.
    option.icon = QIcon();
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
}

} // namespace HarloRibbon
