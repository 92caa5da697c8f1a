/*
 * Shows drawings, PDFs and pictures in tabs, surrounded by a tool bar and docks for layers, pages
 * and folders. The tab bar and the viewer stack are parallel lists: tab i belongs to widget i, and
 * code that adds or removes one must do the same to the other. openFile gets a viewer or a reading
 * page from createViewer; showReadDocument later puts the finished document in that page's place.
 * onTabChanged then fits ribbon groups, docks, tool bar and enabled states to the document shown.
 */
#include "ViewerModuleGroupFrame.h"

#include "ContravaRibbonStatusBar.h"
#include "DirViewer.h"
#include "IVNLAppDesktop.h"
#include "IVNLToolBar.h"
#include "IVNLUIService.h"
#include "KVXAppInfo.h"
#include "KVXCollector.h"
#include "KVXDockableWidget.h"
#include "KVXMessageBox.h"
#include "KVXStyleHelper.h"
#include "KVXUtilityApp.h"
#include "RibbonBar.h"
#include "RibbonPage.h"
#include "TPdfBookMarkWidget.h"
#include "TPdfPageNoEdit.h"
#include "TPdfViewer.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLFrameLayout.h"
#include "VNLMainToolBar.h"
#include "VNLPdfBookMark.h"
#include "VNLRibbonBarBuilder.h"
#include "ViewActionForCompare.h"
#include "ViewWidget.h"
#include "ViewerFrameAction.h"
#include "actions/HDActionForAbout.h"
#include "actions/HDActionForAccount.h"
#include "actions/HDActionForHelp.h"
#include "actions/HDActionForSupport.h"
#include "hxBizEngine.h"
#include "hxFrameDockArea.h"
#include "hxSpacerAction.h"
#include "model/GUtilFunc.h"
#include "results/HDCompareLog.h"
#include "viewers/DrawingReadPage.h"
#include "viewers/PDFViewer.h"
#include "viewers/TCADLayerWidget.h"
#include "viewers/TCADViewer.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMutex>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Groups, commands and widgets are placed under this page title, and ribbonBarOf finds the ribbon
// through it.
const QString kPage = QStringLiteral("VIEW");
// The dock names are also the window titles of their widgets. initialize registers docks by window
// title and setDockVisible finds them by the same text, so a title and its constant must stay
// equal.
const QString kPagesDock = QStringLiteral("Pages");
const QString kCentralDock = QStringLiteral("amain");
const QString kDirDock = QStringLiteral("Dir View");
const QString kSection = QStringLiteral("ViewerModuleGroupFrame");
const QString kLastDirKey = QStringLiteral("lastdir");
const QString kArial = QStringLiteral("font-family:Arial;");

// The mutex guards both other fields; hold it for reading as well as for writing.
struct SharedState
{
    QMutex mutex;
    QString lastDir;
    ViewerModuleGroupFrame::MessageHandler messageHandler;
};

// One for every viewer frame of the process.
SharedState& shared()
{
    // Made on first use, and C++ guarantees that this happens once even when several threads
    // arrive together.
    static SharedState state;
    return state;
}

QString imagesFolder()
{
    return KVXAppInfo::getInstance()->appInfoData(ImagesPath);
}

QString productImagesFolder()
{
    return KVXAppInfo::getInstance()->appInfoData(ProductImagesPath);
}

// The ribbon the builder fills, found from the frame's own page "VIEW".
HarloRibbon::RibbonBar* ribbonBarOf(IVNLToolBarBuilder* builder)
{
    // Climbs from the page through its parents until a RibbonBar turns up. The result is null when
    // the builder is null or of another type, when the page is unknown, or when no bar lies above
    // it.
    auto* ribbonBuilder = dynamic_cast<VNLRibbonBarBuilder*>(builder);
    QObject* object = ribbonBuilder ? ribbonBuilder->getRibbonPage(kPage) : nullptr;
    while (object && !qobject_cast<HarloRibbon::RibbonBar*>(object))
        object = object->parent();
    return qobject_cast<HarloRibbon::RibbonBar*>(object);
}

} // namespace

// Makes the panels and wires their signals, but lays out only the tool bar in m_box. The commands
// and the dock area do not exist yet; initialize makes them, so code that can run earlier must
// expect null pointers there.
ViewerModuleGroupFrame::ViewerModuleGroupFrame()
{
    m_frameToolBar = new QToolBar(this);
    m_frameToolBar->setWindowTitle(QStringLiteral("frameToolBar"));

    m_bookMarkPanel = new TPdfBookMarkWidget(this);
    m_bookMarkPanel->setWindowTitle(kPagesDock);
    m_bookMarkPanel->show();
    connect(m_bookMarkPanel, &TPdfBookMarkWidget::pdfPageCurrentItemChanged, this,
            &ViewerModuleGroupFrame::pdfPageCurrentItemChanged);
    connect(m_bookMarkPanel, &TPdfBookMarkWidget::pdfBookMarkCurrentItemChanged, this,
            &ViewerModuleGroupFrame::pdfBookMarkCurrentItemChanged);
    connect(m_bookMarkPanel, &TPdfBookMarkWidget::tabChanged, this,
            &ViewerModuleGroupFrame::onPdfBookMarksTabChanged);

    m_layerTable = new TCADLayerWidget(this);
    m_layerTable->show();
    connect(m_layerTable, &TCADLayerWidget::layerChanged, this,
            &ViewerModuleGroupFrame::onLayerVisibleChanged);

    // The tabs are not movable, which is QTabBar's default. Dragging a tab would change its index
    // without moving its widget in m_viewerStack, and the pairing by index would break.
    m_tabBar = new QTabBar(this);
    m_tabBar->setExpanding(false);
    m_tabBar->setTabsClosable(true);
    connect(m_tabBar, &QTabBar::currentChanged, this, &ViewerModuleGroupFrame::onTabChanged);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, &ViewerModuleGroupFrame::onTabClosed);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_viewerStack = new QStackedWidget(this);

    m_centralWidget = new ViewWidget(m_tabBar, this);
    m_centralWidget->setWindowTitle(kCentralDock);
    m_centralWidget->show();
    auto* column = new QVBoxLayout(m_centralWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(m_tabBar);
    column->addWidget(m_viewerStack, 1);

    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    m_box->addWidget(m_frameToolBar);

    m_dirViewer = new DirViewer(this);
    m_dirViewer->setWindowTitle(kDirDock);
    connect(m_dirViewer, &DirViewer::fileDoubleClicked, this, &ViewerModuleGroupFrame::onFileDoubleClicked);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    KVXStyleHelper::getInstance()->setStyle(m_frameToolBar, QStringLiteral("default"));

    // Files handed over from outside arrive through the engine's signal. Under another application
    // class, or without an engine, the frame simply goes without that path.
    if (auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance()))
        if (hxBizEngine* engine = app->getBizEngine())
            connect(engine, &hxBizEngine::sigOpenFile, this, &ViewerModuleGroupFrame::slotOpenFile);

    m_spacer = new hxSpacerAction;
    m_spacer->setParent(this);
    m_spacerAction = new QWidgetAction(this);
    m_spacerAction->setDefaultWidget(m_spacer->getWidget());
}

