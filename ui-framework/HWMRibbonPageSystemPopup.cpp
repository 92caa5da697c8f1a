/*
 * Places and paints a submenu page that sits on the popup bar, not beside the command that opens
 * it. The bar hands itself over once, through a QtnEventParent event; from then on each Move event
 * pulls the page back to its fixed place. Painting goes through the widget's style, one visible
 * action at a time.
 */
#include "HWMRibbonPageSystemPopup.h"

#include "HWMRibbonSystemPopupBar.h"
#include "QtnEventParent.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

namespace {
constexpr int kItemRight = 329;
constexpr int kTextWidth = 270; // the item's width less its icon and arrow columns
} // namespace

HWMRibbonPageSystemPopup::HWMRibbonPageSystemPopup(const QString& caption, QWidget* parent)
    : HarloRibbon::RibbonPageSystemPopup(caption, parent)
{
    addSeparator()->setText(QStringLiteral("HWMRibbonPageSystemPopupSeparator"));
    setMinimumHeight(293);
    setMinimumWidth(kWidth);
}

HWMRibbonSystemPopupBar* HWMRibbonPageSystemPopup::popupBar() const
{
    return m_bar.data();
}

bool HWMRibbonPageSystemPopup::event(QEvent* event)
{
    // Moves that arrive before the bar is known go straight to QMenu, because placeOnBar()
    // dereferences m_bar.
    if (event->type() == QEvent::Move && m_bar)
        placeOnBar();
    else if (event->type() == QtnEventParent::eventType() && !m_bar) {
        // The first non-null bar is kept; later events of this type fall through to QMenu.
        m_bar = static_cast<QtnEventParent*>(event)->bar();
        if (m_bar)
            setFont(m_bar->font());
        return true;
    }
    return QMenu::event(event);
}

// Wherever the menu system put the page, it covers the bar's page area.
void HWMRibbonPageSystemPopup::placeOnBar()
{
    const QRect target(m_bar->mapToGlobal(QPoint(kLeft, kTop)), QSize(kWidth, sizeHint().height()));
    // setGeometry() can raise another Move event, which comes back here through event(); the
    // comparison ends that loop once the page is in place.
    if (geometry() != target)
        setGeometry(target);
}

void HWMRibbonPageSystemPopup::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QStyleOptionMenuItem frame;
    frame.initFrom(this);
    frame.state = QStyle::State_None;
    frame.checkType = QStyleOptionMenuItem::NotCheckable;
    frame.maxIconWidth = 0;
    frame.tabWidth = 0;
    frame.text = caption();
    frame.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, this);
    for (QAction* action : actions()) {
        const QRect geometry = actionGeometry(action);
        // Widget actions are skipped because their own widgets paint them.
        if (!action->isVisible() || !event->rect().intersects(geometry) ||
            qobject_cast<QWidgetAction*>(action))
            continue;
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        option.rect = geometry;
        option.rect.setRight(geometry.left() + kItemRight);
        option.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, kTextWidth);
        painter.setClipRect(geometry);
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
        painter.setClipping(false);
    }
}
