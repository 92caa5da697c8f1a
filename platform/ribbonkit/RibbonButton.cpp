/*
 * Sizes, paints and routes mouse presses for a tool button that is either one row high or tall
 * with a two-line label. Measurements come from RibbonMetrics, and the resulting size hint is
 * cached until an event or a popup mode change clears it. The requested popup mode is kept apart
 * from the mode in force, and syncPopupMode() reconciles the two as menus come and go. Presses and
 * painting share labelRect(), so the half that opens the menu is the half that shows the label.
 */
#include "RibbonButton.h"

#include "RibbonMetrics.h"
#include "RibbonStyle.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonToolButton.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace HarloRibbon {

RibbonButton::RibbonButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

bool RibbonButton::hasPopup() const
{
    return menu() || (defaultAction() && defaultAction()->menu());
}

// The tool tip handler sees the event first and can consume it. Otherwise cached state is
// refreshed before the base class reacts, so a size query made during that reaction does not get
// the old hint.
bool RibbonButton::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    // A changed action may have gained or lost its menu, which alters hasPopup(), so the popup
    // mode is worked out again along with the size.
    case QEvent::ActionChanged:
        m_cachedHint = QSize();
        syncPopupMode();
        break;
    case QEvent::LayoutRequest:
        m_cachedHint = QSize();
        break;
    default:
        break;
    }
    return QToolButton::event(event);
}

QSize RibbonButton::sizeHint() const
{
    if (m_cachedHint.isValid())
        return m_cachedHint;
    const int icon = RibbonMetrics::iconSize(this, toolButtonStyle());
    const QFontMetrics fm = fontMetrics();
    // Room for the arrow is needed only when a menu exists and the mode shows an arrow for it.
    const int arrow = hasPopup() && popupMode() != QToolButton::DelayedPopup ? 10 : 0;
    if (isLarge()) {
        QString first, second;
        RibbonMetrics::splitString(text(), first, second);
        const int secondWidth = fm.horizontalAdvance(second) + arrow;
        const int textWidth = qMax(fm.horizontalAdvance(first) + (second.isEmpty() ? arrow : 0), secondWidth);
        m_cachedHint = QSize(qMax(icon + 10, textWidth + 8), RibbonMetrics::largeButtonHeight(this));
        return m_cachedHint;
    }
    // Small buttons measure as the style's tool buttons do, one row high.
    const QSize base = QToolButton::sizeHint();
    const int row = RibbonMetrics::rowHeight(this);
    // The width is at least one row, so a button with very little content is still square rather
    // than narrow.
    m_cachedHint = QSize(qMax(base.width(), row), row);
    return m_cachedHint;
}

// The mode is remembered even while there is no menu; it takes effect at the first syncPopupMode()
// that finds one.
void RibbonButton::setRequestedPopupMode(QToolButton::ToolButtonPopupMode mode)
{
    m_requestedMode = mode;
    syncPopupMode();
}

void RibbonButton::syncPopupMode()
{
    // Without a menu the button has no menu part at all (the style would draw an empty one).
    const QToolButton::ToolButtonPopupMode mode = hasPopup() ? m_requestedMode : QToolButton::DelayedPopup;
    // Acting only on a difference keeps repeated calls from event() from asking for a new layout
    // each time.
    if (popupMode() != mode) {
        setPopupMode(mode);
        m_cachedHint = QSize();
        updateGeometry();
    }
}

QRect RibbonButton::labelRect() const
{
    const int icon = RibbonMetrics::iconSize(this, toolButtonStyle());
    // The icon is painted 3 pixels from the top, so the offset of 6 leaves 3 more below it. With
    // an icon of 32 and a height of 66 the label takes y = 38 and 28 pixels of height.
    return QRect(0, icon + 6, width(), height() - icon - 6);
}

void RibbonButton::mousePressEvent(QMouseEvent* event)
{
    // Only a large split button divides into icon and label halves; other presses follow
    // QToolButton's own rules.
    if (isLarge() && hasPopup() && popupMode() == QToolButton::MenuButtonPopup &&
        event->button() == Qt::LeftButton) {
        if (labelRect().contains(event->pos())) {
            showMenu();
            return;
        }
        // QToolButton's handler is bypassed because it would look for the style's menu part, which
        // does not match the label half used here.
        QAbstractButton::mousePressEvent(event); // the icon half is the command
        return;
    }
    QToolButton::mousePressEvent(event);
}