ViewerModuleGroupFrame::~ViewerModuleGroupFrame()
{
    // The tool bar goes before the widget actions it shows.
    m_frameToolBar->clear();
}

QString ViewerModuleGroupFrame::lastDir()
{
    QMutexLocker lock(&shared().mutex);
    return shared().lastDir;
}

void ViewerModuleGroupFrame::setLastDir(const QString& dir)
{
    QMutexLocker lock(&shared().mutex);
    shared().lastDir = dir;
}

void ViewerModuleGroupFrame::setMessageHandler(MessageHandler handler)
{
    QMutexLocker lock(&shared().mutex);
    shared().messageHandler = std::move(handler);
}

void ViewerModuleGroupFrame::report(const QString& message)
{
    MessageHandler handler;
    {
        // The handler is copied under the lock and called after the lock is gone. QMutex is not
        // recursive, so a handler that called lastDir or setLastDir while the lock was held would
        // block for ever.
        QMutexLocker lock(&shared().mutex);
        handler = shared().messageHandler;
    }
    if (handler)
        handler(message);
    else
        KVXMessageBox::warning(message, tr("Prompt"), window()); // over this frame's window
}

// Prefers the picture on disk and falls back to the built-in resource by its bare file name. When
// "HarlDiffer/open.png" is missing from the folder, the result is ":/viewdeck/images/open.png".
// The folder and the name are joined as they stand, so the folder must bring its own trailing
// separator.
QString ViewerModuleGroupFrame::imageFile(const QString& folder, const QString& name)
{
    const QString installed = folder + name;
    return QFileInfo::exists(installed) ? installed
                                        : QStringLiteral(":/viewdeck/images/") + QFileInfo(name).fileName();
}

// "/plans/Hall.dwg" becomes " Hall.dwg " with a blank on either side. currentTabText trims these
// blanks again before the file type is judged by the name.
QString ViewerModuleGroupFrame::tabText(const QString& path)
{
    return QLatin1Char(' ') + QFileInfo(path).fileName() + QLatin1Char(' ');
}

// Gives an empty string for null and for widgets of another type. A page that is still reading
// answers too, so openFile recognises a file whose read has not ended.
QString ViewerModuleGroupFrame::viewerFile(QWidget* viewer)
{
    if (auto* cad = qobject_cast<TCADViewer*>(viewer))
        return cad->fileName();
    if (auto* page = qobject_cast<DrawingReadPage*>(viewer))
        return page->fileName();
    if (auto* pdf = qobject_cast<TPdfViewer*>(viewer))
        return pdf->viewer()->fileName();
    return QString();
}

// Relies on tab i and stack widget i belonging together; without a tab the result is null.
QWidget* ViewerModuleGroupFrame::currentViewer() const
{
    const int index = m_tabBar->currentIndex();
    return index >= 0 ? m_viewerStack->widget(index) : nullptr;
}

// Pictures are shown in a TPdfViewer as well, so a result here does not prove that the file is a
// PDF. Where that matters, the tab's name is checked too.
TPdfViewer* ViewerModuleGroupFrame::currentPdfViewer() const
{
    return qobject_cast<TPdfViewer*>(currentViewer());
}

// Null while the drawing is still being read, because its tab then holds a DrawingReadPage.
TCADViewer* ViewerModuleGroupFrame::currentCadViewer() const
{
    return qobject_cast<TCADViewer*>(currentViewer());
}

QString ViewerModuleGroupFrame::currentTabText() const
{
    const int index = m_tabBar->currentIndex();
    return index >= 0 ? m_tabBar->tabText(index).trimmed() : QString();
}

ContravaRibbonStatusBar* ViewerModuleGroupFrame::statusBar()
{
    IVNLUIService* service = getUIService();
    return service ? dynamic_cast<ContravaRibbonStatusBar*>(service->getStatusBar()) : nullptr;
}

// ---- framework hooks ----

void ViewerModuleGroupFrame::registerFrameFactory() {}

IVNLFrameLayout* ViewerModuleGroupFrame::createFrameLayout()
{
    return nullptr;
}

IVNLFrameNavigator* ViewerModuleGroupFrame::createFrameNavigator()
{
    return nullptr;
}

IVNLToolBar* ViewerModuleGroupFrame::createToolBar()
{
    IVNLUIService* service = getUIService();
    IVNLToolBarBuilder* builder = service ? service->getToolBarBuilder() : nullptr;
    if (!builder)
        return nullptr;
    return new VNLMainToolBar(static_cast<VNLActionContainer*>(getActionContainer()), builder);
}

// Runs once the constructor has made the panels: it creates the commands, docks the panels, fills
// the tool bar and folds the ribbon away.
void ViewerModuleGroupFrame::initialize()
{
    // The commands come first, since rebuildFrameToolBar further down adds only those that exist
    // by then.
    createActions();

    m_dockArea = new hxFrameDockArea(this);
    // Each panel is registered under its window title. The layer table brings a title of its own,
    // which is why the code asks it for windowTitle() instead of using a constant.
    const struct
    {
        QWidget* content;
        hxFrameDock::dockType kind;
    } docks[] = {{m_centralWidget, hxFrameDock::CentralTop},
                 {m_layerTable, hxFrameDock::Right},
                 {m_bookMarkPanel, hxFrameDock::Right},
                 {m_dirViewer, hxFrameDock::Left}};
    for (const auto& dock : docks)
        m_dockArea->registerDockWidget(dock.content->windowTitle(),
                                       m_dockArea->createDockableWidget(dock.content, this), dock.kind,
                                       false);
    m_dockArea->applyDockLayout();
    m_dockArea->setDockWidgetVisible(kCentralDock, true, false);
    m_dockArea->setDockWidgetTitleVisible(m_layerTable->windowTitle(), true);
    m_dockArea->setDockWidgetTitleVisible(kPagesDock, true);
    m_dockArea->setDockWidgetVisible(kDirDock, true, false);
    // The layer dock closed by its own button releases its command, so that one click shows it again.
    connect(m_dockArea, &hxFrameDockArea::dockWidgetClosed, this, [this](const QString& title) {
        // m_layerAction is null until the first drawing tab has been shown.
        if (m_layerAction && title == m_layerTable->windowTitle())
            m_layerAction->setChecked(false);
    });
    m_box->addWidget(m_dockArea, 100);

    rebuildFrameToolBar();

    if (auto* layout = dynamic_cast<VNLFrameLayout*>(getFrameLayout()))
        if (QLayout* box = layout->layout()) {
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(0);
        }

    // The commands are reached through the frame tool bar: the ribbon is folded away.
    IVNLUIService* service = getUIService();
    IVNLToolBarBuilder* builder = service ? service->getToolBarBuilder() : nullptr;
    if (HarloRibbon::RibbonBar* bar = ribbonBarOf(builder)) {
        // The builder needs no check of its own here, because ribbonBarOf finds a bar only by way
        // of a builder.
        bar->setMinimized(true);
        for (int i = 0; i < bar->getPageCount(); ++i)
            if (HarloRibbon::RibbonPage* page = bar->getPage(i))
                builder->setPageVisible(page->title(), false);
    }
    m_frameToolBar->show();
}

