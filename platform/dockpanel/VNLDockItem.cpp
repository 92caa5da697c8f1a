/*
 * Keeps a dock panel's title bar, tab and visibility in step with the place its area has given it.
 * Settings live in members, so they can be made before a title bar or area exists and are applied
 * when one arrives. Tab functions find the group by walking up the parents on each call, so no
 * pointer goes stale when the item moves. Mouse and pin input is only recognised here; the area
 * carries out the move.
 */
#include "VNLDockItem.h"

#include "IDockTitleBar.h"
#include "VNLDockArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>

VNLDockItem::VNLDockItem(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (content)
        m_layout->addWidget(content, 1);
}

VNLDockItem::~VNLDockItem() = default;

void VNLDockItem::setTitle(const QString& title)
{
    m_title = title;
    if (m_titleBar)
        m_titleBar->setTitle(title);
    if (QTabWidget* tabs = getContainerParentTabWidget())
        tabs->setTabText(tabs->indexOf(parentWidget()), title);
}

void VNLDockItem::setTitleBarVisible(bool visible)
{
    m_titleBarVisible = visible;
    if (m_titleBar)
        m_titleBar->setTitleBarSuppressed(!visible);
}

void VNLDockItem::setTitleBarWidget(IDockTitleBar* titleBar)
{
    // Deleting the old bar also drops it from the layout and ends its signal connections. Null
    // just leaves the item without a bar.
    delete m_titleBar;
    m_titleBar = titleBar;
    if (!titleBar)
        return;
    titleBar->setParent(this);
    m_layout->insertWidget(0, titleBar);
    titleBar->setTitle(m_title);
    titleBar->setTitleBarSuppressed(!m_titleBarVisible);
    titleBar->setPinEnabled(m_pinEnabled);
    connect(titleBar, &IDockTitleBar::closeButtonClicked, this, &VNLDockItem::closeButtonClicked);
    connect(titleBar, &IDockTitleBar::pinButtonToggled, this, &VNLDockItem::onPinToggled);
}

QTabWidget* VNLDockItem::getContainerParentTabWidget() const
{
    // Inside a tab group the item sits on a page of the tab widget's stack.
    QWidget* page = parentWidget();
    // The chain must be item, page marked "dockPage", stack, tab widget; any other parent gives
    // null, which callers read as "not in a tab group".
    QWidget* stack = page ? page->parentWidget() : nullptr;
    if (!page || !page->property("dockPage").toBool() || !qobject_cast<QStackedWidget*>(stack))
        return nullptr;
    return qobject_cast<QTabWidget*>(stack->parentWidget());
}

void VNLDockItem::setContainerParentTabWidgetVisible(bool visible)
{
    if (QTabWidget* tabs = getContainerParentTabWidget())
        tabs->setVisible(visible);
}

QString VNLDockItem::currentTabTitle() const
{
    QTabWidget* tabs = getContainerParentTabWidget();
    return tabs && tabs->currentIndex() >= 0 ? tabs->tabText(tabs->currentIndex()) : QString();
}

void VNLDockItem::setCurrentTabTitle(const QString& title)
{
    QTabWidget* tabs = getContainerParentTabWidget();
    if (!tabs)
        return;
    // The loop does not stop at a match, so the last visible one wins: with tabs A, B, A, asking
    // for A ends on index 2.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == title && tabs->isTabVisible(i))
            tabs->setCurrentIndex(i);
}

void VNLDockItem::setPinEnable(bool enable)
{
    m_pinEnabled = enable;
    if (m_titleBar)
        m_titleBar->setPinEnabled(enable);
}

void VNLDockItem::setVisible(bool visible)
{
    // Moving the item between groups hides and shows it through Qt; only callers' wishes are recorded.
    if (m_area && m_area->isRearranging()) {
        QWidget::setVisible(visible);
        return;
    }
    m_wanted = visible;
    // Runs before the refresh, which hides or shows groups by their items' visibility.
    applyVisible();
    if (m_area)
        m_area->refreshContainers();
}

void VNLDockItem::applyVisible()
{
    if (QTabWidget* tabs = getContainerParentTabWidget()) {
        tabs->setTabVisible(tabs->indexOf(parentWidget()), m_wanted);
        // The base call avoids this class's override, which would record a wish and refresh the
        // area again.
        QWidget::setVisible(m_wanted);
        return;
    }
    // An item not yet placed stays out of sight.
    const bool placed =
        m_area && (m_area->isPlaced(this) || m_area->isFloating(this) || m_area->isPinned(this));
    QWidget::setVisible(m_wanted && placed);
}

void VNLDockItem::onPinToggled(bool pinned)
{
    if (m_area)
        m_area->setItemPinned(this, pinned);
}

void VNLDockItem::mousePressEvent(QMouseEvent* event)
{
    m_pressed =
        event->button() == Qt::LeftButton && m_titleBar && m_titleBar->geometry().contains(event->pos());
    m_pressPos = event->globalPos();
    QWidget::mousePressEvent(event);
}

// The distance must exceed four times Qt's start distance: if that is 10, a move of (25, 15) makes
// 40 and does nothing, while (25, 16) floats the item.
void VNLDockItem::mouseMoveEvent(QMouseEvent* event)
{
    // A drag well beyond the start distance tears the item out into a floating frame.
    if (m_pressed && m_dragEnabled && (event->buttons() & Qt::LeftButton) && m_area &&
        (event->globalPos() - m_pressPos).manhattanLength() > 4 * QApplication::startDragDistance()) {
        // Cleared first so that further moves of the same press don't float the item again.
        m_pressed = false;
        m_area->floatItem(this, QRect(event->globalPos() - QPoint(20, 10), size()));
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void VNLDockItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_area && m_area->isFloating(this) && m_titleBar && m_titleBar->geometry().contains(event->pos())) {
        m_area->dockBack(this);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
