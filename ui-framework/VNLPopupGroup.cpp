/*
 * Gives a ribbon group a second group that drops down from it, and controls when that popup opens,
 * stays pinned and closes. Clicks on the option button and the kit's option action meet in
 * popupGroup, which opens either a reduced-group widget or the popup under the group. An
 * application-wide event filter follows the mouse and works the timer whose timeOut hides the
 * popup. The pinned state is held in m_locked and mirrored in the popup's kLocked property, which
 * a page change reads to show pinned popups again. Without an original group the constructor stops
 * early and popupGroup does nothing.
 */
#include "VNLPopupGroup.h"
#include "VNLGroupFlags.h"

#include "VNLBxocSetting.h"
#include "VNLGroupOptionButton.h"
#include "VNLReduedGroupWidget.h"
#include "VNLRibbonPopupSupport.h"

#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonSystemButton.h"

#include <QApplication>
#include <QCursor>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using HarloRibbon::RibbonBar;
using HarloRibbon::RibbonGroup;
using HarloRibbon::RibbonPage;

namespace {

int menuFrameWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_MenuDesktopFrameWidth);
}

QRect availableAt(const QPoint& point)
{
    // A point outside every screen falls back to the primary one; with no screen at all the
    // rectangle is null.
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

VNLPopupGroup::VNLPopupGroup(VNLGroup* owner) : VNLGroup(false, nullptr, nullptr), m_timer(new QTimer(this))
{
    if (!owner)
        return;
    m_originalGroup = owner->ribbonGroup();
    if (!originalGroup())
        return;
    if (QAction* option = originalGroup()->optionButtonAction())
        connect(option, &QAction::triggered, this, &VNLPopupGroup::popupGroup);
    createKitGroup();
    connect(m_timer, &QTimer::timeout, this, &VNLPopupGroup::timeOut);

    m_optionButton = new VNLGroupOptionButton(originalGroup());
    m_optionButton->setText(originalGroup()->title());
    // The click becomes the kit action's triggered signal, so it reaches popupGroup through the
    // connection above, together with any other listener of that action.
    connect(m_optionButton, &QToolButton::clicked, this, [this] {
        if (originalGroup() && originalGroup()->optionButtonAction())
            emit originalGroup()->optionButtonAction()->triggered(false);
    });
    m_optionButton->setVisible(originalGroup()->isVisible());
    placeOptionButton(originalGroup()->width());

    originalGroup()->setProperty("VNLRibbonGroup", true);
    originalGroup()->installEventFilter(this);
    // The filter on the application is what brings in the events of other widgets, such as the
    // main window's moves.
    qApp->installEventFilter(this);
    connectRibbonBar();
}

VNLPopupGroup::~VNLPopupGroup()
{
    // The filter goes first, since the teardown below hides and deletes widgets whose events would
    // otherwise come back into this object.
    qApp->removeEventFilter(this);
    if (originalGroup()) {
        originalGroup()->removeEventFilter(this);
        originalGroup()->setProperty("VNLRibbonGroup", false);
    }
    if (m_optionButton) {
        m_optionButton->hide();
        m_optionButton->deleteLater();
    }
    clearItems();
    delete ribbonGroup();
    setRibbonGroup(nullptr);
    delete m_reducedWidget;
}

void VNLPopupGroup::createKitGroup()
{
    RibbonGroup* original = originalGroup();
    QWidget* page = original->parentWidget();
    // The popup has the original's page as its parent, which is how currentPageChanged finds it
    // among the page's children.
    auto* kitGroup = new RibbonGroup(page);
    kitGroup->setTitle(original->title());
    kitGroup->setContextMenuPolicy(Qt::CustomContextMenu);
    if (page)
        connect(kitGroup, &QWidget::customContextMenuRequested, page, &QWidget::customContextMenuRequested);
    kitGroup->setWindowFlags(Qt::WindowFlags(VNLRibbonPopup::kFramelessWindowFlags));
    kitGroup->setControlsGrouping(bxocSettingBool(QStringLiteral("controls_grouping"), true));
    kitGroup->setControlsCentering(bxocSettingBool(QStringLiteral("controls_centering"), true));
    m_optionButtonHeight = bxocSettingInt(QStringLiteral("option_button_height"), 0);
    m_optionButtonDecreaseWidth = bxocSettingInt(QStringLiteral("optionbotton_decrease_width"), 0);
    kitGroup->setOptionButtonVisible(true);
    kitGroup->setProperty("VNLPopupRibbonGroup", true);
    kitGroup->setProperty(kLocked, false);
    connect(kitGroup->optionButtonAction(), &QAction::triggered, this, &VNLPopupGroup::lockGroup);
    if (page)
        disconnect(kitGroup, SIGNAL(actionTriggered(QAction*)), page, SLOT(actionTriggered(QAction*)));
    setRibbonGroup(kitGroup);
}

RibbonGroup* VNLPopupGroup::originalGroup() const
{
    // The guard holds a QWidget and the cast runs on every call: once a dying group is past its
    // RibbonGroup destructor the cast yields null, even before the guard itself is cleared.
    return qobject_cast<RibbonGroup*>(m_originalGroup.data());
}

RibbonBar* VNLPopupGroup::ribbonBar() const
{
    HarloRibbon::RibbonMainWindow* window = VNLGroup::findMainWindow(originalGroup());
    return window ? window->ribbonBar() : nullptr;
}

void VNLPopupGroup::connectRibbonBar()
{
    RibbonBar* bar = ribbonBar();
    if (!bar)
        return;
    connect(bar, &RibbonBar::minimizationChanged, this, &VNLPopupGroup::onMinimizationChanged);
    connect(bar, &RibbonBar::currentPageChanged, this, &VNLPopupGroup::currentPageChanged);
    HarloRibbon::RibbonSystemButton* systemButton = bar->getSystemButton();
    if (systemButton && systemButton->backstage())
        connect(systemButton->backstage(), &HarloRibbon::RibbonBackstageView::aboutToShow, this,
                &VNLPopupGroup::hidePopupGroup);
}

void VNLPopupGroup::setReduceState(bool pinned)
{
    RibbonGroup* kitGroup = ribbonGroup();
    // Pinning takes effect only on a popup that is showing; unpinning also hides it.
    if (kitGroup && pinned && kitGroup->isVisible()) {
        m_locked = true;
        kitGroup->setProperty(kLocked, true);
    } else if (kitGroup && !pinned) {
        m_locked = false;
        kitGroup->setProperty(kLocked, false);
        kitGroup->hide();
    }
    if (m_reducedWidget)
        m_reducedWidget->setReduceState(pinned);
}

void VNLPopupGroup::popupGroup()
{
    RibbonGroup* original = originalGroup();
    RibbonBar* bar = ribbonBar();
    if (!original || !ribbonGroup() || (bar && !bar->updatesEnabled()))
        return;
    QWidget* page = original->parentWidget();
    if (VNLRibbonPopup::isWindow(page)) {
        // The option buttons of a minimised ribbon's page keep their hover look otherwise.
        for (RibbonGroup* group : page->findChildren<RibbonGroup*>())
            for (VNLGroupOptionButton* button : group->findChildren<VNLGroupOptionButton*>())
                if (button->text() == group->title()) {
                    button->setAttribute(Qt::WA_UnderMouse, false);
                    button->update();
                }
    }
    // Remembered before the popup opens, so that timeOut can give the activation back.
    m_activeWindow = QApplication::activeWindow();
    if (original->isReduced())
        openReduced();
    else
        openUnderGroup();
}

void VNLPopupGroup::openReduced()
{
    RibbonGroup* original = originalGroup();
    if (m_reducedWidget && m_reducedWidget->isVisible()) {
        // Already open: timeOut runs on the next pass of the event loop in place of a rebuild.
        m_timer->start(0);
        return;
    }
    RibbonGroup* kitGroup = ribbonGroup();
    kitGroup->setMinimumWidth(0);
    int x = original->x();
    const int y = original->y();
    if (m_reducedWidget)
        m_reducedWidget->rebuild();
    else
        m_reducedWidget = new VNLReduedGroupWidget(original, kitGroup);
    const bool pageIsWindow = VNLRibbonPopup::isWindow(original->parentWidget());
    if (pageIsWindow)
        m_reducedWidget->setWindowFlags(Qt::Popup);
    else
        VNLRibbonPopup::makeFrameless(m_reducedWidget);
    m_reducedWidget->setOptionButtonVisible(!pageIsWindow);

    const int w = m_reducedWidget->sizeHint().width();
    const QRect available = availableAt(QPoint(x, y));
    const int maxX = available.right() - w + 1;
    const int g = original->sizeHint().width();
    // With a right edge of 1919 and a widget 300 wide, maxX is 1620 and the widget ends exactly at
    // 1919. The other case lines up the right edges of a wider group and the widget: a group 400
    // wide at 1519 with a frame of 1 moves x to 1619, and both end at 1918.
    if (x >= maxX)
        x = maxX;
    else if (g > w && g + menuFrameWidth() + x - 1 == available.right())
        x += g - w;
    m_reducedWidget->move(x, y);
    m_reducedWidget->show();
}

void VNLPopupGroup::openUnderGroup()
{
    RibbonGroup* original = originalGroup();
    RibbonGroup* kitGroup = ribbonGroup();
    // On a page that is a window the popup is a Qt::Popup, which Qt closes on a press outside it.
    // Changing the window flags hides a widget, so show has to come after this.
    if (VNLRibbonPopup::isWindow(original->parentWidget())) {
        kitGroup->setWindowFlags(Qt::Popup);
        kitGroup->setOptionButtonVisible(false);
    } else {
        VNLRibbonPopup::makeFrameless(kitGroup);
        kitGroup->setOptionButtonVisible(true);
    }
    if (kitGroup->minimumWidth() != original->width())
        kitGroup->setMinimumWidth(original->width());
    int gx = original->mapToGlobal(original->rect().topLeft()).x() - 3;
    const int gy = original->mapToGlobal(original->rect().bottomRight()).y() + 4;
    HarloRibbon::RibbonMainWindow* window = VNLGroup::findMainWindow(original);
    // In a maximised window the popup is kept off the screen's right edge. With that edge at 1919,
    // w 300 and f 1, a gx of 1700 becomes 1619, so the popup ends at 1918.
    if (window && window->windowState() == Qt::WindowMaximized) {
        const int f = menuFrameWidth();
        const QRect available = availableAt(QPoint(gx, gy));
        const int w = qMax(kitGroup->rect().width(), kitGroup->sizeHint().width());
        if (w + f + gx > available.right())
            gx = available.right() - w - f + 1;
    }
    kitGroup->move(gx, gy);
    kitGroup->resize(kitGroup->sizeHint());
    VNLGroup::recreateMenuWindows(kitGroup);
    kitGroup->show();
}

QRect VNLPopupGroup::optionButtonGeometry(const QRect& r, int n, int h, int d)
{
    const int top = r.bottom() - h;
    const int height = h; // from r.bottom - h to r.bottom - 1
    if (d == 0)
        return QRect(r.left(), top, n, height);
    if (d < 3)
        return QRect(r.left(), top, n - 2, height);
    // A group 200 wide with d = 10 gets a button 190 wide that starts 4 from the left and leaves 6
    // on the right.
    return QRect(r.left() + (d - 2) / 2, top, n - d, height);
}

void VNLPopupGroup::placeOptionButton(int newWidth)
{
    RibbonGroup* original = originalGroup();
    if (!m_optionButton || !original)
        return;
    // A configured height of 0 means the height of the group's font plus one pixel.
    const int h = m_optionButtonHeight != 0 ? m_optionButtonHeight : original->fontMetrics().height() + 1;
    m_optionButton->setGeometry(
        optionButtonGeometry(original->rect(), newWidth, h, m_optionButtonDecreaseWidth));
}

// The original group carries this filter as well as the application, so its events come here twice
// and the handling must bear repetition. No event is swallowed: QObject's version returns false.
bool VNLPopupGroup::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ActivationChange:
        if (!m_locked)
            trackMouse(event->type());
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched && watched == VNLGroup::findMainWindow(originalGroup()))
            hidePopupGroup();
        if (event->type() == QEvent::Resize && watched == originalGroup())
            placeOptionButton(static_cast<QResizeEvent*>(event)->size().width());
        break;
    case QEvent::StyleChange:
        if (watched == originalGroup() && ribbonGroup())
            ribbonGroup()->update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void VNLPopupGroup::trackMouse(QEvent::Type type)
{
    RibbonGroup* kitGroup = ribbonGroup();
    if (!kitGroup || !originalGroup())
        return;
    const QPoint cursor = QCursor::pos();
    const bool inside = VNLRibbonPopup::globalRect(originalGroup()).contains(cursor) ||
                        VNLRibbonPopup::globalRect(kitGroup).contains(cursor);
    // Mouse events elsewhere in the application end here while the popup is hidden.
    if (!inside && !kitGroup->isVisible())
        return;
    if (VNLRibbonPopup::followMouse(m_timer, inside, type))
        timeOut();
}