// Puts a command on the ribbon by its name, so makeFrameAction adds it to the action container
// before calling this. The group builders call it again for a command that already exists, since
// onTabChanged has removed the group it stood in.
void ViewerModuleGroupFrame::placeOnRibbon(const QString& group, const QString& name)
{
    if (IVNLToolBar* toolBar = getToolBar())
        toolBar->addAction(kPage, group, name, QString(), 3, 0, QString(), false);
}

ViewerFrameAction* ViewerModuleGroupFrame::makeFrameAction(const QString& name, const QString& caption,
                                                           const QString& group, const QString& icon,
                                                           void (ViewerModuleGroupFrame::*slot)())
{
    // As VNLFrame::addAction, with an action whose enabled state the frame can set.
    auto* action = new ViewerFrameAction(name, caption, QString());
    getActionContainer()->addAction(action);
    const QIcon picture(imageFile(imagesFolder(), icon));
    action->setIcon(picture);
    if (QAction* q = action->qAction()) {
        q->setIcon(picture);
        // Qualified so that QWidget's addAction is called and not the one of VNLFrame.
        QWidget::addAction(q);
    }
    // The slots take no argument, so the checked state sent with the signal is dropped; onPan and
    // onLayer read it from their action instead.
    connect(action, qOverload<bool>(&VNLAction::triggered), this, slot);
    placeOnRibbon(group, name);
    return action;
}

void ViewerModuleGroupFrame::createActions()
{
    const QString file = QStringLiteral("File");
    const QString tool = QStringLiteral("Tool");
    IVNLToolBar* toolBar = getToolBar();
    // A group is added before the commands that placeOnRibbon puts into it by name.
    if (toolBar)
        toolBar->addGroup(kPage, file, QString(), QIcon(), false, false);
    m_openAction = makeFrameAction(QStringLiteral("acOpen"), QStringLiteral("Open"), file,
                                   QStringLiteral("HarlDiffer/open.png"), &ViewerModuleGroupFrame::onOpen);
    m_closeAction = makeFrameAction(QStringLiteral("acClose"), QStringLiteral("Close"), file,
                                    QStringLiteral("HarlDiffer/close.png"), &ViewerModuleGroupFrame::onClose);
    if (toolBar)
        toolBar->addGroup(kPage, tool, QString(), QIcon(), false, false);
    m_rotateAction =
        makeFrameAction(QStringLiteral("acRotate"), QStringLiteral("Rotate"), tool,
                        QStringLiteral("HarlDiffer/icon_pdf_rotate.png"), &ViewerModuleGroupFrame::onRotate);
    m_panAction = makeFrameAction(QStringLiteral("acPan"), QStringLiteral("Pan"), tool,
                                  QStringLiteral("HarlDiffer/pan.png"), &ViewerModuleGroupFrame::onPan);
    m_panAction->setCheckable(true);
    // Pan starts switched on. buildPdfGroup and buildDwgGroup hand this state to the viewer
    // whenever the tab of a PDF or a drawing is shown.
    m_panAction->setChecked(true);
    m_fullScreenAction =
        makeFrameAction(QStringLiteral("acFullScreen"), QStringLiteral("AutoFit"), tool,
                        QStringLiteral("HarlDiffer/fullscreen.png"), &ViewerModuleGroupFrame::onFullScreen);

    // The commands below take their pictures from the product's folder and are not placed on the
    // ribbon here; rebuildFrameToolBar puts them on the frame tool bar.
    const QString images = productImagesFolder();
    auto* container = static_cast<VNLActionContainer*>(getActionContainer());
    m_feedbackAction = new HDActionForSupport(
        QStringLiteral("FeedBack"), imageFile(images, QStringLiteral("icon_feedback.png")), container, this);
    m_helpAction = new HDActionForHelp(QStringLiteral("Help"),
                                       imageFile(images, QStringLiteral("icon_help.png")), container, this);
    m_aboutAction = new HDActionForAbout(QStringLiteral("About"),
                                         imageFile(images, QStringLiteral("ac-about.png")), container, this);
    m_accountAction = new HDActionForAccount(
        QStringLiteral("Login"), imageFile(images, QStringLiteral("icon_login.png")), container, this);
    m_compareAction = new ViewActionForCompare(
        QStringLiteral("Compare"), imageFile(images, QStringLiteral("compare.png")), container, this);
}

// The action is passed by reference, so the caller's member points to the new one afterwards.
// Deleting the old action also deletes its widget, so a pointer to that widget must be renewed as
// well. The new action is not on the tool bar yet; rebuildFrameToolBar adds it.
QWidgetAction* ViewerModuleGroupFrame::replaceToolBarWidget(QWidgetAction*& action, QWidget* widget)
{
    if (action) {
        m_frameToolBar->removeAction(action);
        delete action; // with its widget
    }
    action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    return action;
}

// Takes the commands off the bar and adds them again in a fixed order, skipping those not made
// yet. clear() does not delete the commands, so the same actions can return each time.
void ViewerModuleGroupFrame::rebuildFrameToolBar()
{
    m_frameToolBar->clear();
    auto add = [this](QAction* action) {
        if (action)
            m_frameToolBar->addAction(action);
    };
    // Open first: the ribbon is folded away, so the frame tool bar is the only way to it.
    add(m_openAction ? m_openAction->qAction() : nullptr);
    add(m_compareAction ? m_compareAction->qAction() : nullptr);
    m_frameToolBar->addSeparator();
    add(m_rotateAction ? m_rotateAction->qAction() : nullptr);
    add(m_fullScreenAction ? m_fullScreenAction->qAction() : nullptr);
    // A picture sits in a TPdfViewer too; the check of the name keeps the page commands away from
    // it.
    if (currentPdfViewer() && GUtilFunc::IsPDFFile(currentTabText())) {
        m_frameToolBar->addSeparator();
        add(m_previousAction ? m_previousAction->qAction() : nullptr);
        add(m_pageFieldAction);
        add(m_pageCountAction);
        add(m_nextAction ? m_nextAction->qAction() : nullptr);
    }
    // For a drawing still being read this is false. The layer and layout controls appear when
    // showReadDocument has put the viewer in place and onTabChanged runs again.
    if (currentCadViewer()) {
        m_frameToolBar->addSeparator();
        add(m_layerAction ? m_layerAction->qAction() : nullptr);
        add(m_layoutLabelAction);
        add(m_layoutChooserAction);
    }
    m_frameToolBar->addSeparator();
    add(m_feedbackAction ? m_feedbackAction->qAction() : nullptr);
    add(m_helpAction ? m_helpAction->qAction() : nullptr);
    add(m_aboutAction ? m_aboutAction->qAction() : nullptr);
    m_frameToolBar->addSeparator();
    add(m_spacerAction);
    add(m_accountAction ? m_accountAction->qAction() : nullptr);
}

