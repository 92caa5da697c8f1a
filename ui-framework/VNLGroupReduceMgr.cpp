/*
 * Runs the popup that a reduced ribbon group becomes: pinning it, closing it when the mouse leaves
 * or the main window changes, and restoring pinned groups on a page change. An application-wide
 * event filter drives it: layout events of the group's parent find or drop the page button, and
 * the group's own Show and Hide events switch popup mode on and off. The state is kept partly in
 * dynamic properties on the group, where the managers of other groups can read it.
 */
#include "VNLGroupReduceMgr.h"
#include "VNLGroupFlags.h"

#include "VNLGroup.h"
#include "VNLRibbonPopupSupport.h"

#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

using HarloRibbon::RibbonBar;
using HarloRibbon::RibbonGroup;
using HarloRibbon::RibbonPage;

namespace {
// Set by groupShown while the group is up as a pinnable popup; detachOptionButton clears it.
constexpr char kReducedPopup[] = "VNLRibbonReducedPopup";
// Tells how the last show went: true if reduced with a known page button. Hiding does not reset
// it.
constexpr char kReducedWidget[] = "VNLReduedGroupWidget";

RibbonBar* ribbonBarOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* bar = qobject_cast<RibbonBar*>(w))
            return bar;
    return nullptr;
}
} // namespace

// The event filter is installed in any style, so the reduce signals still come; the timeout and
// page tracking need the active style, which is read once here.
VNLGroupReduceMgr::VNLGroupReduceMgr(VNLGroup* owner, bool reduced)
    : m_reduced(reduced), m_owner(owner), m_timer(new QTimer(this))
{
    if (owner)
        m_groupWidget = owner->ribbonGroup();
    m_optionButton = VNLGroup::findOptionButton(group());
    m_styleActive = VNLRibbonPopup::isProductStyleActive();
    if (qApp)
        qApp->installEventFilter(this);
    if (!m_styleActive)
        return;
    connect(m_timer, &QTimer::timeout, this, &VNLGroupReduceMgr::onTimeOut);
    if (RibbonBar* bar = ribbonBarOf(group()))
        connect(bar, &RibbonBar::currentPageChanged, this, &VNLGroupReduceMgr::onCurrentPageChanged);
}

VNLGroupReduceMgr::~VNLGroupReduceMgr()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// Null when there is no group. The helpers called from eventFilter rely on its check and use the
// result untested.
RibbonGroup* VNLGroupReduceMgr::group() const
{
    return qobject_cast<RibbonGroup*>(m_groupWidget.data());
}

bool VNLGroupReduceMgr::hasPopupGroup() const
{
    return m_owner && m_owner->popupGroup();
}

bool VNLGroupReduceMgr::groupFlag(const char* name) const
{
    RibbonGroup* g = group();
    return g && g->property(name).toBool();
}

void VNLGroupReduceMgr::setGroupFlag(const char* name, bool value)
{
    if (RibbonGroup* g = group())
        g->setProperty(name, value);
}

// Acts only while the popup is up. Unpinning also hides the group; pinning is ignored when the
// group is not visible.
void VNLGroupReduceMgr::setReduceState(bool pinned)
{
    RibbonGroup* g = group();
    if (!g || !groupFlag(kReducedPopup))
        return;
    if (!pinned) {
        g->hide();
        setGroupFlag(kLocked, false);
    } else if (g->isVisible()) {
        setGroupFlag(kLocked, true);
    }
}

QToolButton* VNLGroupReduceMgr::pageButton() const
{
    return qobject_cast<QToolButton*>(m_pageButton.data());
}

