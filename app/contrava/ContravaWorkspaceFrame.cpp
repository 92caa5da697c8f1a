/*
 * Runs the workspace of one document: it switches between module frames and controls the ribbon
 * that all documents of a form share. Activation attaches the frame to the ribbon, taking it from
 * the previous owner, and deactivation or destruction detaches it. Each frame remembers its own
 * display state (full, tabs only, or quick access commands only). A change passes through
 * selectRibbonState and a checkable action to applyRibbonState, which updates the ribbon and
 * publishes the state to the shared permission manager. The frame also answers the help, about,
 * login and feedback commands.
 */
#include "ContravaWorkspaceFrame.h"

#include "ContravaRibbonStatusBar.h"
#include "IVNLAppDesktop.h"
#include "IVNLFrameFactory.h"
#include "KVXCollector.h"
#include "KVXLoginManager.h"
#include "KVXQAService.h"
#include "KVXStyleHelper.h"
#include "KVXUtilityAboutFrame.h"
#include "KVXUtilityApp.h"
#include "VNLActionContainer.h"
#include "VNLFrameInfo.h"
#include "VNLFrameworkConsts.h"
#include "VNLMainToolBar.h"
#include "VNLPaths.h"
#include "VNLRibbonBarBuilder.h"
#include "actions/HDHelpDocument.h"
#include "hxBizEngine.h"
#include "program/HDPermissionManager.h"

#include "RibbonBar.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include <algorithm>
#include <exception>

using HarloRibbon::RibbonBar;
using HarloRibbon::RibbonQuickAccessBar;

namespace {

Q_LOGGING_CATEGORY(lcWorkspace, "contrava.workspace")

const QString kFrameName = QStringLiteral("workspace");
// The frame whose commands the shared ribbon shows, kept on the ribbon bar.
const char* const kRibbonOwner = "contravaWorkspaceOwner";
const QString kSkin = QStringLiteral("default");

bool qaSupported()
{
    // Without an application object the service counts as unsupported.
    KVXUtilityApp* app = KVXUtilityApp::current();
    return app && app->isSupportQA();
}

void publishRibbonState(int state)
{
    HDPermissionManager::getInstance()->setRibbonBarStyle(state);
}

} // namespace

ContravaWorkspaceFrame::ContravaWorkspaceFrame(const QString& itemName)
    : VNLWorkSpaceFrame(), m_itemName(itemName)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->hide(); // nothing is put on it; it only carries the skin
    KVXStyleHelper::getInstance()->setStyle(m_toolBar, kSkin);
    VNLFrameInfo info;
    info.name = kFrameName;
    setFrameInfo(info);
    if (KVXUtilityApp* app = KVXUtilityApp::current()) {
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigLoginFinished, this, &ContravaWorkspaceFrame::slotLoginFinished,
                    Qt::UniqueConnection);
    }
    KVXStyleHelper::getInstance()->setStyle(this, kSkin);
    // The display choices must exist before initialize, which checks one of them.
    createActions();
}

ContravaWorkspaceFrame::~ContravaWorkspaceFrame()
{
    // A frame can go without having been deactivated. The quick access actions are its children
    // and still exist here, so the ribbon can give them up before QObject deletes them.
    detachFromRibbon();
}

// The program's own pictures live in a static library: naming its resources keeps them linked in.
static void initProgramResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper stands outside
    // the unnamed one above.
    Q_INIT_RESOURCE(ContravaProgram);
}

void ContravaWorkspaceFrame::createActions()
{
    initProgramResources();
    using Slot = void (ContravaWorkspaceFrame::*)();
    const auto make = [this](QObject* parent, const QString& text, const char* name, bool checkable,
                             Slot slot) {
        auto* action = new QAction(text, parent);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(checkable);
        // A display choice runs when it becomes checked; its slot ignores the unchecking.
        connect(action, checkable ? &QAction::toggled : &QAction::triggered, this, slot);
        return action;
    };
    m_helpAction = make(this, tr("Help"), "Help", false, &ContravaWorkspaceFrame::onHelp);
    m_aboutAction = make(this, tr("About"), "About", false, &ContravaWorkspaceFrame::onAbout);
    m_loginAction = make(this, tr("Login"), "Login", false, &ContravaWorkspaceFrame::onLogin);
    m_feedBackAction = make(this, tr("FeedBack"), "FeedBack", false, &ContravaWorkspaceFrame::onFeedBack);
    const QString images = QStringLiteral(":/contrava/images/");
    m_helpAction->setIcon(QIcon(images + QStringLiteral("help.png")));
    m_aboutAction->setIcon(QIcon(images + QStringLiteral("about.png")));
    m_loginAction->setIcon(QIcon(images + QStringLiteral("login.png")));
    m_feedBackAction->setIcon(QIcon(images + QStringLiteral("feedback.png")));

    // The three display choices: exactly one is checked.
    m_displayGroup = new QActionGroup(this);
    m_displayGroup->setExclusive(true);
    // A QAction whose parent is a QActionGroup joins that group by itself, so no addAction call is
    // needed for the three choices.
    m_minimizeToTabAction = make(m_displayGroup, tr("Show Tabs Only"), "MinimizeToTab", true,
                                 &ContravaWorkspaceFrame::onMinimizeToTab);
    m_minimizeToToolBarAction = make(m_displayGroup, tr("Show Quick Access Commands Only"),
                                     "MinimizeToToolBar", true, &ContravaWorkspaceFrame::onMinimizeToToolBar);
    m_maximizeAction = make(m_displayGroup, tr("Show Tabs and Commands"), "MaximizeRibbon", true,
                            &ContravaWorkspaceFrame::onMaximizeRibbon);
}