void ViewerModuleGroupFrame::doActivate()
{
    if (ContravaRibbonStatusBar* bar = statusBar()) {
        bar->setStatusVisible(1, false);
        bar->setStatusVisible(2, false);
    }
    VNLModuleGroupFrame::doActivate();
}

void ViewerModuleGroupFrame::doDeactivate()
{
    if (ContravaRibbonStatusBar* bar = statusBar())
        bar->setStatusVisible(2, false);
    VNLModuleGroupFrame::doDeactivate();
}

void ViewerModuleGroupFrame::loadState()
{
    IVNLUIService* service = getUIService();
    if (IVNLAppDesktop* desktop = service ? service->getDesktop() : nullptr) {
        // The folder already known to the process is passed along as the default value.
        QString dir = desktop->readString(kSection, kLastDirKey, lastDir());
        // A folder that is gone (moved, unmounted) falls back to the dialog's default folder.
        if (!dir.isEmpty() && !QFileInfo(dir).isDir())
            dir.clear();
        setLastDir(dir);
    }
    // Done without a desktop as well; the tree then starts from the folder the process shares.
    m_dirViewer->setRootPath(lastDir());
    m_dirViewer->slotLoadModel();
}

void ViewerModuleGroupFrame::saveState()
{
    IVNLUIService* service = getUIService();
    // Uses the same section and key that loadState reads.
    if (IVNLAppDesktop* desktop = service ? service->getDesktop() : nullptr)
        desktop->writeString(kSection, kLastDirKey, lastDir());
}

void ViewerModuleGroupFrame::doExecute(const QString& command, bool&, int show, int)
{
    // The name is matched in any case, so "FrameToolBar" works too. A show of 0 hides the bar and
    // any other number shows it; other commands are ignored.
    if (command.compare(QLatin1String("frametoolbar"), Qt::CaseInsensitive) == 0)
        m_frameToolBar->setVisible(show != 0);
}

bool ViewerModuleGroupFrame::getFreeOnChange()
{
    return false;
}

void ViewerModuleGroupFrame::updateActions()
{
    // Derives the enabled states from the tabs and the current page and keeps nothing between
    // calls, so it can be run again after any change.
    const bool documents = m_tabBar->count() > 0;
    for (ViewerFrameAction* action : {m_closeAction, m_panAction, m_fullScreenAction})
        if (action)
            action->setEnabled(documents);
    // Rotate is off for drawings because onRotate turns only what a TPdfViewer shows.
    if (m_rotateAction)
        m_rotateAction->setEnabled(documents && !GUtilFunc::IsCADFile(currentTabText()));
    if (m_accountAction)
        m_accountAction->setEnable(m_accountAction->QueryEnable());
    if (m_compareAction)
        m_compareAction->setEnable(m_compareAction->QueryEnable());
    TPdfViewer* pdf = currentPdfViewer();
    // Previous and Next are made with the first PDF tab, hence the null checks. In a document of 5
    // pages, page 1 leaves only Next enabled and page 5 only Previous; with a single page both are
    // off.
    if (pdf && m_previousAction) {
        const int page = pdf->viewer()->currPageNo();
        m_previousAction->setEnabled(page > 1);
        if (m_nextAction)
            m_nextAction->setEnabled(page < pdf->viewer()->pageCount());
    }
    if (m_openAction)
        m_openAction->setEnabled(true);
}

// ---- documents ----

void ViewerModuleGroupFrame::onOpen()
{
    // A cancelled dialog gives an empty path. openFile then opens nothing and only fits the
    // current viewer again.
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), lastDir(),
        QStringLiteral("All Files (*.pdf *.dwg *.dxf *.png *.bmp *.jpg *.jpeg)"));
    openFile(path);
    repaint();
}

void ViewerModuleGroupFrame::onClose()
{
    // Without a tab the index is -1, which onTabClosed turns away.
    onTabClosed(m_tabBar->currentIndex());
}

void ViewerModuleGroupFrame::slotOpenFile(QString file)
{
    // A file named on the command line or handed over by a second start is answered as Open answers:
    // it opens, or a message says why not (openFile tells of a missing file).
    if (file.isEmpty())
        return;
    const QString suffix = QFileInfo(file).suffix();
    // The suffix only has to contain one of the words, in any case: "DWG" passes, "docx" does not.
    // A missing file goes to openFile whatever its suffix, so that the message speaks of the
    // missing file and not of its type.
    bool known = false;
    for (const char* word : {"pdf", "png", "bmp", "jpeg", "jpg", "dwg", "dxf"})
        known = known || suffix.contains(QLatin1String(word), Qt::CaseInsensitive);
    if (known || !QFileInfo::exists(file)) {
        openFile(file);
        return;
    }
    report(tr("The file %1 cannot be opened: it is no DWG, DXF or PDF drawing nor a PNG, BMP or JPEG "
              "picture.")
               .arg(QDir::toNativeSeparators(file)));
}

void ViewerModuleGroupFrame::onFileDoubleClicked(QString fileName)
{
    openFile(fileName);
}

// Returns a widget with the frame as parent that is not on the stack yet. A DrawingReadPage comes
// back unstarted, and openFile starts it once its tab is there. Null means a PDF that could not be
// opened, with the reason in error.
QWidget* ViewerModuleGroupFrame::createViewer(const QString& path, QString& error)
{
    // A drawing or a picture is read on a worker; its tab shows the progress until it is ready, and the
    // window goes on answering (and may be closed, which stops the read). A PDF opens at once.
    const bool picture = !GUtilFunc::IsCADFile(path) && !GUtilFunc::IsPDFFile(path);
    // A picture read already (shown in a compare window or another tab) and not changed on disk since is
    // shown as read.
    if (const PictureRegistry::Held read = picture ? PictureRegistry::find(path) : nullptr) {
        auto* pdf = new TPdfViewer(this);
        pdf->viewer()->showPicture(path, read);
        return pdf;
    }
    if (GUtilFunc::IsCADFile(path) || picture) {
        auto* page = new DrawingReadPage(path, this, picture);
        // Made with the picture, off the window's thread: its first paint small only draws, and the compare
        // window, which takes the picture as read, too.
        if (picture)
            page->makeReductions();
        connect(page, &DrawingReadPage::finished, this, &ViewerModuleGroupFrame::onDrawingRead);
        connect(page, &DrawingReadPage::pictureRead, this, &ViewerModuleGroupFrame::onPictureRead);
        connect(page, &DrawingReadPage::progressChanged, this,
                [this, page](int percent) { emit drawingReadProgress(page->fileName(), percent); });
        return page;
    }
    auto* pdf = new TPdfViewer(this);
    PDFViewer* viewer = pdf->viewer();
    if (!viewer->open(path, QString())) {
        // Copied out before the viewer that holds the text is deleted.
        error = viewer->errorString();
        delete pdf;
        return nullptr;
    }
    viewer->showPage(1);
    if (GUtilFunc::IsPDFFile(path)) {
        viewer->getBookMarks();
        // Connected after page 1 has been shown. The slot works on the current tab's viewer, and
        // this one is not on the stack yet, so an earlier signal would update the page fields from
        // another document.
        connect(viewer, &PDFViewer::afterGotoPageSignal, this,
                &ViewerModuleGroupFrame::onAfterGotoPageSignal);
    }
    return pdf;
}

