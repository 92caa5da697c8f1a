/*
 * Keeps an ordered list of pages and lays out, paints and handles the mouse for a ribbon built on
 * QMenuBar. Changes to pages, actions, fonts or size lead to updateLayout(), which places the
 * child controls, computes one rectangle for each page tab and shows or hides the pages. Painting
 * and hit testing then read those stored rectangles, so they must be current before either runs.
 * m_current is an index into m_pages, or -1 for none, and has to be corrected whenever the list
 * changes. Minimised, pages are popups opened by showPagePopup() and do not count towards the
 * bar's height.
 */
#include "RibbonBar.h"

#include "RibbonGroupSeparator.h"
#include "RibbonMetrics.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStyle.h"
#include "RibbonSystemButton.h"
#include "RibbonTitleButton.h"
#include "RibbonToolTipRequest.h"
#include "StyleOptionRibbonTitleBar.h"

#include <QActionEvent>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionTab>
#include <QToolButton>
#include <QWidgetAction>

namespace HarloRibbon {

namespace {
// Added to the measured title, so a title 40 pixels wide gets a tab of 64.
constexpr int kTabPadding = 24;
constexpr int kRowGap = 4;
} // namespace

RibbonBar::RibbonBar(QWidget* parent) : QMenuBar(parent)
{
    qRegisterMetaType<RibbonPage*>("RibbonPage*");
    // A native menu bar would hand the actions to the platform's own menu, and this widget would
    // not appear in the window.
    setNativeMenuBar(false);
    // Move events must arrive with no button pressed, or the hovered tab could not be followed.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_quickAccessBar = new RibbonQuickAccessBar(this);
    m_minimizeButton = new RibbonTitleButton(QStyle::SC_TitleBarShadeButton, this);
    m_minimizeButton->setToolTip(tr("Minimize the Ribbon"));
    connect(m_minimizeButton, &QToolButton::clicked, this, [this] { setMinimized(!m_minimized); });
    updateLayout();
}

RibbonBar::~RibbonBar()
{
    // Child pages are deleted by the QWidget destructor, after this class's members are gone.
    // Without the disconnect their destroyed() signal would still call forgetPage() on them.
    for (RibbonPage* page : qAsConst(m_pages))
        page->disconnect(this);
}

RibbonPage* RibbonBar::getPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

int RibbonBar::pageIndex(RibbonPage* page) const
{
    if (!page)
        return -1;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i) == page)
            return i;
    }
    return -1;
}

RibbonPage* RibbonBar::addPage(const QString& text)
{
    return insertPage(m_pages.size(), text);
}

void RibbonBar::addPage(RibbonPage* page)
{
    insertPage(m_pages.size(), page);
}

RibbonPage* RibbonBar::insertPage(int index, const QString& text)
{
    auto* page = new RibbonPage(this, text);
    doInsertPage(index, page);
    return page;
}

void RibbonBar::insertPage(int index, RibbonPage* page)
{
    doInsertPage(index, page);
}

void RibbonBar::doInsertPage(int index, RibbonPage* page)
{
    // A null page, or one already on the bar, is ignored, so no page appears in the list twice.
    if (!page || pageIndex(page) >= 0)
        return;
    // An index out of range means append; index == size() is already valid for that.
    if (index < 0 || index > m_pages.size())
        index = m_pages.size();
    page->setPopupMode(false, this);
    if (page->parentWidget() != this)
        page->setParent(this);
    page->setPopupMode(m_minimized, this);
    // The page joins hidden; applyPageVisibility(), reached through updateLayout(), shows it if it
    // is the current one and the ribbon is expanded.
    page->setShown(false);
    m_pages.insert(index, page);
    connect(page, &QObject::destroyed, this, &RibbonBar::forgetPage);
    connect(page, &RibbonPage::titleChanged, this, &RibbonBar::updateLayout);
    // A page inserted at or before the current one pushes it right: with m_current 2, inserting at
    // 1 makes it 3. With no current page, -1 is below any valid index and stays, and the new page
    // then becomes current.
    if (m_current >= index)
        ++m_current;
    if (m_current < 0)
        changeCurrent(index);
    else
        updateLayout();
}