// Events arrive here before their target gets them, whichever object that is, hence the
// comparisons with watched. Only a swallowed page button press returns true.
bool VNLGroupReduceMgr::eventFilter(QObject* watched, QEvent* event)
{
    RibbonGroup* g = group();
    if (!g)
        return false;
    switch (event->type()) {
    case QEvent::StyleChange:
        if (watched == g)
            g->update();
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_pageButton && m_pageButton)
            return pagePressSwallowed();
        break;
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ActivationChange:
        if (m_styleActive)
            trackMouse(event->type());
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        closePinnedOnWindowChange(watched);
        afterParentLayout(watched);
        break;
    case QEvent::LayoutRequest:
        afterParentLayout(watched);
        break;
    case QEvent::Destroy:
        if (watched == m_pageButton)
            m_pageButton.clear();
        break;
    case QEvent::Show:
        if (watched == g)
            groupShown();
        else if (watched == g->parentWidget())
            QTimer::singleShot(0, this, &VNLGroupReduceMgr::onAfterResize);
        break;
    case QEvent::Hide:
        if (watched == g)
            groupHidden();
        break;
    default:
        break;
    }
    return false;
}

bool VNLGroupReduceMgr::pagePressSwallowed()
{
    if (!m_styleActive || hasPopupGroup())
        return false;
    if (groupFlag(kReducedPopup))
        return true; // the press would close the popup and open it again
    RibbonGroup* g = group();
    if (VNLRibbonPopup::isWindow(g->parentWidget()))
        return false;
    // The button has not handled the press yet, so the group is already frameless if the button
    // then shows it.
    VNLRibbonPopup::makeFrameless(g);
    VNLGroup::recreateMenuWindows(g);
    return false;
}

void VNLGroupReduceMgr::trackMouse(QEvent::Type type)
{
    RibbonGroup* g = group();
    if (!m_pageButton || !groupFlag(kReducedPopup) || groupFlag(kLocked))
        return;
    const QPoint cursor = QCursor::pos();
    // Judged by cursor position because Enter and Leave may belong to any widget; counting the
    // button's rectangle lets the mouse travel between button and popup.
    const bool inside = VNLRibbonPopup::globalRect(m_pageButton).contains(cursor) ||
                        VNLRibbonPopup::globalRect(g).contains(cursor);
    // An open menu of the popup keeps it open as well.
    if (VNLRibbonPopup::followMouse(m_timer, inside || QApplication::activePopupWidget(), type))
        onTimeOut();
}

void VNLGroupReduceMgr::closePinnedOnWindowChange(QObject* watched)
{
    RibbonGroup* g = group();
    if (!m_styleActive || hasPopupGroup() || !groupFlag(kLocked))
        return;
    QWidget* window = VNLGroup::findMainWindow(g);
    if (window && watched == window) {
        g->hide();
        setGroupFlag(kLocked, false);
    }
}

// The parent has not handled the event yet, so unless it is a window the lookup waits for the
// event loop; onAfterResize tests the group again for that reason.
void VNLGroupReduceMgr::afterParentLayout(QObject* watched)
{
    QWidget* parent = group()->parentWidget();
    if (!parent || watched != parent)
        return;
    if (parent->isWindow())
        onAfterResize();
    else
        QTimer::singleShot(0, this, &VNLGroupReduceMgr::onAfterResize);
}

void VNLGroupReduceMgr::groupShown()
{
    RibbonGroup* g = group();
    QWidget* page = g->parentWidget();
    if (VNLRibbonPopup::isWindow(page)) {
        // The page button keeps its hover look after its popup closed otherwise.
        for (QToolButton* button : page->findChildren<QToolButton*>())
            if (button->text() == g->title()) {
                button->setAttribute(Qt::WA_UnderMouse, false);
                button->update();
            }
    }
    // Compared with the last known state, so reducedChanged marks a real change: m_reduced false
    // and isReduced() true gives reducedChanged(true), ahead of reducedGroupShow.
    if (g->isReduced() != m_reduced) {
        VNLGroup::recreateMenuWindows(g);
        m_reduced = g->isReduced();
        emit reducedChanged(m_reduced);
    }
    // Until onAfterResize has found the page button, a show counts as an ordinary one and popup
    // mode does not start.
    if (m_reduced && m_pageButton) {
        if (!hasPopupGroup() && m_styleActive && !VNLRibbonPopup::isWindow(page)) {
            g->setOptionButtonVisible(true);
            setGroupFlag(kReducedPopup, true);
            attachOptionButton();
        }
        setGroupFlag(kReducedWidget, true);
        emit reducedGroupShow();
    } else {
        setGroupFlag(kReducedWidget, false);
    }
}

