/*
 * Builds the main window in two stages and then keeps the documents and the ribbon in step. The
 * constructor makes the ribbon bar, the MDI area and the desktop and connects their signals;
 * initialize then runs the virtual creation hooks, makes the ribbon builder and loads the desktop.
 * From then on signals drive it: onMDIChildActive hands over from the old document to the new one,
 * currentPageChanged passes page changes to the active document, and idle time refreshes the
 * documents' actions. Closing asks the sub-windows first and saves the desktop afterwards.
 */
#include "VNLMainForm.h"

#include "HWMRibbonSystemPopupBar.h"
#include "IVNLFrame.h"
#include "IVNLMDIChild.h"
#include "IVNLSubWindowObject.h"
#include "IVNLToolBarBuilder.h"
#include "IVNLUIFacade.h"
#include "VNLAppDesktop.h"
#include "VNLApplication.h"
#include "VNLFrameworkConsts.h"
#include "VNLMdiArea.h"
#include "VNLMdiSubWindow.h"
#include "VNLPaths.h"
#include "VNLRibbonBar.h"
#include "VNLRibbonStatusBar.h"
#include "VNLToolBarItems.h"

#include "HWMRibbonStyle.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStyle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QSignalMapper>
#include <QTabBar>

using HarloRibbon::OfficeStyle;
using HarloRibbon::RibbonPage;
using HarloRibbon::RibbonStyle;

VNLMainForm::VNLMainForm() : HarloRibbon::RibbonMainWindow(nullptr, Qt::WindowFlags())
{
    auto* bar = new VNLRibbonBar(this);
    setMenuWidget(bar);

    // An application style that is already a ribbon style is used as it is. Otherwise a new one is
    // set for the whole application, which takes ownership, so the destructor leaves it alone.
    m_ribbonStyle = qobject_cast<RibbonStyle*>(QApplication::style());
    if (!m_ribbonStyle) {
        m_ribbonStyle = new HWMRibbonStyle();
        QApplication::setStyle(m_ribbonStyle);
    }

    setUpMdiArea();
    connect(bar->quickAccessBar(), &HarloRibbon::RibbonQuickAccessBar::showCustomizeMenu, this,
            &VNLMainForm::showQuickAccessMenu);
    m_windowMapper = new QSignalMapper(this);
    connect(m_windowMapper, &QSignalMapper::mappedWidget, this, &VNLMainForm::setActiveSubWindow);
    m_desktop = new VNLAppDesktop();
    connectApplication();
    connect(bar, &HarloRibbon::RibbonBar::currentPageChanged, this, &VNLMainForm::currentPageChanged);

    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setPointSize(9);
    QApplication::setFont(titleFont, "QMdiSubWindowTitleBar");
}

VNLMainForm::~VNLMainForm()
{
    // The widgets below go after this part of the form: their last signals must not reach it.
    m_mdiArea->disconnect(this);
    ribbonBar()->disconnect(this);
    qApp->disconnect(this);
    // The documents' frames use the builder and the desktop until they go: they go first.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    // subWindowList returns a copy, so the loop is not disturbed when a deleted window leaves the
    // area.
    for (QMdiSubWindow* window : windows)
        delete window;
    delete m_desktop;
    m_desktop = nullptr;
    delete m_builder;
    m_builder = nullptr;
    m_facades.clear();
}

void VNLMainForm::setUpMdiArea()
{
    m_mdiArea = new VNLMdiArea(this);
    m_mdiArea->setLineWidth(3);
    m_mdiArea->setFrameShape(QFrame::NoFrame);
    m_mdiArea->setFrameShadow(QFrame::Plain);
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    if (QTabBar* tabBar = m_mdiArea->findChild<QTabBar*>()) {
        tabBar->setTabsClosable(true);
        connect(tabBar, &QTabBar::tabCloseRequested, m_mdiArea, &VNLMdiArea::tabCloseRequested);
    }
    connect(m_mdiArea, &VNLMdiArea::tabCloseRequested, this, &VNLMainForm::tabCloseRequested);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &VNLMainForm::onMDIChildActive);
}

void VNLMainForm::connectApplication()
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &VNLMainForm::focusChanged);
    // The idle signal exists only in VNLApplication; under a plain QApplication the idle refresh
    // of the documents' actions does not take place.
    if (auto* application = qobject_cast<VNLApplication*>(qApp))
        connect(application, &VNLApplication::idle, this, &VNLMainForm::refreshActionsOfChildFrames);
}