void VNLPopupGroup::lockGroup()
{
    // Flag and property change together, because currentPageChanged judges the popups of a page by
    // the property alone.
    m_locked = !m_locked;
    if (ribbonGroup())
        ribbonGroup()->setProperty(kLocked, m_locked);
}

void VNLPopupGroup::timeOut()
{
    if (!m_locked) {
        if (ribbonGroup())
            ribbonGroup()->hide();
        // An open modal dialog keeps the activation; otherwise the window that was active at
        // opening gets it back.
        if (m_activeWindow && !QApplication::activeModalWidget())
            QApplication::setActiveWindow(m_activeWindow);
    }
    // A QTimer repeats by default, so without the stop timeOut would run again and again, after a
    // start with 0 on every pass of the event loop.
    m_timer->stop();
}

void VNLPopupGroup::hidePopupGroup()
{
    // Only a pinned popup is closed here; an unpinned one is left to the mouse tracking.
    if (!m_locked)
        return;
    lockGroup();
    if (ribbonGroup())
        ribbonGroup()->hide();
}

void VNLPopupGroup::onReducedChanged(bool bisReduced)
{
    if (bisReduced) {
        // Drops the minimum width that openUnderGroup took from the group at its full size.
        if (ribbonGroup())
            ribbonGroup()->setMinimumWidth(0);
    } else if (m_reducedWidget) {
        // The widget is kept, as openReduced rebuilds an existing one.
        m_reducedWidget->close();
        m_reducedWidget->clear();
    }
}

