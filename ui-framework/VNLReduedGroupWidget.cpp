/*
 * Shows the commands of two ribbon groups in one frameless widget, one half above the other.
 * rebuild fills both halves from the groups' actions and starts a zero timer, whose timeOut hides
 * the original group and shows the widget. After that an application-wide event filter, the
 * halves' actionTriggered signal and the backstage view decide when it closes. m_locked holds off
 * closing by mouse tracking or by a command.
 */
#include "VNLReduedGroupWidget.h"
#include "VNLGroupFlags.h"

#include "VNLBxocSetting.h"
#include "VNLDropDownMenu.h"
#include "VNLGroup.h"
#include "VNLRibbonPopupSupport.h"

#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonSystemButton.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using HarloRibbon::RibbonGroup;

namespace {

// Actions and layout items are matched by position. The result is null without a layout, past its
// last item, or for an item that is no QToolButton, and the build methods then skip that action.
QToolButton* buttonAt(RibbonGroup* group, int index)
{
    QLayoutItem* item = group->layout() ? group->layout()->itemAt(index) : nullptr;
    return item ? qobject_cast<QToolButton*>(item->widget()) : nullptr;
}
} // namespace

VNLReduedGroupWidget::VNLReduedGroupWidget(RibbonGroup* originalGroup, RibbonGroup* popupKitGroup)
    : QWidget(originalGroup ? originalGroup->parentWidget() : nullptr,
              Qt::WindowFlags(VNLRibbonPopup::kFramelessWindowFlags)),
      m_originalGroup(originalGroup), m_popupKitGroup(popupKitGroup), m_switchTimer(new QTimer(this)),
      m_hideTimer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    connect(m_switchTimer, &QTimer::timeout, this, &VNLReduedGroupWidget::timeOut);
    connect(m_hideTimer, &QTimer::timeout, this, &VNLReduedGroupWidget::delayHide);
    m_addSeparator = bxocSettingBool(QStringLiteral("add_separator"), true);
    m_controlsGrouping = bxocSettingBool(QStringLiteral("controls_grouping"), true);
    m_controlsCentering = bxocSettingBool(QStringLiteral("controls_centering"), true);
    // The filter sits on the application because the events that matter also go to other objects:
    // the page button, the main window and whatever the mouse enters.
    qApp->installEventFilter(this);
    rebuild();
}

VNLReduedGroupWidget::~VNLReduedGroupWidget()
{
    disconnect(m_switchTimer, &QTimer::timeout, this, &VNLReduedGroupWidget::timeOut);
    qApp->removeEventFilter(this);
}

RibbonGroup* VNLReduedGroupWidget::originalGroup() const
{
    // A group whose destructor has moved on to its base classes no longer passes qobject_cast, so
    // callers get null.
    return qobject_cast<RibbonGroup*>(m_originalGroup.data());
}

RibbonGroup* VNLReduedGroupWidget::popupKitGroup() const
{
    return qobject_cast<RibbonGroup*>(m_popupKitGroup.data());
}

void VNLReduedGroupWidget::clear()
{
    while (QLayoutItem* item = layout()->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so both go. The QPointers to the halves
        // turn null by themselves.
        delete item->widget();
        delete item;
    }
    if (originalGroup())
        VNLGroup::recreateMenuWindows(originalGroup());
    if (popupKitGroup())
        VNLGroup::recreateMenuWindows(popupKitGroup());
}

RibbonGroup* VNLReduedGroupWidget::newHalf()
{
    auto* half = new RibbonGroup(this);
    half->setContextMenuPolicy(Qt::CustomContextMenu);
    if (parentWidget())
        connect(half, &QWidget::customContextMenuRequested, parentWidget(),
                &QWidget::customContextMenuRequested);
    // A command run from either half closes the widget through hidePopupMode unless it is pinned.
    connect(half, &RibbonGroup::actionTriggered, this, &VNLReduedGroupWidget::hidePopupMode);
    return half;
}

void VNLReduedGroupWidget::rebuild()
{
    clear();
    if (!originalGroup() || !popupKitGroup())
        return;
    buildTop();
    buildBottom();
    layout()->addWidget(m_bottomGroup);
    HarloRibbon::RibbonMainWindow* window = VNLGroup::findMainWindow(originalGroup());
    HarloRibbon::RibbonBar* bar = window ? window->ribbonBar() : nullptr;
    HarloRibbon::RibbonSystemButton* systemButton = bar ? bar->getSystemButton() : nullptr;
    // rebuild can run again for the same backstage; the unique connection keeps
    // onHideReduedGroupWidget from being called twice.
    if (systemButton && systemButton->backstage())
        connect(systemButton->backstage(), &HarloRibbon::RibbonBackstageView::aboutToShow, this,
                &VNLReduedGroupWidget::onHideReduedGroupWidget, Qt::UniqueConnection);
    m_pageButton = VNLGroup::findReducedGroupButton(originalGroup());
    // With interval 0 the timer fires on return to the event loop, so the groups are swapped after
    // the current call has finished.
    m_switchTimer->start(0);
}

void VNLReduedGroupWidget::buildTop()
{
    m_topGroup = newHalf();
    const QList<QAction*> actions = originalGroup()->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QToolButton* button = buttonAt(originalGroup(), i);
        if (!button)
            continue;
        auto* dropDown = qobject_cast<VNLDropDownMenu*>(button->menu());
        // A drop-down with a main action is carried over as that action plus the same menu object,
        // with the button's own popup mode. Anything else passes its plain action without a menu.
        if (dropDown && dropDown->mainAction())
            m_topGroup->addAction(dropDown->mainAction(), Qt::ToolButtonTextBesideIcon, dropDown,
                                  button->popupMode());
        else
            m_topGroup->addAction(actions.at(i), Qt::ToolButtonTextBesideIcon, nullptr,
                                  QToolButton::MenuButtonPopup);
    }
    m_topGroup->setProperty("VNLReduedGroupWidgetTop", true);
    layout()->addWidget(m_topGroup);
}