void ViewerModuleGroupFrame::openFile(const QString& path)
{
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        // canonicalFilePath is empty for a file that does not exist, so it serves as the test for
        // that too. It also resolves symbolic links: a link and its target count as the same file
        // and share one tab.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty()) {
            report(tr("The file %1 does not exist.").arg(QDir::toNativeSeparators(path)));
        } else {
            // The same file (by its real, case-sensitive path) is shown once.
            for (int i = 0; i < m_viewerStack->count(); ++i)
                if (QFileInfo(viewerFile(m_viewerStack->widget(i))).canonicalFilePath() == canonical) {
                    // A file that is already open only has its tab brought forward. The early
                    // return means no fileOpened signal, no change of the last folder and no new
                    // fit, so the user's zoom stays.
                    m_tabBar->setCurrentIndex(i);
                    m_viewerStack->setCurrentIndex(i);
                    return;
                }
            const QString file = info.absoluteFilePath();
            const QIcon comparedIcon(imageFile(productImagesFolder(), QStringLiteral("icon_compared.png")));
            QString partner;
            // A result of 1 or more marks the tab with the compared icon; the partner's name is
            // not used here.
            const qint32 found =
                HDCompareLogTreeNavigator::getInstance()->compareLog()->findRecord(partner, file);
            // Set before the viewer is made, so the folder is remembered even if the file then
            // fails to open.
            setLastDir(info.absolutePath());
            QString error;
            if (QWidget* viewer = createViewer(file, error)) {
                // The viewer goes on the stack before its tab is added. The first tab becomes
                // current inside addTab, and onTabChanged then already looks for the viewer at
                // that index.
                m_viewerStack->addWidget(viewer);
                const int index = m_tabBar->addTab(tabText(file));
                if (found >= 1)
                    m_tabBar->setTabIcon(index, comparedIcon);
                m_tabBar->setCurrentIndex(index);
                m_viewerStack->setCurrentIndex(index);
                m_tabBar->show();
                // The read starts only when the page is on the stack, because onDrawingRead and
                // onPictureRead drop the result of a page they do not find there. For such a file
                // fileOpened comes later, from showReadDocument.
                if (auto* page = qobject_cast<DrawingReadPage*>(viewer))
                    page->start();
                else
                    emit fileOpened(file, true);
            } else {
                reportUnreadable(file, error);
            }
        }
    }
    // Lets pending layout and resize events run, so that the fit works with the viewer's final
    // size. A tab may close or change during these events, which is why fitCurrentViewer looks the
    // viewer up afresh.
    QCoreApplication::processEvents();
    fitCurrentViewer();
}

// Serves both a PDF that openFile could not show and a background read that failed later.
// Listeners get fileOpened with false only after report has returned.
void ViewerModuleGroupFrame::reportUnreadable(const QString& file, const QString& error)
{
    report(error.isEmpty()
               ? tr("The file %1 cannot be opened.").arg(QDir::toNativeSeparators(file))
               : tr("The file %1 cannot be opened: %2").arg(QDir::toNativeSeparators(file), error));
    emit fileOpened(file, false);
}

void ViewerModuleGroupFrame::onDrawingRead(DrawingReadPage* page, caddb::OdDbDatabasePtr database,
                                           caddb::OdGsLayoutHelperPtr view, QString error)
{
    if (m_viewerStack->indexOf(page) < 0)
        return; // its tab was closed meanwhile
    const QString file = page->fileName();
    // Stays null when there is no database or when the viewer refuses it. In the second case the
    // viewer's own error text replaces the one passed in, and showReadDocument reports it.
    TCADViewer* cad = nullptr;
    if (database) {
        cad = new TCADViewer(this);
        // A drawing large enough to be read on a worker is drawn in pieces too.
        cad->setProgressivePaint(true);
        if (!cad->setDatabase(database, file, view)) {
            error = cad->errorString();
            delete cad;
            cad = nullptr;
        }
    }
    // A true result means that cad was made, which needs a database, so database can be used here
    // without a check.
    if (showReadDocument(page, cad, error))
        reportReadInPart(file, database->readWarnings());
}

void ViewerModuleGroupFrame::onPictureRead(DrawingReadPage* page, QImage picture, QString error)
{
    if (m_viewerStack->indexOf(page) < 0)
        return; // its tab was closed meanwhile
    TPdfViewer* pdf = nullptr;
    // The image passed in only tells whether the read succeeded. The viewer gets the picture held
    // by the page, the same kind of shared object that createViewer takes from PictureRegistry.
    if (!picture.isNull() && page->picture()) {
        pdf = new TPdfViewer(this);
        pdf->viewer()->showPicture(page->fileName(), page->picture());
    }
    showReadDocument(page, pdf, error);
}

// Ends a background read: swaps the page for the viewer, or with a null viewer removes the tab and
// reports the error. Returns whether a document is now shown. The page must still be on the stack,
// which both callers check first.
bool ViewerModuleGroupFrame::showReadDocument(DrawingReadPage* page, QWidget* viewer, const QString& error)
{
    // Read before the page leaves the stack; afterwards nothing would tell which tab it belonged
    // to.
    const int index = m_viewerStack->indexOf(page);
    const QString file = page->fileName();
    // The page goes either way: the document takes its place, or the tab goes with it.
    m_viewerStack->removeWidget(page);
    page->deleteLater();
    if (!viewer) {
        // Keeps removeTab from calling onTabChanged while the stack may still show the wrong
        // widget. The stack is set to the tab bar's index first, and onTabChanged is then called
        // once by hand.
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->removeTab(index);
        m_viewerStack->setCurrentIndex(m_tabBar->currentIndex());
        // When the last tab has gone the index is -1; the PDF and DWG groups are then removed and
        // the tool bar is rebuilt without document controls.
        onTabChanged(m_tabBar->currentIndex());
        reportUnreadable(file, error);
        return false;
    }
    // Inserting at the page's old index restores the pairing with the tabs. With tabs A, B and C,
    // a finished B goes back to index 1, and C returns to 2.
    m_viewerStack->insertWidget(index, viewer);
    // Removing and inserting widgets can change what the stack shows. The tab bar decides, since
    // the user may have moved to another tab during the read.
    m_viewerStack->setCurrentIndex(m_tabBar->currentIndex());
    // Only a document in the current tab is fitted and given its groups now; one in the background
    // gets its groups when its tab is chosen.
    if (m_tabBar->currentIndex() == index) {
        onTabChanged(index);
        fitCurrentViewer();
    }
    emit fileOpened(file, true);
    return true;
}

