/*
 * Measures, paints and operates the button that takes a reduced group's place on the page. A left
 * press puts the button down and hands over to the group's showReducedPopup(); the button stays
 * down until the group reports back through popupClosed(). The moment recorded there lets the next
 * press tell a dismissal from a new request. The group is held through a QPointer, so once it is
 * gone presses fall back to plain tool button behaviour.
 */
#include "RibbonDefaultGroupButton.h"

#include "RibbonGroup.h"
#include "RibbonMetrics.h"
#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonToolButton.h"

#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace HarloRibbon {

RibbonDefaultGroupButton::RibbonDefaultGroupButton(RibbonGroup* group, QWidget* parent)
    : QToolButton(parent), m_group(group)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setPopupMode(QToolButton::InstantPopup);
}

// Being static, it lets a group learn its reduced width before a button exists. The second line
// reserves 10 pixels for the arrow: lines of 50 and 30 give max(50, 40) + 12 = 62, which wins over
// an icon of 32 + 14 = 46.
int RibbonDefaultGroupButton::widthFor(const QWidget* context, const QString& title)
{
    QString first, second;
    RibbonMetrics::splitString(title, first, second);
    const QFontMetrics fm = context->fontMetrics();
    const int textWidth = qMax(fm.horizontalAdvance(first), fm.horizontalAdvance(second) + 10);
    return qMax(RibbonMetrics::iconSize(context, Qt::ToolButtonTextUnderIcon) + 14, textWidth + 12);
}

QSize RibbonDefaultGroupButton::sizeHint() const
{
    // The button stands in for the controls and the caption strip together, so both heights are
    // added.
    const int height = RibbonMetrics::largeButtonHeight(this) + RibbonMetrics::groupCaptionHeight(this);
    return QSize(widthFor(this, text()), height);
}

void RibbonDefaultGroupButton::popupClosed()
{
    // The press that opened the popup left the button down, and this call is what releases it.
    setDown(false);
    m_closedAt.start();
    update();
}

void RibbonDefaultGroupButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_group) {
        QToolButton::mousePressEvent(event);
        return;
    }
    event->accept();
    // The press that closed the popup comes here as well; it must not open it again.
    if (m_closedAt.isValid() && m_closedAt.elapsed() < 150 && rect().contains(event->pos()))
        return;
    // The button goes down before the popup shows, so it looks pressed for as long as the popup is
    // open.
    setDown(true);
    m_group->showReducedPopup(this);
}

void RibbonDefaultGroupButton::paintEvent(QPaintEvent*)
{
    if (RibbonStyle::styleOf(this)) {
        QStylePainter painter(this);
        QStyleOptionToolButton plain;
        initStyleOption(&plain);
        StyleOptionRibbonToolButton option(plain);
        const int side = RibbonMetrics::iconSize(this, Qt::ToolButtonTextUnderIcon);
        option.iconSize = QSize(side, side);
        // For the kit's style this flag reports an open popup, so whatever initStyleOption() put
        // there is cleared before the group's state decides.
        option.features &= ~QStyleOptionToolButton::HasMenu;
        if (m_group && m_group->isReduced() && m_group->isVisible())
            option.features |= QStyleOptionToolButton::HasMenu; // its popup is open
        // The icon is looked for in three steps: the button's own, the group's, then a standard
        // one from the style.
        if (option.icon.isNull() && m_group)
            option.icon = m_group->icon();
        if (option.icon.isNull())
            option.icon = style()->standardIcon(QStyle::SP_FileDialogListView, nullptr, this);
        style()->drawPrimitive(StyleElement::PE_RibbonReducedGroup, &option, &painter, this);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const int side = RibbonMetrics::iconSize(this, Qt::ToolButtonTextUnderIcon);
    QIcon face = icon();
    if (face.isNull())
        face = style()->standardIcon(QStyle::SP_FileDialogListView, nullptr, this);
    const QPixmap pixmap = face.pixmap(QSize(side, side), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QSize drawn = pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
    painter.drawPixmap((width() - drawn.width()) / 2, 6 + (side - drawn.height()) / 2, pixmap);

    QString first, second;
    RibbonMetrics::splitString(text(), first, second);
    const int lineHeight = fontMetrics().height();
    const QRect firstRect(0, side + 10, width(), lineHeight);
    // The second line is 10 pixels narrower than the first to keep space for the arrow beside its
    // text.
    const QRect secondRect(0, side + 10 + lineHeight, width() - 10, lineHeight);
    const int flags = Qt::AlignHCenter | Qt::AlignTop;
    style()->drawItemText(&painter, firstRect, flags, palette(), isEnabled(), first, QPalette::ButtonText);
    style()->drawItemText(&painter, secondRect, flags, palette(), isEnabled(), second, QPalette::ButtonText);
    QStyleOption arrow;
    arrow.initFrom(this);
    const QRect arrowLine = second.isEmpty() ? secondRect.adjusted(0, 0, 10, 0) : secondRect;
    // Without a second line the arrow is centred: at width 60 the centre is 29 and the arrow
    // starts at 25. With text 20 wide the centre is 24 and it starts at 24 + 10 + 2 = 36.
    const int x = second.isEmpty() ? arrowLine.center().x() - 4
                                   : arrowLine.center().x() + fontMetrics().horizontalAdvance(second) / 2 + 2;
    arrow.rect = QRect(x, arrowLine.top() + (lineHeight - 8) / 2, 8, 8);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

bool RibbonDefaultGroupButton::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    return QToolButton::event(event);
}

} // namespace HarloRibbon