void RibbonBar::detachPage(int index)
{
    RibbonPage* page = getPage(index);
    if (!page)
        return;
    const bool wasCurrent = index == m_current;
    m_pages.removeAt(index);
    // Cut before the page is handed over, so its later deletion or title changes no longer reach
    // this bar.
    page->disconnect(this);
    page->setPopupMode(false, this);
    page->setShown(false);
    page->m_internalVisibility = true; // leaving the bar hides no tab
    page->setParent(nullptr);
    page->m_internalVisibility = false;
    if (wasCurrent) {
        // Resetting to -1 makes changeCurrent() see a change even if the same index is chosen
        // again for the page that slid into the gap. Detaching index 2 of 3 pages leaves two, so
        // min(2, 1) selects index 1.
        m_current = -1;
        changeCurrent(qMin(index, m_pages.size() - 1));
    } else {
        // Pages after the gap move down by one: with m_current 3, detaching index 1 makes it 2.
        if (m_current > index)
            --m_current;
        updateLayout();
    }
}

void RibbonBar::detachPage(RibbonPage* page)
{
    // A page not on the bar gives -1, which getPage() rejects, so the call does nothing.
    detachPage(pageIndex(page));
}

void RibbonBar::removePage(int index)
{
    RibbonPage* page = getPage(index);
    if (!page)
        return;
    // Detaching first picks the next page and cuts the connections, so the delete does not run
    // forgetPage().
    detachPage(index);
    delete page;
}

void RibbonBar::forgetPage(QObject* page)
{
    // The page is half destroyed: compare addresses only.
    const void* gone = page;
    // Read before the list changes, because m_current no longer points at the same page once an
    // earlier entry is removed.
    const void* current = getPage(m_current);
    int removed = -1;
    for (int i = m_pages.size() - 1; i >= 0; --i) {
        if (static_cast<const void*>(m_pages.at(i)) == gone) {
            m_pages.removeAt(i);
            removed = i;
        }
    }
    if (removed < 0)
        return;
    // The current page survived, so it is looked up again by address. It is still the same page,
    // so no change signal is sent.
    if (current && current != gone) {
        m_current = -1;
        for (int i = 0; i < m_pages.size(); ++i) {
            if (static_cast<const void*>(m_pages.at(i)) == current)
                m_current = i;
        }
        updateLayout();
        return;
    }
    m_current = -1;
    // The same choice as in detachPage(): the page that took the removed one's place, or else the
    // last one.
    changeCurrent(qMin(removed, m_pages.size() - 1));
}

void RibbonBar::movePage(int index, int newIndex)
{
    if (index < 0 || index >= m_pages.size() || newIndex < 0 || newIndex >= m_pages.size() ||
        index == newIndex)
        return;
    // The selection follows the page, not the index. With A, B, C and B current, moving 0 to 2
    // gives B, C, A and m_current becomes 0; no page change is signalled.
    RibbonPage* current = getPage(m_current);
    m_pages.move(index, newIndex);
    m_current = pageIndex(current);
    updateLayout();
}

void RibbonBar::setCurrentPage(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    changeCurrent(index);
}

void RibbonBar::changeCurrent(int index)
{
    const int old = m_current;
    m_current = index;
    // The layout is brought up to date before the signals go out, so receivers see the new page in
    // place.
    updateLayout();
    if (old == m_current)
        return;
    emit currentPageIndexChanged(m_current);
    emit currentPageChanged(getPage(m_current));
}