// Has to be called after construction: the hooks are virtual, and from the constructor an
// application form's overrides would not be reached. createMainRibbonBar runs before the builder
// is made, while createQuickAccessBar, createOptions and createStatusBar can use it.
void VNLMainForm::initialize(const QString& appPath)
{
    m_appPath = appPath;
    ribbonBar()->setTitleBarVisible(true);
    ribbonBar()->setFrameThemeEnabled(true);
    initUIFacade();
    createActions();
    createMenuFile();
    createMainRibbonBar();
    // An application's override may make its own builder: the form keeps whichever it returns.
    IVNLToolBarBuilder* builder = createToolBarBuilder();
    // The base createToolBarBuilder has already stored what it returns, so both pointers are equal
    // there and the delete is skipped; without this test the builder just made would be destroyed.
    if (builder != m_builder) {
        delete m_builder;
        m_builder = builder;
    }
    createQuickAccessBar();
    createOptions();
    createStatusBar();
    setWindowTitle(getWindowTitle());
    updateMenus();
    loadDesktop();
}

IVNLToolBarBuilder* VNLMainForm::getToolBarBuilder()
{
    return m_builder;
}

void VNLMainForm::setStatusBarItems(const QStringList& items)
{
    if (IVNLStatusBar* bar = getStatusBar())
        bar->setItems(items);
}

QString VNLMainForm::getDesktopName()
{
    return QString();
}

void VNLMainForm::spare1(void*) {}

int VNLMainForm::mdiChildCount()
{
    return m_mdiArea->subWindowList().size();
}

IVNLMDIChild* VNLMainForm::mdiChild(int index)
{
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (index < 0 || index >= windows.size())
        return nullptr;
    // Null also when the sub-window holds no widget or one that is no IVNLMDIChild, so callers
    // must check even for a valid index.
    return dynamic_cast<IVNLMDIChild*>(windows.at(index)->widget());
}

IVNLMDIChild* VNLMainForm::activeMDIChild()
{
    return dynamic_cast<IVNLMDIChild*>(activeSubWindowWidget());
}

void VNLMainForm::spare2(void*) {}

bool VNLMainForm::spare3()
{
    return false;
}

bool VNLMainForm::spare4()
{
    return false;
}

IVNLMDIChild* VNLMainForm::openFile(const QString&, bool, const QString&, const QString&)
{
    return nullptr;
}

QString VNLMainForm::getAppPath()
{
    return m_appPath;
}

IVNLAppDesktop* VNLMainForm::getDesktop()
{
    return m_desktop;
}

IVNLStatusBar* VNLMainForm::getStatusBar()
{
    // Only an existing status bar: QMainWindow::statusBar() would make one.
    return dynamic_cast<IVNLStatusBar*>(findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly));
}

void VNLMainForm::spare5(void*) {}

QList<IVNLUIFacade*>* VNLMainForm::getUIFacadeList()
{
    return &m_facades;
}

IVNLUIFacade* VNLMainForm::findUIFacade(const QString& regionName)
{
    for (IVNLUIFacade* facade : m_facades) {
        if (facade && facade->getRegionName() == regionName)
            return facade;
    }
    return nullptr;
}

IVNLUIFacade* VNLMainForm::findUIFacadeBySuffix(const QString& suffix)
{
    for (IVNLUIFacade* facade : m_facades) {
        if (facade && facade->supportOpenFileBySuffix(suffix))
            return facade;
    }
    return nullptr;
}

bool VNLMainForm::spare6(void*)
{
    return false;
}

int VNLMainForm::spare7()
{
    return 0;
}

VNLRibbonBar* VNLMainForm::getRibbonBar()
{
    return qobject_cast<VNLRibbonBar*>(ribbonBar());
}

QString VNLMainForm::desktopName()
{
    const QString name = getDesktopName();
    return name.isEmpty() ? g_sDefaultDesktop : name;
}

void VNLMainForm::loadDesktop()
{
    m_desktop->load(desktopName(), exePath());
}

void VNLMainForm::saveDesktop()
{
    m_desktop->save(desktopName(), exePath());
}

// Sub-windows of other classes are left out, so an index into this list need not match one for
// mdiChild, which counts them all.
QList<VNLMdiSubWindow*> VNLMainForm::subWindowList()
{
    QList<VNLMdiSubWindow*> list;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* vnlWindow = dynamic_cast<VNLMdiSubWindow*>(window))
            list.append(vnlWindow);
    }
    return list;
}

QString VNLMainForm::getWindowTitle()
{
    return QStringLiteral("VARNEL");
}

void VNLMainForm::createActions() {}

void VNLMainForm::createMenuFile() {}

QAction* VNLMainForm::createSystemButton(const QString& text, const QString& title)
{
    return createSystemButton(QIcon(), text, title);
}