void VNLPopupGroup::onMinimizationChanged(bool)
{
    RibbonGroup* kitGroup = ribbonGroup();
    if (m_locked) {
        lockGroup();
        if (kitGroup)
            kitGroup->hide();
    }
    if (m_reducedWidget) {
        m_reducedWidget->close();
        m_reducedWidget->deleteLater();
        // The next openReduced sees null and builds a new widget, while the old one is deleted
        // later from the event loop.
        m_reducedWidget = nullptr;
    }
    if (kitGroup && kitGroup->windowHandle()) {
        // Destroys the native window and marks the widget as not created, so that the next show
        // makes a fresh window.
        kitGroup->windowHandle()->destroy();
        kitGroup->setAttribute(Qt::WA_WState_Created, false);
    }
}

void VNLPopupGroup::currentPageChanged(RibbonPage* page)
{
    const bool keep = VNLRibbonPopup::keepPinnedOnPageChange(originalGroup());
    RibbonGroup* kitGroup = ribbonGroup();
    // With keep the popup is hidden but stays pinned in flag and property, ready for the loop
    // below when its page returns.
    if (m_locked) {
        if (!keep)
            lockGroup();
        if (kitGroup)
            kitGroup->hide();
    }
    if (m_reducedWidget && m_reducedWidget->isLocked() && m_reducedWidget->isVisible()) {
        if (!keep)
            m_reducedWidget->toggleLock();
        m_reducedWidget->hide();
    }
    if (!keep || !page)
        return;
    // A pinned popup on the new page may have been hidden just above by its own handler; this loop
    // shows it again. Groups without the property read as not locked and are left alone.
    for (QObject* child : page->children()) {
        if (auto* group = qobject_cast<RibbonGroup*>(child)) {
            if (group->property(kLocked).toBool())
                group->show();
        } else if (auto* reduced = qobject_cast<VNLReduedGroupWidget*>(child)) {
            if (reduced->pageButton() && reduced->isLocked())
                reduced->show();
        }
    }
}