void RibbonBar::applyPageVisibility()
{
    for (int i = 0; i < m_pages.size(); ++i) {
        RibbonPage* page = m_pages.at(i);
        if (!page)
            continue;
        // Minimised, this only hides pages that are not current. Opening the current one is left
        // to showPagePopup(), or each layout pass would pop it up.
        if (m_minimized) {
            if (i != m_current && page->isVisible())
                page->setShown(false); // another tab's popup replaces it
            continue;
        }
        // A current page whose tab is hidden is not shown either.
        page->setShown(i == m_current && !page->isTabHidden());
    }
}

QAction* RibbonBar::addAction(QAction* action, Qt::ToolButtonStyle style)
{
    if (!action)
        return nullptr;
    m_styles.insert(action, style);
    if (actions().contains(action))
        QWidget::removeAction(action);
    QWidget::addAction(action);
    return action;
}

QAction* RibbonBar::addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style, QMenu* menu)
{
    auto* action = new QAction(icon, text, this);
    if (menu)
        action->setMenu(menu);
    return addAction(action, style);
}

QAction* RibbonBar::addWidget(QWidget* widget)
{
    return RibbonActionControls::addWidgetAction(this, widget);
}

QWidget* RibbonBar::widgetByAction(QAction* action) const
{
    return m_controls.control(action);
}

QWidget* RibbonBar::createControl(QAction* action)
{
    if (QWidget* standard = m_controls.createStandard(action))
        return standard;
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // A click on a tab row button should leave the keyboard focus where the user was working.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    // Without a stored style, an action with no icon shows its text, and one with an icon shows
    // only the icon.
    button->setToolButtonStyle(
        m_styles.value(action, action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly));
    button->setDefaultAction(action);
    // A press opens the menu at once instead of triggering the action.
    if (action->menu())
        button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

void RibbonBar::actionEvent(QActionEvent* event)
{
    QMenuBar::actionEvent(event); // keeps the menu bar's triggered() and shortcuts
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded:
        m_controls.insert(action, createControl(action));
        break;
    case QEvent::ActionRemoved:
        m_styles.remove(action);
        m_controls.remove(action);
        break;
    default:
        break;
    }
    hideMenuBarExtension();
    updateLayout();
}