void ViewerModuleGroupFrame::reportReadInPart(const QString& file, const QStringList& warnings)
{
    // The drawing is shown, but the user must know that it is not all the file holds.
    if (!warnings.isEmpty())
        report(tr("The file %1 was read only in part: %2")
                   .arg(QDir::toNativeSeparators(file), warnings.join(QStringLiteral("; "))));
}

int ViewerModuleGroupFrame::drawingReadsRunning() const
{
    // Counts the tabs that still hold a reading page. Pictures being read count as well as
    // drawings, while a read whose tab was closed no longer does.
    int running = 0;
    for (int i = 0; i < m_viewerStack->count(); ++i)
        if (qobject_cast<DrawingReadPage*>(m_viewerStack->widget(i)))
            ++running;
    return running;
}

// Drawings are zoomed to their whole extent, PDFs and pictures are fitted by height. A page that
// is still reading matches neither, so nothing happens.
void ViewerModuleGroupFrame::fitCurrentViewer()
{
    if (TCADViewer* cad = currentCadViewer())
        cad->zoomAll();
    else if (TPdfViewer* pdf = currentPdfViewer())
        pdf->viewer()->fitHeight();
}

void ViewerModuleGroupFrame::setDockVisible(const QString& title, bool visible)
{
    // There is no dock area before initialize has run.
    if (m_dockArea)
        m_dockArea->setDockWidgetVisible(title, visible, false);
}

// Brings everything around the viewer in line with the tab at index. Besides the tab bar's signal,
// showReadDocument calls it directly when the widget behind a tab has changed but the tab has not.
// An index of -1 means that no tab is left.
void ViewerModuleGroupFrame::onTabChanged(int index)
{
    if (index >= 0 && index < m_viewerStack->count())
        m_viewerStack->setCurrentIndex(index);
    // Both groups go, whatever the new document is; the builder called below adds the fitting one
    // again, so nothing of the previous document stays on the ribbon.
    if (IVNLToolBar* toolBar = getToolBar()) {
        toolBar->removeGroup(kPage, QStringLiteral("PDF"));
        toolBar->removeGroup(kPage, QStringLiteral("DWG"));
    }
    if (index >= 0) {
        const QString text = currentTabText();
        const QString layerDock = m_layerTable->windowTitle();
        // The type is judged by the tab's text, not by the viewer, so a drawing that is still
        // being read already gets its group and docks.
        if (GUtilFunc::IsCADFile(text)) {
            buildDwgGroup();
            // Must follow buildDwgGroup, which creates m_layerAction for the first drawing. The
            // dock then obeys the Layer command, so a user's choice carries over to the next
            // drawing.
            setDockVisible(layerDock, m_layerAction && m_layerAction->isChecked());
            setDockVisible(kPagesDock, false);
        } else if (GUtilFunc::IsPDFFile(text)) {
            buildPdfGroup();
            setDockVisible(layerDock, false);
            setDockVisible(kPagesDock, true);
        } else {
            setDockVisible(layerDock, false);
            setDockVisible(kPagesDock, false);
        }
        // The document shown takes the keyboard: its page keys work without a click on it first.
        if (QWidget* viewer = currentViewer())
            viewer->setFocus(Qt::OtherFocusReason);
    }
    // Comes after the group builders, because they replace the page fields and layout choosers
    // that the tool bar shows.
    rebuildFrameToolBar();
    // Rotate, Previous and Next follow the document shown at once, however its tab was chosen (a click,
    // a file opened again from Dir View), not at the framework's next refresh.
    updateActions();
}

// Closes the document according to its kind, then removes its widget and its tab. Indices out of
// range, such as -1 from onClose without a tab, are ignored.
void ViewerModuleGroupFrame::onTabClosed(int index)
{
    if (index < 0 || index >= m_tabBar->count())
        return;
    QWidget* viewer = m_viewerStack->widget(index);
    if (auto* page = qobject_cast<DrawingReadPage*>(viewer)) {
        // The read stops; what it still makes is dropped on its worker.
        page->cancel();
    } else if (auto* cad = qobject_cast<TCADViewer*>(viewer)) {
        cad->close();
        m_layerTable->build({});
        setDockVisible(m_layerTable->windowTitle(), false);
    } else if (viewer) {
        viewer->close();
        setDockVisible(kPagesDock, false);
    }
    if (viewer) {
        // The widget leaves the stack before the tab goes. Closing B among A, B and C makes C tab
        // 1, and removeTab reports that at once; onTabChanged must then find C as widget 1.
        m_viewerStack->removeWidget(viewer);
        // A closed document is gone; its viewer goes once the running event is over.
        viewer->deleteLater();
    }
    m_tabBar->removeTab(index);
}

// Makes a field without a parent; the caller hands it to a layout or a QWidgetAction, which takes
// it over. The validator is a child of the field and goes with it. It lets whole numbers through
// without knowing the page count, so onPageNoEdited keeps them in range.
TPdfPageNoEdit* ViewerModuleGroupFrame::makePageField()
{
    auto* field = new TPdfPageNoEdit;
    field->setText(QStringLiteral("1"));
    field->setValidator(new QIntValidator(field));
    field->setFixedWidth(35);
    // textChanged is sent for setText too. Connecting after the first "1" is set keeps a new field
    // from sending the document back to page 1.
    connect(field, &QLineEdit::textChanged, this, &ViewerModuleGroupFrame::onPageNoEdited);
    return field;
}