QList<QAction*> ContravaWorkspaceFrame::quickAccessActions() const
{
    // Attaching, detaching and showing all walk this list, so an action added here is covered by
    // all three.
    return {m_helpAction, m_aboutAction, m_loginAction, m_feedBackAction};
}

void ContravaWorkspaceFrame::registerFrameFactory() {}

RibbonBar* ContravaWorkspaceFrame::ribbonBar()
{
    // Null when the builder is missing or of another kind; callers have to check.
    auto* builder = dynamic_cast<VNLRibbonBarBuilder*>(getToolBarBuilder());
    return builder ? builder->ribbonBar() : nullptr;
}

void ContravaWorkspaceFrame::initialize()
{
    // The pages lose their tabs first: a minimised ribbon shows its pages as popups, which hiding would
    // only close.
    if (RibbonBar* bar = ribbonBar()) {
        for (int i = 0; i < bar->getPageCount(); ++i) {
            if (HarloRibbon::RibbonPage* page = bar->getPage(i))
                page->setVisible(false);
        }
    }
    selectRibbonState(RibbonMinimizedToToolBar);
}

// Makes the checked action and the applied state agree. From initialize no choice is checked yet,
// so setChecked(true) emits toggled, which runs onMinimizeToToolBar and through it
// applyRibbonState. If the choice is already checked, toggled would not fire, and the state is
// applied directly. Any value other than the two minimised states selects the full ribbon.
void ContravaWorkspaceFrame::selectRibbonState(int state)
{
    QAction* choice = state == RibbonMinimizedToTabs      ? m_minimizeToTabAction
                      : state == RibbonMinimizedToToolBar ? m_minimizeToToolBarAction
                                                          : m_maximizeAction;
    if (choice->isChecked())
        applyRibbonState(state);
    else
        choice->setChecked(true); // runs the choice's command
}

QString ContravaWorkspaceFrame::getDefaultItemName()
{
    return m_itemName;
}

IVNLFrameLayout* ContravaWorkspaceFrame::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* ContravaWorkspaceFrame::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* ContravaWorkspaceFrame::createToolBar()
{
    auto* container = dynamic_cast<VNLActionContainer*>(getActionContainer());
    return new VNLMainToolBar(container, VNLWorkSpaceFrame::getToolBarBuilder());
}

void ContravaWorkspaceFrame::loadState() {}

void ContravaWorkspaceFrame::saveState()
{
    // The value is read from the shared permission manager, not from m_ribbonState, so with
    // several documents open it may be another one's choice. Without a desktop nothing is written.
    if (IVNLDesktop* desktop = getDesktop())
        desktop->writeInteger(QStringLiteral("frame"), QStringLiteral("toolbar"),
                              HDPermissionManager::getInstance()->getRibbonBarStyle());
}

bool ContravaWorkspaceFrame::getFreeOnChange()
{
    return false;
}

void ContravaWorkspaceFrame::updateActions() {}

void ContravaWorkspaceFrame::getStatusBarItems(QStringList&) {}

void ContravaWorkspaceFrame::setCurrentPage(const QString& pageName)
{
    VNLWorkSpaceFrame::setCurrentPage(pageName);
    // A page is known if its frame was already made or a factory can still make it; the second
    // test lets a first visit through. For "COMPARE" the address opened below is "workspace", the
    // separator and "COMPARE".
    const bool known =
        getChildFrame(pageName) != nullptr ||
        std::any_of(factories().begin(), factories().end(), [&pageName](IVNLFrameFactory* factory) {
            return factory && factory->frameName() == pageName;
        });
    if (!known) {
        qCWarning(lcWorkspace).noquote() << "The workspace has no module frame" << pageName;
        return;
    }
    // A module frame that throws while it opens is logged, and the exception does not reach the
    // caller.
    try {
        openFrameURL(kFrameName + g_sUrlSeparator + pageName, QString());
    } catch (const std::exception& e) {
        qCWarning(lcWorkspace).noquote()
            << "Switching to the module frame" << pageName << "failed:" << e.what();
    }
}