void RibbonBar::hideMenuBarExtension()
{
    // The menu bar's own overflow button never shows: the ribbon lays its actions out itself.
    if (auto* extension =
            findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"), Qt::FindDirectChildrenOnly))
        extension->hide();
}

QAction* RibbonBar::addSystemButton(const QString& text)
{
    return addSystemButton(QIcon(), text);
}

QAction* RibbonBar::addSystemButton(const QIcon& icon, const QString& text)
{
    // There is one system button. Later calls change the icon and text of the same action, so
    // connections made to the action returned first keep working.
    if (!m_systemButton) {
        m_systemButton = new RibbonSystemButton(this);
        auto* action = new QAction(icon, text, m_systemButton);
        m_systemButton->setDefaultAction(action);
        // A new child counts as hidden until show() is called, and the layout skips a hidden
        // system button. It tests isHidden() rather than isVisible(), so the button gets its space
        // even before the bar itself is on screen.
        m_systemButton->show();
    } else {
        m_systemButton->defaultAction()->setIcon(icon);
        m_systemButton->defaultAction()->setText(text);
    }
    updateLayout();
    return m_systemButton->defaultAction();
}

void RibbonBar::setTitleBarVisible(bool visible)
{
    if (m_titleBarVisible == visible)
        return;
    m_titleBarVisible = visible;
    updateLayout();
}

void RibbonBar::setFrameThemeEnabled(bool enabled)
{
    m_frameTheme = enabled;
}

void RibbonBar::setMinimized(bool minimized)
{
    if (m_minimized == minimized)
        return;
    m_minimized = minimized;
    for (RibbonPage* page : qAsConst(m_pages)) {
        // Each page is hidden before its mode changes. When expanding, updateLayout() below shows
        // the current page again; when minimising, pages stay hidden until a popup is asked for.
        page->setShown(false);
        page->setPopupMode(minimized, this);
    }
    m_minimizeButton->setSubControl(minimized ? QStyle::SC_TitleBarUnshadeButton
                                              : QStyle::SC_TitleBarShadeButton);
    m_minimizeButton->setToolTip(minimized ? tr("Expand the Ribbon") : tr("Minimize the Ribbon"));
    updateLayout();
    emit minimizationChanged(minimized);
}

void RibbonBar::setTabBarVisible(bool visible)
{
    if (m_tabBarVisible == visible)
        return;
    m_tabBarVisible = visible;
    updateLayout();
}

void RibbonBar::showPagePopup()
{
    RibbonPage* page = getPage(m_current);
    if (!m_minimized || !page)
        return;
    if (page->windowType() != Qt::Popup && !page->isWindow())
        page->setPopupMode(true, this);
    // A popup is a top-level window, so its position is in global coordinates; it starts just
    // under the tab row and is as wide as the bar.
    const QPoint origin = mapToGlobal(QPoint(0, titleRowHeight() + tabRowHeight()));
    page->setGeometry(QRect(origin, QSize(width(), page->sizeHint().height())));
    page->setShown(true);
    page->raise();
    page->relayout();
    // tabOption() draws the current tab as selected only while the popup is visible, so the tabs
    // need repainting.
    update();
}

int RibbonBar::titleRowHeight() const
{
    if (!m_titleBarVisible)
        return 0;
    // The row fits its tallest content: with a font height of 16 and a quick access bar of 28 it
    // compares 26 with 30 and takes 30, unless the system button is taller.
    int height = fontMetrics().height() + 10;
    if (m_systemButton && !m_systemButton->isHidden())
        height = qMax(height, m_systemButton->sizeHint().height());
    return qMax(height, m_quickAccessBar->sizeHint().height() + 2);
}

int RibbonBar::tabRowHeight() const
{
    if (!m_tabBarVisible)
        return 0;
    int height = RibbonMetrics::tabRowHeight(this);
    // With no title row the system button sits in the tab row, which must then be tall enough for
    // it.
    if (!m_titleBarVisible && m_systemButton && !m_systemButton->isHidden())
        height = qMax(height, m_systemButton->sizeHint().height());
    return height;
}

int RibbonBar::pageAreaHeight() const
{
    int height = 0;
    // The tallest page sets the height for all of them, so switching tabs does not resize the
    // ribbon.
    for (RibbonPage* page : m_pages)
        height = qMax(height, page->sizeHint().height());
    return height;
}

int RibbonBar::totalHeight() const
{
    return titleRowHeight() + tabRowHeight() + (m_minimized || m_pages.isEmpty() ? 0 : pageAreaHeight());
}

QSize RibbonBar::sizeHint() const
{
    return QSize(qMax(200, m_quickAccessBar->sizeHint().width() + 200), totalHeight());
}

QSize RibbonBar::minimumSizeHint() const
{
    // Zero width lets the window become narrower than the ribbon's contents.
    return QSize(0, totalHeight());
}

int RibbonBar::heightForWidth(int) const
{
    return totalHeight();
}

QRect RibbonBar::tabRect(int index) const
{
    return index >= 0 && index < m_tabRects.size() ? m_tabRects.at(index) : QRect();
}

int RibbonBar::tabAt(const QPoint& pos) const
{
    for (int i = 0; i < m_tabRects.size(); ++i) {
        // A hidden tab has an empty rectangle, which contains no point, so it cannot be hit.
        if (m_tabRects.at(i).contains(pos))
            return i;
    }
    return -1;
}

void RibbonBar::updateLayout()
{
    const int titleHeight = titleRowHeight();
    const int tabHeight = tabRowHeight();
    const int tabTop = titleHeight;
    int left = 0;
    if (m_systemButton && !m_systemButton->isHidden()) {
        const int w = m_systemButton->sizeHint().width();
        m_systemButton->setGeometry(m_titleBarVisible ? QRect(0, 0, w, titleHeight)
                                                      : QRect(0, tabTop, w, tabHeight));
        left = w + kRowGap;
    }
    const QSize qab = m_quickAccessBar->sizeHint();
    // With a title row, the system button and quick access bar sit in it and the tabs start at 2.
    // Otherwise they share the tab row and the tabs follow them: a system button 40 wide gives
    // left 44, and a 60 wide quick access bar puts the first tab at 108.
    int tabsLeft = m_titleBarVisible ? 2 : left;
    if (m_titleBarVisible) {
        m_quickAccessBar->setGeometry(left, (titleHeight - qab.height()) / 2, qab.width(), qab.height());
        // A style may put the bar elsewhere or widen it when it moves: the title begins after it.
        const int titleLeft = qMax(left + qab.width(), m_quickAccessBar->geometry().right() + 1) + 8;
        m_titleRect = QRect(titleLeft, 0, qMax(0, width() - titleLeft - 8), titleHeight);
    } else {
        m_quickAccessBar->setGeometry(left, tabTop + (tabHeight - qab.height()) / 2, qab.width(),
                                      qab.height());
        tabsLeft = left + qab.width() + kRowGap;
        m_titleRect = QRect();
    }

    // The tab row's right end: the ribbon toggle, then the bar's actions, last added leftmost.
    int right = width() - 2;
    const QSize toggle = m_minimizeButton->sizeHint();
    right -= toggle.width();
    m_minimizeButton->setGeometry(right, tabTop + (tabHeight - toggle.height()) / 2, toggle.width(),
                                  toggle.height());
    m_minimizeButton->setVisible(m_tabBarVisible);
    const QList<QAction*> barActions = actions();
    // Going backwards while right moves left puts the last action beside the toggle, so the
    // actions read left to right in list order. At width 800 with a toggle 20 wide, right is 778;
    // a control 50 wide is then placed at 726, with a gap of 2.
    for (int i = barActions.size() - 1; i >= 0; --i) {
        QWidget* control = m_controls.control(barActions.at(i));
        if (!control)
            continue;
        const bool visible = m_tabBarVisible && barActions.at(i)->isVisible();
        control->setVisible(visible);
        if (!visible)
            continue;
        // A wide control is cut to 400 pixels and a tall one to the row; separators get a fixed
        // width whatever their hint.
        QSize hint = control->sizeHint().boundedTo(QSize(400, tabHeight));
        if (qobject_cast<RibbonGroupSeparator*>(control))
            hint = QSize(6, tabHeight - 6);
        right -= hint.width() + 2;
        control->setGeometry(right, tabTop + (tabHeight - hint.height()) / 2, hint.width(), hint.height());
    }

    // One entry for each page keeps tab indexes equal to page indexes. Entries of hidden tabs stay
    // empty, and the other code takes an invalid rectangle to mean no tab.
    m_tabRects.fill(QRect(), m_pages.size());
    int x = tabsLeft;
    for (int i = 0; i < m_pages.size(); ++i) {
        RibbonPage* page = m_pages.at(i);
        if (!page || page->isTabHidden())
            continue;
        // Widths are cached by title text, so pages with equal titles share an entry and a changed
        // title is measured afresh. event() clears the cache when the font or style changes.
        auto known = m_tabWidths.constFind(page->title());
        if (known == m_tabWidths.constEnd())
            known = m_tabWidths.insert(page->title(),
                                       fontMetrics().horizontalAdvance(page->title()) + kTabPadding);
        const int w = known.value();
        m_tabRects[i] = QRect(x, tabTop, w, tabHeight);
        x += w;
    }

    applyPageVisibility();
    // A minimised page is a popup placed in global coordinates by showPagePopup(), so it must not
    // get this geometry.
    if (!m_minimized) {
        if (RibbonPage* page = getPage(m_current))
            page->setGeometry(0, titleHeight + tabHeight, width(), pageAreaHeight());
    }
    const int total = totalHeight();
    // The parent is told only when the height really changed. Its new layout may resize the bar
    // and come back here, and the equal height then ends the round.
    if (total != m_lastHeight) {
        m_lastHeight = total;
        updateGeometry();
        if (QWidget* host = parentWidget(); host && host->layout())
            host->layout()->invalidate();
    }
    update();
}

bool RibbonBar::event(QEvent* event)
{
    if (RibbonToolTipRequest::handle(this, event))
        return true;
    // The base class handles the event first, so the layout below works with the state it leaves
    // behind.
    const bool result = QMenuBar::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        m_tabWidths.clear();
        Q_FALLTHROUGH();
    case QEvent::Show:
    case QEvent::LayoutRequest:
        hideMenuBarExtension();
        updateLayout();
        break;
    case QEvent::ParentChange:
        watchWindow();
        break;
    default:
        break;
    }
    return result;
}