// Fills the PDF group and the matching tool bar controls for the current document. Previous and
// Next are made once and then only placed again, while the page fields and count labels are made
// anew on each call, one set for the ribbon and one for the tool bar.
void ViewerModuleGroupFrame::buildPdfGroup()
{
    const QString group = QStringLiteral("PDF");
    IVNLToolBar* toolBar = getToolBar();
    if (toolBar)
        toolBar->addGroup(kPage, group, QString(), QIcon(), false, false);
    if (!m_previousAction)
        m_previousAction = makeFrameAction(QStringLiteral("acPrevious"), QStringLiteral("Previous"), group,
                                           QStringLiteral("HarlDiffer/icon_pdf_prev.png"),
                                           &ViewerModuleGroupFrame::onPrevious);
    else
        placeOnRibbon(group, QStringLiteral("acPrevious"));

    // Takes the earlier field and label inside it along. On the first call the pointer is null,
    // and deleting null does nothing.
    delete m_ribbonPageWidget.data();
    m_ribbonPageWidget = new QWidget(this);
    m_ribbonPageWidget->setObjectName(QStringLiteral("pdf"));
    auto* inner = new QWidget(m_ribbonPageWidget);
    inner->setStyleSheet(kArial);
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    m_ribbonPageField = makePageField();
    m_ribbonPageCountLabel = new QLabel(QStringLiteral(" / 0"));
    row->addWidget(m_ribbonPageField);
    row->addWidget(m_ribbonPageCountLabel);
    auto* box = new QVBoxLayout(m_ribbonPageWidget);
    box->addWidget(inner);
    m_ribbonPageWidget->hide();
    if (toolBar)
        toolBar->addWidget(kPage, group, m_ribbonPageWidget);

    if (!m_nextAction)
        m_nextAction =
            makeFrameAction(QStringLiteral("acNext"), QStringLiteral("Next"), group,
                            QStringLiteral("HarlDiffer/icon_pdf_next.png"), &ViewerModuleGroupFrame::onNext);
    else
        placeOnRibbon(group, QStringLiteral("acNext"));

    m_toolBarPageField = makePageField();
    // The earlier field is deleted here with its action; m_toolBarPageField already points to the
    // new one.
    replaceToolBarWidget(m_pageFieldAction, m_toolBarPageField);
    m_toolBarPageCountLabel = new QLabel(QStringLiteral(" / 0"));
    m_toolBarPageCountLabel->setStyleSheet(kArial);
    replaceToolBarWidget(m_pageCountAction, m_toolBarPageCountLabel);

    if (TPdfViewer* pdf = currentPdfViewer()) {
        PDFViewer* viewer = pdf->viewer();
        const QString count = QStringLiteral(" / %1").arg(viewer->pageCount());
        m_ribbonPageCountLabel->setText(count);
        m_toolBarPageCountLabel->setText(count);
        // Writes the number without signals, so filling the fields does not make the viewer show
        // the page again.
        setPageFields(viewer->currPageNo());
        // The pan state belongs to the frame, so each PDF receives it when its tab is shown, even
        // if it was switched while another tab was in front.
        viewer->setDragEnable(m_panAction && m_panAction->isChecked());
        // Replaces the bookmarks of the previous document. pdfBookMarkCurrentItemChanged turns the
        // numbers stored in the items back into pointers, so the panel must not keep items of a
        // viewer that is no longer current.
        m_bookMarkPanel->setBookMarks(viewer->getBookMarks(), pdf->currentBookMark());
        m_bookMarkPanel->setPages(viewer->pageCount(), viewer->currPageNo());
    }
}

// The counterpart of buildPdfGroup for drawings. It also runs while the drawing is still being
// read; the choosers then stay empty until showReadDocument causes a second run.
void ViewerModuleGroupFrame::buildDwgGroup()
{
    const QString group = QStringLiteral("DWG");
    IVNLToolBar* toolBar = getToolBar();
    if (toolBar)
        toolBar->addGroup(kPage, group, QString(), QIcon(), false, false);
    // Made unchecked and only once, so its checked state lasts while the user moves between tabs.
    if (!m_layerAction) {
        m_layerAction =
            makeFrameAction(QStringLiteral("acLayer"), QStringLiteral("Layer"), group,
                            QStringLiteral("HarlDiffer/layer.png"), &ViewerModuleGroupFrame::onLayer);
        m_layerAction->setCheckable(true);
        m_layerAction->setChecked(false);
    } else {
        placeOnRibbon(group, QStringLiteral("acLayer"));
    }
    if (toolBar)
        toolBar->addSeparator(kPage, group, QString(), true, false);

    delete m_ribbonLayoutWidget.data();
    m_ribbonLayoutWidget = new QWidget(this);
    m_ribbonLayoutWidget->setObjectName(QStringLiteral("dwg"));
    auto* inner = new QWidget(m_ribbonLayoutWidget);
    inner->setStyleSheet(kArial);
    inner->setObjectName(QStringLiteral("dwg"));
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Layout ")));
    m_ribbonLayoutChooser = new QComboBox;
    connect(m_ribbonLayoutChooser.data(), &QComboBox::textActivated, this,
            &ViewerModuleGroupFrame::dwgLayoutActivated);
    row->addWidget(m_ribbonLayoutChooser);
    auto* box = new QVBoxLayout(m_ribbonLayoutWidget);
    box->setContentsMargins(0, 30, 0, 0);
    box->setSpacing(0);
    box->addWidget(inner);
    m_ribbonLayoutWidget->hide();
    if (toolBar)
        toolBar->addWidget(kPage, group, m_ribbonLayoutWidget);

    m_toolBarLayoutLabel = new QLabel(QStringLiteral("Layout "));
    m_toolBarLayoutLabel->setStyleSheet(kArial);
    replaceToolBarWidget(m_layoutLabelAction, m_toolBarLayoutLabel);
    m_toolBarLayoutChooser = new QComboBox;
    m_toolBarLayoutChooser->setStyleSheet(kArial);
    // textActivated answers only to the user. Filling the chooser below therefore does not switch
    // the layout, as currentTextChanged would.
    connect(m_toolBarLayoutChooser.data(), &QComboBox::textActivated, this,
            &ViewerModuleGroupFrame::dwgLayoutActivated);
    replaceToolBarWidget(m_layoutChooserAction, m_toolBarLayoutChooser);

    if (TCADViewer* cad = currentCadViewer()) {
        const QStringList names = cad->getLayoutNames();
        const QString current = cad->getCurrentLayoutName();
        // Both choosers get the same names and the same current layout; dwgLayoutActivated keeps
        // them equal from then on.
        for (QComboBox* chooser : {m_ribbonLayoutChooser.data(), m_toolBarLayoutChooser.data()}) {
            chooser->clear();
            chooser->addItems(names);
            chooser->setCurrentText(current);
        }
        cad->setPanEnable(m_panAction && m_panAction->isChecked());
        m_layerTable->build(cad->getLayers());
    } else {
        m_layerTable->build({}); // a drawing still being read has no layers yet
    }
}

// ---- pages ----

void ViewerModuleGroupFrame::setPageFields(int pageNo)
{
    for (TPdfPageNoEdit* field : {m_ribbonPageField.data(), m_toolBarPageField.data()})
        if (field) {
            // Without the blocker setText would call onPageNoEdited, which shows the page and
            // calls this method again.
            const QSignalBlocker blocker(field);
            field->setText(QString::number(pageNo));
        }
}

void ViewerModuleGroupFrame::showPage(int pageNo)
{
    if (TPdfViewer* pdf = currentPdfViewer())
        pdf->viewer()->showPage(pageNo);
}