QString ContravaWorkspaceFrame::helpFilePath()
{
    return exePath() + QStringLiteral("Contrava Help Document.chm");
}

QString ContravaWorkspaceFrame::helpDocumentPath()
{
    const QString own = helpFilePath();
    // Only the first file is tested; the PDF path is returned whether or not that file exists.
    return QFile::exists(own) ? own : exePath() + QStringLiteral("HELP.pdf");
}

void ContravaWorkspaceFrame::onHelp()
{
    HDHelpDocument::show(helpDocumentPath(), window());
}

void ContravaWorkspaceFrame::onAbout()
{
    // The document may close while the box runs (its window closed), and its child box with it.
    QPointer<KVXUtilityAboutFrame> about = new KVXUtilityAboutFrame(this);
    about->exec();
    // If the frame was destroyed during exec, the QPointer is null by now and the delete does
    // nothing.
    delete about.data();
}

void ContravaWorkspaceFrame::onLogin()
{
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Login"), QStringLiteral("LoginEntry"), {}, -1);
    KVXLoginManager::getInstance()->loginPrompt(KVXLaunchLoginPage);
}

void ContravaWorkspaceFrame::onFeedBack()
{
    // Asked again at the click, because the action's visibility was settled when the display state
    // was last applied.
    if (qaSupported())
        KVXQAService::getInstance()->showUSerQAWindow();
}

void ContravaWorkspaceFrame::slotLoginFinished()
{
    // Each open document is connected to the engine's signal, so one login can refresh the text
    // several times. A status bar of another kind, or none, is left alone.
    if (auto* bar = dynamic_cast<ContravaRibbonStatusBar*>(getStatusBar()))
        bar->updateStatusText();
}

void ContravaWorkspaceFrame::onPagePoping(bool& allow)
{
    // The answer goes back through the reference: pages may pop up in the full and tabs-only
    // states, but not while only the quick access commands show.
    allow = m_ribbonState != RibbonMinimizedToToolBar;
}

void ContravaWorkspaceFrame::onMinimizeToTab()
{
    if (m_minimizeToTabAction->isChecked())
        applyRibbonState(RibbonMinimizedToTabs);
}

void ContravaWorkspaceFrame::onMinimizeToToolBar()
{
    if (m_minimizeToToolBarAction->isChecked())
        applyRibbonState(RibbonMinimizedToToolBar);
}

void ContravaWorkspaceFrame::onMaximizeRibbon()
{
    if (m_maximizeAction->isChecked())
        applyRibbonState(RibbonShown);
}

// Carries out a display state. Full: not minimised, tab bar shown, quick access commands hidden.
// Tabs only: minimised, tab bar shown, commands hidden. Quick access only: minimised, tab bar
// hidden, commands shown.
void ContravaWorkspaceFrame::applyRibbonState(int state)
{
    RibbonBar* bar = ribbonBar();
    // Set before the ribbon is touched: should setMinimized report the change, syncWithRibbon
    // finds the state already matching and returns instead of selecting another one.
    m_ribbonState = state;
    publishRibbonState(state);
    setQuickAccessActionsVisible(state == RibbonMinimizedToToolBar);
    // Without a ribbon the state is still remembered and published; attachToRibbon applies it once
    // there is one.
    if (!bar)
        return;
    bar->setMinimized(state != RibbonShown);
    bar->setTabBarVisible(state != RibbonMinimizedToToolBar);
    bar->updateGeometry();
}

void ContravaWorkspaceFrame::setQuickAccessActionsVisible(bool visible)
{
    RibbonBar* bar = ribbonBar();
    RibbonQuickAccessBar* quickAccess = bar ? bar->quickAccessBar() : nullptr;
    if (!quickAccess)
        return;
    for (QAction* action : quickAccessActions()) {
        // Without the help-and-question service there is nothing to give feedback to.
        const bool show = visible && (action != m_feedBackAction || qaSupported());
        quickAccess->setActionVisible(action, show);
    }
}

void ContravaWorkspaceFrame::onViewPage()
{
    setRibbonPage(0);
}

void ContravaWorkspaceFrame::onComparePage()
{
    setRibbonPage(1);
}