void VNLReduedGroupWidget::buildBottom()
{
    m_bottomGroup = newHalf();
    m_bottomGroup->setControlsGrouping(m_controlsGrouping);
    m_bottomGroup->setControlsCentering(m_controlsCentering);
    const QList<QAction*> actions = popupKitGroup()->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QToolButton* button = buttonAt(popupKitGroup(), i);
        if (!button)
            continue;
        auto* dropDown = qobject_cast<VNLDropDownMenu*>(button->menu());
        if (dropDown && dropDown->mainAction())
            m_bottomGroup->addAction(dropDown->mainAction(), Qt::ToolButtonTextBesideIcon, dropDown,
                                     QToolButton::MenuButtonPopup);
        else
            m_bottomGroup->addAction(actions.at(i), Qt::ToolButtonTextBesideIcon, nullptr,
                                     QToolButton::MenuButtonPopup);
        // Follows each button taken over, the last one too: three buttons give three separators.
        if (m_addSeparator)
            m_bottomGroup->addSeparator();
    }
    m_bottomGroup->setProperty("VNLReduedGroupWidgetBottom", true);
    m_bottomGroup->setProperty(kLocked, false);
    m_bottomGroup->setOptionButtonVisible(true);
    // Without this, a click on the option button would come out as actionTriggered and reach
    // hidePopupMode, closing an unpinned widget just when the user wants to pin it. The click goes
    // to onLockGroup instead.
    if (QToolButton* option = VNLGroup::findOptionButton(m_bottomGroup))
        disconnect(option, SIGNAL(triggered(QAction*)), m_bottomGroup, SIGNAL(actionTriggered(QAction*)));
    connect(m_bottomGroup->optionButtonAction(), &QAction::triggered, this,
            &VNLReduedGroupWidget::onLockGroup);
    m_bottomGroup->setTitle(originalGroup()->title());
}

// Unpinning also hides the widget. Pinning works only while it is visible; on a hidden one the
// call changes nothing.
void VNLReduedGroupWidget::setReduceState(bool pinned)
{
    if (!pinned) {
        m_locked = false;
        if (m_bottomGroup)
            m_bottomGroup->setProperty(kLocked, false);
        hide();
    } else if (isVisible()) {
        m_locked = true;
        if (m_bottomGroup)
            m_bottomGroup->setProperty(kLocked, true);
    }
}

void VNLReduedGroupWidget::setOptionButtonVisible(bool visible)
{
    if (m_bottomGroup)
        m_bottomGroup->setOptionButtonVisible(visible);
}

void VNLReduedGroupWidget::timeOut()
{
    if (originalGroup())
        originalGroup()->hide();
    show();
    // QTimer repeats by default, so without the stop the swap would run on every pass of the event
    // loop.
    m_switchTimer->stop();
}

void VNLReduedGroupWidget::hidePopupMode(QAction*)
{
    if (isVisible() && !m_locked)
        hide();
}

void VNLReduedGroupWidget::delayHide()
{
    hide();
    m_hideTimer->stop();
}

void VNLReduedGroupWidget::onLockGroup()
{
    m_locked = !m_locked;
    if (m_bottomGroup)
        m_bottomGroup->setProperty(kLocked, m_locked);
}

void VNLReduedGroupWidget::onHideReduedGroupWidget()
{
    // Unpinning goes through onLockGroup, which toggles, hence the check; it also updates the
    // property on the bottom half.
    if (m_locked)
        onLockGroup();
    hide();
}

QToolButton* VNLReduedGroupWidget::pageButton() const
{
    return qobject_cast<QToolButton*>(m_pageButton.data());
}

bool VNLReduedGroupWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every event of the application, so a hidden widget passes them on at once.
    if (!isVisible())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ActivationChange:
        if (!m_locked)
            trackMouse(event->type());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_pageButton && watched == m_pageButton)
            return true; // the page button would close and reopen the kit's popup
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // A pinned widget would stay behind when the main window is moved, resized or changes
        // state, so it is unpinned and hidden.
        if (m_locked && watched && watched == VNLGroup::findMainWindow(originalGroup())) {
            onLockGroup();
            hide();
        }
        break;
    case QEvent::StyleChange:
        if (watched == this)
            update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void VNLReduedGroupWidget::trackMouse(QEvent::Type type)
{
    const QPoint cursor = QCursor::pos();
    const bool inWidget = rect().contains(mapFromGlobal(cursor));
    const bool inButton = m_pageButton && m_pageButton->rect().contains(m_pageButton->mapFromGlobal(cursor));
    // An open popup counts as inside, so moving into a menu opened from a half does not close the
    // widget. followMouse works with m_hideTimer for a delayed close; when it returns true the
    // widget closes right away.
    if (VNLRibbonPopup::followMouse(m_hideTimer, inWidget || inButton || QApplication::activePopupWidget(),
                                    type))
        delayHide();
}

void VNLReduedGroupWidget::mousePressEvent(QMouseEvent* event)
{
    // The position is relative to the widget, so a press at x = -3 lies outside and closes it.
    if (!rect().contains(event->pos()))
        hide();
}

void VNLReduedGroupWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PrimitiveElement(PE_PopupGroupFrame), &option, &painter, this);
}