// Runs on each change of the text, not only on Enter, so typing 12 into an empty field shows page
// 1 and then page 12.
void ViewerModuleGroupFrame::onPageNoEdited(QString text)
{
    TPdfViewer* pdf = currentPdfViewer();
    if (!pdf)
        return;
    // Not a number counts as 0; the number is kept to the document.
    int n = text.toInt();
    // With 12 pages, 40 becomes 12, and 0, -3 or an empty field become 1. The lower limit is
    // applied last, so even a page count of 0 gives page 1.
    const int count = pdf->viewer()->pageCount();
    if (n > count)
        n = count;
    if (n <= 0)
        n = 1;
    pdf->viewer()->showPage(n);
    // Writes the corrected number into both fields, so emptying one puts 1 back at once.
    setPageFields(n);
}

void ViewerModuleGroupFrame::onPrevious()
{
    TPdfViewer* pdf = currentPdfViewer();
    // setPageFields keeps both fields equal, so either can supply the number; the tool bar's field
    // steps in when the ribbon's is gone.
    TPdfPageNoEdit* field = m_ribbonPageField ? m_ribbonPageField.data() : m_toolBarPageField.data();
    if (!pdf || !field)
        return;
    const int now = field->text().toInt();
    // Page 5 goes to 4 and page 1 stays. An empty field reads as 0 and gives 1.
    const int n = now < 2 ? 1 : now - 1;
    // A changed text sends textChanged, through which onPageNoEdited shows the page and updates
    // the other field. An unchanged text sends nothing, and then only the call below shows the
    // page.
    field->setText(QString::number(n));
    pdf->viewer()->showPage(n);
}

void ViewerModuleGroupFrame::onNext()
{
    TPdfViewer* pdf = currentPdfViewer();
    TPdfPageNoEdit* field = m_ribbonPageField ? m_ribbonPageField.data() : m_toolBarPageField.data();
    if (!pdf || !field)
        return;
    // Stops at the last page: with 12 pages, page 12 gives the smaller of 13 and 12.
    const int n = qMin(field->text().toInt() + 1, pdf->viewer()->pageCount());
    field->setText(QString::number(n));
    pdf->viewer()->showPage(n);
}

void ViewerModuleGroupFrame::onAfterGotoPageSignal(int)
{
    TPdfViewer* pdf = currentPdfViewer();
    if (!pdf)
        return;
    // The page is asked of the current viewer; the number sent with the signal is not used. The
    // fields, the panel and the commands then follow a move that did not start in the page fields.
    const int page = pdf->viewer()->currPageNo();
    setPageFields(page);
    m_bookMarkPanel->selectPage(page);
    updateActions(); // Previous and Next follow the page shown
}

void ViewerModuleGroupFrame::pdfPageCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (!current)
        return;
    // "P-12" is page 12; "All" reads 0, which shows the first page.
    showPage(current->text(0).mid(2).toInt());
}

void ViewerModuleGroupFrame::pdfBookMarkCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    TPdfViewer* pdf = currentPdfViewer();
    if (!pdf || !current)
        return;
    // The panel holds only bookmarks of the current document's viewer.
    auto* bookMark = reinterpret_cast<VNLPdfBookMark*>(current->data(0, Qt::UserRole).toLongLong());
    // An item that stores no bookmark reads as 0 and so gives a null pointer.
    if (!bookMark)
        return;
    // Remembered even for a bookmark without a destination, because buildPdfGroup hands it to the
    // panel when this tab is shown again. pageIndex counts from 0 and showPage from 1, so index 4
    // opens page 5.
    pdf->setCurrentBookMark(bookMark);
    // A bookmark without a destination leads nowhere: the page shown stays.
    if (bookMark->pageIndex() >= 0)
        pdf->viewer()->showPage(bookMark->pageIndex() + 1);
}

void ViewerModuleGroupFrame::onPdfBookMarksTabChanged(QString tab)
{
    // Only the title shown changes; the dock is still addressed as kPagesDock everywhere else.
    if (m_dockArea)
        m_dockArea->setDockWidgetTitle(kPagesDock, tab);
}

// ---- view commands ----

void ViewerModuleGroupFrame::onRotate()
{
    if (TPdfViewer* pdf = currentPdfViewer())
        pdf->viewer()->rotate(90);
}

void ViewerModuleGroupFrame::onFullScreen()
{
    fitCurrentViewer();
}

void ViewerModuleGroupFrame::onPan()
{
    setPanChecked(m_panAction->isChecked());
}

// Sets the command and the current viewer together. Viewers in other tabs are not touched; PDFs
// and drawings take the state over when their tab is shown.
void ViewerModuleGroupFrame::setPanChecked(bool checked)
{
    m_panAction->setChecked(checked);
    // Read back from the action, so the viewer gets the state the command really has.
    const bool state = m_panAction->isChecked();
    if (TPdfViewer* pdf = currentPdfViewer())
        pdf->viewer()->setDragEnable(state);
    else if (TCADViewer* cad = currentCadViewer())
        cad->setPanEnable(state);
}

void ViewerModuleGroupFrame::onLayer()
{
    // The dock follows the command's checked state, the same rule onTabChanged applies when a
    // drawing is shown.
    setDockVisible(m_layerTable->windowTitle(), m_layerAction && m_layerAction->isChecked());
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Option"), QStringLiteral("Layer"), {}, -1);
}

void ViewerModuleGroupFrame::onLayerVisibleChanged(QString layerName, bool isVisible)
{
    if (TCADViewer* cad = currentCadViewer())
        cad->setLayerIsOff(layerName, isVisible);
}

void ViewerModuleGroupFrame::dwgLayoutActivated(QString text)
{
    // Without a tab there is no drawing to switch, and the choosers are left alone.
    if (m_tabBar->currentIndex() < 0)
        return;
    if (TCADViewer* cad = currentCadViewer())
        cad->changeToLayout(text);
    // The choice may come from either chooser, so both are set and the other one follows.
    // setCurrentText does not send textActivated, so this does not call the slot again.
    for (QComboBox* chooser : {m_ribbonLayoutChooser.data(), m_toolBarLayoutChooser.data()})
        if (chooser)
            chooser->setCurrentText(text);
}

void ViewerModuleGroupFrame::onRefreshMouse(double x, double y)
{
    // Two decimals are always written: 12.5 and 7 appear as "X:12.50, Y:7.00" after four blanks.
    if (ContravaRibbonStatusBar* bar = statusBar())
        bar->updateStatusText(3, QStringLiteral("    X:%1, Y:%2").arg(x, 0, 'f', 2).arg(y, 0, 'f', 2));
}

// The compare frames' slots; nothing to do in the viewer.
void ViewerModuleGroupFrame::onZoomToEdo(ICadEdo*, QRectF&) {}
void ViewerModuleGroupFrame::onDiffItemCheckedChanged(QList<ICadEdo*>) {}
void ViewerModuleGroupFrame::onDiffItemHighlightChanged(bool) {}
void ViewerModuleGroupFrame::applyButtonClicked(bool) {}
void ViewerModuleGroupFrame::applyButtonClicked() {}
void ViewerModuleGroupFrame::slotLoginFinished() {}
void ViewerModuleGroupFrame::onSelectionBoxChanged(HarlDiffer::Box2d&) {}