void ContravaWorkspaceFrame::onAccountPage()
{
    setRibbonPage(2);
}

void ContravaWorkspaceFrame::onHelpPage()
{
    setRibbonPage(3);
}

void ContravaWorkspaceFrame::setRibbonPage(int index)
{
    // The page slots above pass fixed indexes 0 to 3, so they count on the ribbon's pages standing
    // in the order view, compare, account, help.
    if (RibbonBar* bar = ribbonBar())
        bar->setCurrentPage(index);
}

void ContravaWorkspaceFrame::showQuickAccessCustomizeMenu(QMenu* menu)
{
    if (!menu)
        return;
    // The menu is filled anew each time. QMenu::clear deletes only actions the menu owns; these
    // belong to m_displayGroup and survive.
    menu->clear();
    menu->addAction(m_minimizeToTabAction);
    menu->addAction(m_minimizeToToolBarAction);
    menu->addAction(m_maximizeAction);
}

void ContravaWorkspaceFrame::minimizationChanged(bool)
{
    // Each call moves on to the next display state: full -> tabs -> tool bar -> full.
    static const int next[] = {RibbonMinimizedToTabs, RibbonMinimizedToToolBar, RibbonShown};
    // The current state is the index, so the cycle holds only while full, tabs and tool bar are
    // numbered 0, 1 and 2. qBound keeps any other value inside the table.
    selectRibbonState(next[qBound(0, m_ribbonState, 2)]);
}

// Follows a change made on the ribbon itself. If a full ribbon reports true, the state says not
// minimised, the two differ, and tabs only is selected. In the quick access state a report of true
// already agrees, so that state is not turned into tabs only.
void ContravaWorkspaceFrame::syncWithRibbon(bool minimized)
{
    // The ribbon's own toggle (its button, a double click on a tab): full <-> minimised to tabs.
    if (minimized == (m_ribbonState != RibbonShown))
        return;
    selectRibbonState(minimized ? RibbonMinimizedToTabs : RibbonShown);
}

void ContravaWorkspaceFrame::doActivate()
{
    VNLWorkSpaceFrame::doActivate();
    attachToRibbon();
}

void ContravaWorkspaceFrame::doDeactivate()
{
    // Detaching comes before the base class deactivates, the reverse of doActivate.
    detachFromRibbon();
    VNLWorkSpaceFrame::doDeactivate();
}

void ContravaWorkspaceFrame::attachToRibbon()
{
    RibbonBar* bar = ribbonBar();
    // Stored connections mark the frame as attached, so a repeated activation adds neither actions
    // nor connections twice.
    if (!bar || !m_ribbonConnections.isEmpty())
        return;
    // Documents activate themselves while they are made: the newest one takes the ribbon over.
    auto* owner = qobject_cast<ContravaWorkspaceFrame*>(bar->property(kRibbonOwner).value<QObject*>());
    // The previous owner removes its actions and connections first; otherwise both documents would
    // answer the same ribbon.
    if (owner && owner != this)
        owner->detachFromRibbon();
    bar->setProperty(kRibbonOwner, QVariant::fromValue<QObject*>(this));
    RibbonQuickAccessBar* quickAccess = bar->quickAccessBar();
    for (QAction* action : quickAccessActions())
        quickAccess->addAction(action);
    // The handles are kept so that detachFromRibbon can cut exactly these connections.
    m_ribbonConnections << connect(quickAccess, &RibbonQuickAccessBar::showCustomizeMenu, this,
                                   &ContravaWorkspaceFrame::showQuickAccessCustomizeMenu);
    m_ribbonConnections << connect(bar, &RibbonBar::minimizationChanged, this,
                                   &ContravaWorkspaceFrame::syncWithRibbon);
    // The shared ribbon shows this document's display state.
    applyRibbonState(m_ribbonState);
}

void ContravaWorkspaceFrame::detachFromRibbon()
{
    // This part needs no ribbon, so the connections are cut and the attached mark is cleared even
    // when the bar is gone.
    for (const QMetaObject::Connection& connection : qAsConst(m_ribbonConnections))
        disconnect(connection);
    m_ribbonConnections.clear();
    RibbonBar* bar = ribbonBar();
    if (!bar)
        return;
    // Cleared only if it still names this frame, so a late detach does not wipe out a newer
    // owner's entry. The property holds a plain pointer, which would dangle if a destroyed frame
    // stayed in it.
    if (bar->property(kRibbonOwner).value<QObject*>() == this)
        bar->setProperty(kRibbonOwner, QVariant());
    for (QAction* action : quickAccessActions())
        bar->quickAccessBar()->deleteAction(action);
}