void RibbonBar::watchWindow()
{
    // The filter moves with the bar: it leaves the old window before the new one is watched. The
    // QPointer is null if the old window is already gone, and a bar that is its own window does
    // not filter itself.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window();
    if (m_watchedWindow && m_watchedWindow != this)
        m_watchedWindow->installEventFilter(this);
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    // The title is painted by the bar, so a new window title needs a repaint, but only of its own
    // rectangle.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowTitleChange)
        update(m_titleRect);
    return QMenuBar::eventFilter(watched, event);
}

void RibbonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event); // the menu bar's own action layout is not used
    updateLayout();
}

void RibbonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool kitStyle = RibbonStyle::styleOf(this) != nullptr;
    const int titleHeight = titleRowHeight();
    const int tabHeight = tabRowHeight();
    QString title = window() ? window()->windowTitle() : QString();
    // Qt uses this marker in window titles as the place for the modified sign; it is not meant to
    // be displayed.
    title.remove(QStringLiteral("[*]"));
    if (kitStyle) {
        QStyleOption bar;
        bar.initFrom(this);
        style()->drawControl(StyleElement::CE_RibbonBar, &bar, &painter, this);
        if (titleHeight > 0) {
            StyleOptionRibbonTitleBar option;
            option.initFrom(this);
            option.rect = QRect(0, 0, width(), titleHeight);
            option.text = title;
            option.rcTitleText = m_titleRect;
            option.subControls = QStyle::SC_TitleBarLabel;
            if (const QWidget* w = window()) {
                // The style gets the window's state bits, such as maximised, with the active bit
                // added when the window has the focus.
                option.titleBarState = int(w->windowState());
                if (w->isActiveWindow())
                    option.titleBarState |= Qt::WindowActive;
            }
            style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
        }
    } else {
        painter.fillRect(rect(), palette().window());
        if (titleHeight > 0) {
            painter.fillRect(QRect(0, 0, width(), titleHeight),
                             palette().color(QPalette::Window).darker(106));
            // The plain path shortens the title itself, while the kit style gets the full text
            // together with the rectangle to fit it in.
            const QString elided = fontMetrics().elidedText(title, Qt::ElideRight, m_titleRect.width());
            style()->drawItemText(&painter, m_titleRect, Qt::AlignCenter, palette(), true, elided,
                                  QPalette::WindowText);
        }
        if (m_minimized && tabHeight > 0) {
            // The base line under the tabs, drawn by the style as a tab bar's base.
            QStyleOptionTabBarBase base;
            base.initFrom(this);
            base.shape = QTabBar::RoundedNorth;
            base.rect = QRect(0, titleHeight + tabHeight - 2, width(), 2);
            style()->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &painter, this);
        }
    }

    for (int i = 0; i < m_tabRects.size(); ++i) {
        if (!m_tabRects.at(i).isValid())
            continue;
        const QStyleOptionTab tab = tabOption(i);
        if (!kitStyle) {
            style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, this);
            continue;
        }
        style()->drawControl(StyleElement::CE_RibbonTab, &tab, &painter, this);
        // The kit style draws a tab in two steps: the shape first, then the label on top through a
        // header option with the same rectangle, state and text.
        QStyleOptionHeader header;
        header.initFrom(this);
        header.rect = tab.rect;
        header.state = tab.state;
        header.text = tab.text;
        header.textAlignment = Qt::AlignCenter;
        style()->drawControl(StyleElement::CE_RibbonTabLabel, &header, &painter, this);
    }
}