void RibbonButton::paintEvent(QPaintEvent* event)
{
    if (RibbonStyle::styleOf(this)) {
        // The kit's own option: the style draws panel, icon, label and arrow.
        QStylePainter painter(this);
        QStyleOptionToolButton plain;
        initStyleOption(&plain);
        StyleOptionRibbonToolButton option(plain);
        const int side = RibbonMetrics::iconSize(this, toolButtonStyle());
        option.iconSize = QSize(side, side);
        if (isLarge() && hasPopup() && popupMode() == QToolButton::MenuButtonPopup && isDown())
            option.state |= QStyle::State_Sunken;
        if (option.state & QStyle::State_MouseOver) {
            // A paint event carries no mouse position, so the cursor is asked for directly to
            // decide whether the menu part or the command part is highlighted.
            const QPoint cursor = mapFromGlobal(QCursor::pos());
            const QRect menu =
                style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
            if (menu.isValid() && menu.contains(cursor))
                option.activeSubControls |= QStyle::SC_ToolButtonMenu;
            else
                option.activeSubControls |= QStyle::SC_ToolButton;
        }
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        return;
    }
    if (!isLarge()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QIcon icon = option.icon;
    const QString label = option.text;
    // The style draws the panel only; icon and two-line label are placed here.
    option.text.clear();
    option.icon = QIcon();
    // With the menu features removed the style draws one undivided panel; the dividing line and
    // the arrow are drawn further down.
    option.features &= ~(QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu);
    option.subControls &= ~QStyle::SC_ToolButtonMenu;
    if (hasPopup() && popupMode() == QToolButton::MenuButtonPopup && isDown())
        option.state |= QStyle::State_Sunken;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (hasPopup() && popupMode() == QToolButton::MenuButtonPopup &&
        (option.state & QStyle::State_MouseOver)) {
        const int y = labelRect().top() - 2;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(3, y, width() - 4, y);
    }

    const int side = RibbonMetrics::iconSize(this, Qt::ToolButtonTextUnderIcon);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pixmap = icon.pixmap(QSize(side, side), mode, isChecked() ? QIcon::On : QIcon::Off);
    // A pixmap's size is in device pixels: 64 pixels at a ratio of 2 occupy 32 here, and centring
    // must use the 32.
    const QSize drawn = pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
    painter.drawPixmap((width() - drawn.width()) / 2, 3 + (side - drawn.height()) / 2, pixmap);

    QString first, second;
    RibbonMetrics::splitString(label, first, second);
    const QRect text = labelRect();
    const int lineHeight = fontMetrics().height();
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
    const bool arrow = hasPopup() && popupMode() != QToolButton::DelayedPopup;
    QRect firstRect(text.left(), text.top(), text.width(), lineHeight);
    QRect secondRect(text.left(), text.top() + lineHeight, text.width(), lineHeight);
    // This is a reference, so the narrowing below changes the very rectangle the text is drawn in.
    // The centred text moves left and leaves space for the arrow.
    QRect& arrowLine = second.isEmpty() ? firstRect : secondRect;
    if (arrow)
        arrowLine.adjust(0, 0, -10, 0);
    style()->drawItemText(&painter, firstRect, flags, palette(), isEnabled(), first, QPalette::ButtonText);
    style()->drawItemText(&painter, secondRect, flags, palette(), isEnabled(), second, QPalette::ButtonText);
    if (arrow) {
        const QString& line = second.isEmpty() ? first : second;
        // Half the text width from the centre is where the text ends. In a button 60 wide the line
        // spans 0 to 49 with its centre at 24, so text 30 wide ends at 39 and the arrow starts at
        // 41.
        const int textRight = arrowLine.center().x() + fontMetrics().horizontalAdvance(line) / 2;
        QStyleOption arrowOption;
        arrowOption.initFrom(this);
        arrowOption.rect = QRect(textRight + 2, arrowLine.top() + (lineHeight - 8) / 2, 8, 8);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, &painter, this);
    }
}

} // namespace HarloRibbon