void VNLGroupReduceMgr::groupHidden()
{
    RibbonGroup* g = group();
    // A change of state ends popup mode whatever the flags say; a group that is no longer reduced
    // then returns below without reducedGroupHide.
    if (g->isReduced() != m_reduced) {
        if (m_styleActive)
            detachOptionButton();
        m_reduced = g->isReduced();
        emit reducedChanged(m_reduced);
    }
    if (!m_reduced)
        return;
    // kLocked stays as it is, so onCurrentPageChanged can bring a pinned group back when its page
    // returns.
    if (!hasPopupGroup() && m_styleActive && groupFlag(kReducedPopup)) {
        detachOptionButton();
        g->setWindowFlags(Qt::Popup);
    }
    emit reducedGroupHide();
}

// While the group is a pinnable popup its option button pins it instead of being one of its commands.
void VNLGroupReduceMgr::attachOptionButton()
{
    RibbonGroup* g = group();
    // A second connection would toggle the pin twice on one click, leaving it unchanged.
    connect(g->optionButtonAction(), SIGNAL(triggered(bool)), this, SLOT(onClickLockedOptionButton()),
            Qt::UniqueConnection);
    if (m_optionButton)
        disconnect(m_optionButton, SIGNAL(triggered(QAction*)), g, SIGNAL(actionTriggered(QAction*)));
}

void VNLGroupReduceMgr::detachOptionButton()
{
    RibbonGroup* g = group();
    g->setOptionButtonVisible(false);
    setGroupFlag(kReducedPopup, false);
    disconnect(g->optionButtonAction(), SIGNAL(triggered(bool)), this, SLOT(onClickLockedOptionButton()));
    if (m_optionButton) {
        // Dropping the forward first leaves exactly one, even when attachOptionButton never ran.
        disconnect(m_optionButton, SIGNAL(triggered(QAction*)), g, SIGNAL(actionTriggered(QAction*)));
        connect(m_optionButton, SIGNAL(triggered(QAction*)), g, SIGNAL(actionTriggered(QAction*)));
    }
}

void VNLGroupReduceMgr::onAfterResize()
{
    RibbonGroup* g = group();
    if (!g)
        return;
    // The button is looked up once per reduction and forgotten when the group is found at full
    // size again.
    if (!g->isReduced())
        m_pageButton.clear();
    else if (!m_pageButton)
        m_pageButton = VNLGroup::findReducedGroupButton(g);
}

void VNLGroupReduceMgr::onTimeOut()
{
    if (!m_styleActive)
        return;
    if (RibbonGroup* g = group(); g && g->isReduced())
        g->hide();
    m_timer->stop();
}

void VNLGroupReduceMgr::onClickLockedOptionButton()
{
    RibbonGroup* g = group();
    if (!m_styleActive || !g)
        return;
    const bool pinned = !groupFlag(kLocked);
    setGroupFlag(kLocked, pinned);
    // The kit's hidePopup closes the group's window: asked for only when unpinning, so a pin keeps it open.
    if (!pinned)
        g->hidePopup();
}

bool VNLGroupReduceMgr::keepPinned() const
{
    return VNLRibbonPopup::keepPinnedOnPageChange(group());
}

void VNLGroupReduceMgr::onCurrentPageChanged(RibbonPage* page)
{
    RibbonGroup* g = group();
    if (!m_styleActive || !g)
        return;
    // Settled before hide(), whose groupHidden call changes the group's flags.
    const bool keep = keepPinned();
    if (groupFlag(kReducedPopup)) {
        g->hide();
        if (!keep) {
            setGroupFlag(kLocked, false);
            return;
        }
    } else if (!keep) {
        return;
    }
    if (!page || !m_pageButton)
        return;
    for (RibbonGroup* child : page->findChildren<RibbonGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Picks the new page's pinned groups that are not up yet. A pinned group hidden earlier
        // has kLocked true and kReducedPopup false, so it is shown; one already up has both true
        // and is skipped.
        if (!child->property(kLocked).toBool() || child->property(kReducedPopup).toBool())
            continue;
        if (!VNLRibbonPopup::isWindow(page))
            VNLRibbonPopup::makeFrameless(child);
        child->show();
    }
}