QStyleOptionTab RibbonBar::tabOption(int index) const
{
    int visible = 0, last = -1, first = -1;
    for (int i = 0; i < m_tabRects.size(); ++i) {
        // Only tabs with a rectangle count. If page 0 of three is hidden, page 1 is drawn as the
        // beginning and page 2 as the end.
        if (m_tabRects.at(i).isValid()) {
            ++visible;
            last = i;
            if (first < 0)
                first = i;
        }
    }
    // Minimised with no popup open, no tab looks selected, although m_current still holds a page.
    const bool popupOpen = m_minimized && getPage(m_current) && getPage(m_current)->isVisible();
    const bool showSelected = !m_minimized || popupOpen;
    QStyleOptionTab tab;
    tab.initFrom(this);
    tab.shape = QTabBar::RoundedNorth;
    tab.rect = m_tabRects.value(index);
    tab.text = getPage(index) ? getPage(index)->title() : QString();
    // initFrom() copies the hover and focus state of the whole bar, which would light up every
    // tab; hover is then set again only for the tab under the pointer.
    tab.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (index == m_hoverTab)
        tab.state |= QStyle::State_MouseOver;
    if (showSelected && index == m_current)
        tab.state |= QStyle::State_Selected;
    tab.position = visible == 1     ? QStyleOptionTab::OnlyOneTab
                   : index == first ? QStyleOptionTab::Beginning
                   : index == last  ? QStyleOptionTab::End
                                    : QStyleOptionTab::Middle;
    tab.selectedPosition = !showSelected            ? QStyleOptionTab::NotAdjacent
                           : m_current == index - 1 ? QStyleOptionTab::PreviousIsSelected
                           : m_current == index + 1 ? QStyleOptionTab::NextIsSelected
                                                    : QStyleOptionTab::NotAdjacent;
    return tab;
}

void RibbonBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int tab = tabAt(event->pos());
    if (tab < 0)
        return;
    // A press outside an open popup closes it and can then arrive here as well. A press on the
    // same tab 20 ms after the closing is dropped, so the popup stays closed; one after 200 ms
    // opens it again.
    if (m_minimized && tab == m_popupClosedTab && m_popupClosedAt.isValid() &&
        m_popupClosedAt.elapsed() < 150)
        return; // this press closed the tab's own popup
    // Does nothing for the tab that is already current, but the popup below still opens for it.
    setCurrentPage(tab);
    if (m_minimized)
        showPagePopup();
}

void RibbonBar::pagePopupClosed()
{
    // Remembers which tab's popup closed and when, for the test in mousePressEvent().
    m_popupClosedTab = m_current;
    m_popupClosedAt.start();
    update();
}

void RibbonBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && tabAt(event->pos()) >= 0) {
        // The first press of the double click already went through mousePressEvent(), so a
        // minimised ribbon may have its popup open; it is closed before the mode changes.
        if (RibbonPage* page = getPage(m_current); page && m_minimized)
            page->setShown(false);
        setMinimized(!m_minimized);
    }
}

void RibbonBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void RibbonBar::mouseMoveEvent(QMouseEvent* event)
{
    const int hover = tabAt(event->pos());
    // Repaints only when the pointer crosses to another tab, not on every move.
    if (hover != m_hoverTab) {
        m_hoverTab = hover;
        update();
    }
}

void RibbonBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // No more move events come once the pointer is outside, so the last hovered tab has to be
    // cleared here.
    if (m_hoverTab >= 0) {
        m_hoverTab = -1;
        update();
    }
}

void RibbonBar::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event); // no menu-bar keyboard navigation over the ribbon
}

} // namespace HarloRibbon
