/*
 * Runs the application button, whose left press takes one of two paths: an attached backstage view
 * opens, otherwise QToolButton pops up its menu at once. Painting splits in a similar way: a
 * RibbonStyle draws the whole face as a primitive, and under other styles drawFace fills the panel
 * and leaves the label to the style. Tooltip requests are tried before normal event handling.
 */
#include "RibbonSystemButton.h"

#include "RibbonBackstageView.h"
#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonToolButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace HarloRibbon {

RibbonSystemButton::RibbonSystemButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
}

RibbonBackstageView* RibbonSystemButton::backstage() const
{
    return m_backstage.data();
}

void RibbonSystemButton::setBackstage(RibbonBackstageView* backstage)
{
    // Held by a QPointer and not owned: once the view is destroyed this reads as null and presses
    // go back to the menu.
    m_backstage = backstage;
}

QSize RibbonSystemButton::sizeHint() const
{
    // Text 40 wide with a 16-pixel icon gives 40 + 28 + 16 + 4 = 88; short texts stop at 50.
    int width = fontMetrics().horizontalAdvance(text()) + 28;
    if (!icon().isNull())
        width += iconSize().width() + 4;
    return QSize(qMax(width, 50), fontMetrics().height() + 12);
}

void RibbonSystemButton::mousePressEvent(QMouseEvent* event)
{
    if (m_backstage && event->button() == Qt::LeftButton) {
        // The base handler is skipped, so the instant popup does not open along with the
        // backstage.
        event->accept();
        m_backstage->open();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void RibbonSystemButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolButton plain;
    initStyleOption(&plain);
    const StyleOptionRibbonToolButton option(plain);
    // A ribbon style draws the face itself (a product style puts its logo there).
    if (RibbonStyle* kit = RibbonStyle::styleOf(this)) {
        kit->drawPrimitive(StyleElement::PE_SystemButton, &option, &painter, this);
        return;
    }
    drawFace(style(), option, &painter, this);
}

void RibbonSystemButton::drawFace(const QStyle* style, const QStyleOptionToolButton& button,
                                  QPainter* painter, const QWidget* widget)
{
    // The application button stands out in the highlight colour of the palette.
    QStyleOptionToolButton option(button);
    QColor face = option.palette.color(QPalette::Highlight);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        face = face.darker(120);
    else if (option.state & QStyle::State_MouseOver)
        face = face.lighter(112);
    painter->fillRect(option.rect, face);
    // The label is drawn in the ButtonText role, so the copied option's palette gets the colour
    // that reads on the highlight; the caller's option stays unchanged.
    option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::HighlightedText));
    option.features &= ~QStyleOptionToolButton::HasMenu;
    // The fill already shows pressed, checked and hover, so these go only after the face colour is
    // chosen.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_On);
    style->drawControl(QStyle::CE_ToolButtonLabel, &option, painter, widget);
}

bool RibbonSystemButton::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QToolButton::event(event);
}

} // namespace HarloRibbon