QAction* VNLMainForm::createSystemButton(const QIcon& icon, const QString& text, const QString& title)
{
    QAction* action = ribbonBar()->addSystemButton(icon, text);
    if (!action)
        return nullptr;
    auto* popup = new HWMRibbonSystemPopupBar(ribbonBar());
    // Read before setMenu, after which the action would return the new popup and the old menu
    // could not be deleted.
    QMenu* old = action->menu();
    action->setMenu(popup);
    if (old && old != popup)
        delete old;
    if (QAction* titleAction = popup->addBarButton(title))
        titleAction->setEnabled(false);
    return action;
}

void VNLMainForm::createMainRibbonBar() {}

void VNLMainForm::createQuickAccessBar() {}

void VNLMainForm::createOptions() {}

void VNLMainForm::createStatusBar()
{
    setStatusBar(new VNLRibbonStatusBar());
}

void VNLMainForm::hook1() {}

void VNLMainForm::hook2() {}

void VNLMainForm::hook3() {}

void VNLMainForm::hook4() {}

void VNLMainForm::updateMenus() {}

void VNLMainForm::initUIFacade() {}

IVNLToolBarBuilder* VNLMainForm::createToolBarBuilder()
{
    // Frames get the builder's bare pointer when a document is set up, so this has to run before
    // the first document opens.
    delete m_builder;
    m_builder = createRibbonBarBuilder(ribbonBar());
    return m_builder;
}

void VNLMainForm::refreshChildActions()
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* child = dynamic_cast<IVNLMDIChild*>(window->widget()))
            child->refreshActions();
    }
}

// Installed on the application by connectApplication. Returning false lets each event go on to its
// receiver; an override that returns true stops it.
bool VNLMainForm::eventFilter(QObject*, QEvent*)
{
    return false;
}

QWidget* VNLMainForm::activeSubWindowWidget() const
{
    QMdiSubWindow* window = m_mdiArea->activeSubWindow();
    return window ? window->widget() : nullptr;
}

VNLMdiSubWindow* VNLMainForm::activeVNLSubWindow() const
{
    // Not qobject_cast: an application's document window may come from another library's copy of the
    // class, whose meta-object is not this one's.
    return dynamic_cast<VNLMdiSubWindow*>(m_mdiArea->activeSubWindow());
}

IVNLSubWindowObject* VNLMainForm::activeSubWindowObject() const
{
    VNLMdiSubWindow* window = activeVNLSubWindow();
    return window ? window->associatedObject() : nullptr;
}

// A document matches when its title is the file's canonical path, that is absolute with links and
// ".." resolved: for "docs/../a.txt" in /work the title has to be /work/a.txt.
QMdiSubWindow* VNLMainForm::findSubWindow(const QString& fileName) const
{
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        auto* child = dynamic_cast<IVNLMDIChild*>(window->widget());
        if (child && child->getTitle() == canonical)
            return window;
    }
    return nullptr;
}

void VNLMainForm::closeEvent(QCloseEvent* event)
{
    // Each sub-window may refuse to close. One that does stays in the area, which keeps the main
    // window open as well: with two documents, one closed and one refusing, the event is ignored.
    m_mdiArea->closeAllSubWindows();
    if (m_mdiArea->currentSubWindow())
        event->ignore();
    else
        event->accept();
    // Runs in both cases, after the closing documents have saved their frame states.
    saveDesktop();
}

void VNLMainForm::refreshActionsOfChildFrames()
{
    refreshChildActions();
}

void VNLMainForm::openFile() {}

void VNLMainForm::cut() {}

void VNLMainForm::copy() {}

void VNLMainForm::paste() {}

void VNLMainForm::about() {}

void VNLMainForm::switchLayoutDirection()
{
    QApplication::setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                          : Qt::LeftToRight);
}

void VNLMainForm::setActiveSubWindow(QWidget* window)
{
    // QMdiArea takes a null window as a request to deactivate the current one, so a null widget
    // stops here.
    if (window)
        m_mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
}

void VNLMainForm::options(QAction* action)
{
    if (!m_ribbonStyle || !action)
        return;
    const bool blue = action->objectName() == QLatin1String("Office2010Blue");
    m_ribbonStyle->setTheme(blue ? OfficeStyle::Office2010Blue : OfficeStyle::Office2010Silver);
}

void VNLMainForm::hideStatusBar(int state)
{
    // Checked shows the bar and the other states hide it. Without a status bar nothing happens.
    if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setVisible(state == Qt::Checked);
}

void VNLMainForm::switchViewMode(int mode)
{
    const bool tabbed = mode == Qt::Checked;
    m_mdiArea->setLineWidth(tabbed ? 3 : 0);
    m_mdiArea->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
}

void VNLMainForm::switchFrameTheme(int state)
{
    showNormal();
    ribbonBar()->setFrameThemeEnabled(state == Qt::Checked);
}

void VNLMainForm::setTabPositionLeft(bool state)
{
    if (state)
        m_mdiArea->setTabPosition(QTabWidget::West);
}

void VNLMainForm::setTabPositionTop(bool state)
{
    if (state)
        m_mdiArea->setTabPosition(QTabWidget::North);
}

void VNLMainForm::setTabPositionBottom(bool state)
{
    if (state)
        m_mdiArea->setTabPosition(QTabWidget::South);
}

void VNLMainForm::setTabPositionRight(bool state)
{
    if (state)
        m_mdiArea->setTabPosition(QTabWidget::East);
}

void VNLMainForm::focusChanged(QWidget*, QWidget*) {}

void VNLMainForm::maximizeToggle()
{
    ribbonBar()->setMinimized(!ribbonBar()->isMinimized());
}

void VNLMainForm::minimizationChanged(bool) {}

void VNLMainForm::tabCloseRequested(int index)
{
    // The tab index is used as a position in creation order. close() only asks, so a document can
    // still refuse.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (index >= 0 && index < windows.size())
        windows.at(index)->close();
}

void VNLMainForm::currentPageChanged(RibbonPage* page)
{
    // The signal is connected before initialize makes the builder, so the builder can be null
    // here. Pages it does not know are not passed to the document.
    if (!page || !m_builder || !m_builder->hasPage(page->title()))
        return;
    if (IVNLMDIChild* child = activeMDIChild())
        child->setCurrentPage(page->title());
}

void VNLMainForm::updateUserInfoMenu() {}

void VNLMainForm::updateWindowMenu() {}

// Runs on each activation signal and does the hand-over only when another document window has
// become active. The old document is deactivated and its object left before the new object is
// entered and the new document activated, so the old one has let go before the new one starts.
void VNLMainForm::onMDIChildActive()
{
    // No sub-window is active while a widget outside the MDI area is the active window, a dialog
    // for example. m_lastActive is then kept, so coming back to the same document causes no
    // hand-over; it is cleared when no window is left.
    if (!m_mdiArea->activeSubWindow()) {
        if (m_mdiArea->subWindowList().isEmpty())
            m_lastActive = nullptr;
        return;
    }
    VNLMdiSubWindow* now = activeVNLSubWindow();
    // Null when the earlier window has been destroyed, as m_lastActive is a QPointer; its
    // deactivate and exit calls are then skipped.
    VNLMdiSubWindow* old = m_lastActive;
    if (now == old)
        return;
    m_lastActive = now;
    if (IVNLMDIChild* oldChild = old ? old->mdiChild() : nullptr)
        oldChild->deactivate();
    IVNLSubWindowObject* oldObject = old ? old->associatedObject() : nullptr;
    IVNLSubWindowObject* newObject = now ? now->associatedObject() : nullptr;
    // Windows can share one object. Going from window A to B with the same object gives it a
    // single reentry; with objects O and P the order is O exit, builder refresh, P entry.
    if (newObject != oldObject) {
        if (oldObject)
            oldObject->exit();
        if (m_builder)
            m_builder->refresh();
        if (newObject)
            newObject->entry();
    } else if (newObject) {
        newObject->reentry();
    }
    if (IVNLMDIChild* child = now ? now->mdiChild() : nullptr) {
        child->customMainForm();
        child->activate();
    }
    updateMenus();
    hook4();
}

// Horizontal means full-width bands stacked from top to bottom, otherwise full-height bands side
// by side, both in creation order.
void VNLMainForm::arrangeWindows(bool horizontal)
{
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    const int n = windows.size();
    if (n == 0)
        return;
    m_mdiArea->cascadeSubWindows();
    const QRect area = m_mdiArea->viewport()->rect();
    // Integer division can leave a few pixels over at the end: 500 pixels for 3 windows give bands
    // of 166 at 0, 166 and 332, and 2 stay empty. The test for 0 windows above keeps this from
    // dividing by zero.
    const int band = (horizontal ? area.height() : area.width()) / n;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows.at(i);
        if (horizontal)
            window->setGeometry(area.left(), area.top() + i * band, area.width(), band);
        else
            window->setGeometry(area.left() + i * band, area.top(), band, area.height());
        if (auto* frame = dynamic_cast<IVNLFrame*>(window)) {
            bool handled = false;
            frame->execute(QStringLiteral("SetSlaveGroup_Hide"), handled, -1, -1);
        }
    }
}

void VNLMainForm::horArrangeWindow()
{
    arrangeWindows(true);
}

void VNLMainForm::verArrangeWindow()
{
    arrangeWindows(false);
}

void VNLMainForm::showQuickAccessMenu(QMenu* menu)
{
    // first() needs a non-empty list, so an empty menu is left as it is.
    if (!menu || menu->actions().isEmpty())
        return;
    menu->removeAction(menu->actions().first());
}
