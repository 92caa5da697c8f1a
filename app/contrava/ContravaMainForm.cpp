#include "ContravaMainForm.h"

#include "ContravaRibbonStatusBar.h"
#include "ContravaUIFacade.h"
#include "IVNLAppDesktop.h"
#include "IVNLMDIChild.h"
#include "KVXAppInfo.h"
#include "KVXUtilityApp.h"
#include "VNLFrameworkConsts.h"
#include "VNLMdiArea.h"
#include "VNLMdiSubWindow.h"
#include "VNLRibbonBarBuilder.h"
#include "hxBizEngine.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTabBar>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcMainForm, "contrava.mainform")

const qreal kBaseDpi = 96.0;

qreal screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : kBaseDpi;
    return dpi > 0 ? dpi : kBaseDpi;
}

} // namespace

ContravaMainForm::ContravaMainForm() : KVXUtilityMainForm(), QAbstractNativeEventFilter()
{
    m_facade = new ContravaUIFacade(this);
    m_mode = QStringLiteral("VIEW");
}

ContravaMainForm::~ContravaMainForm()
{
    // The document windows hold objects of the plug-in libraries: they go before the libraries do.
    mdiArea()->disconnect(this);
    const QList<QMdiSubWindow*> windows = mdiArea()->subWindowList();
    for (QMdiSubWindow* window : windows)
        delete window;
    delete m_facade;
    m_facade = nullptr;
}

void ContravaMainForm::loadDesktop()
{
    if (IVNLAppDesktop* desktop = getDesktop())
        desktop->load(desktopNameOrDefault(), desktopFolder());
}

void ContravaMainForm::saveDesktop()
{
    if (IVNLAppDesktop* desktop = getDesktop())
        desktop->save(desktopNameOrDefault(), desktopFolder());
}

QString ContravaMainForm::desktopNameOrDefault()
{
    const QString name = getDesktopName();
    return name.isEmpty() ? g_sDefaultDesktop : name;
}

QString ContravaMainForm::desktopFolder()
{
    return KVXAppInfo::getInstance()->appInfoData(UserProductPath);
}

void ContravaMainForm::createActions() {}

void ContravaMainForm::createMenuFile() {}

void ContravaMainForm::createMainRibbonBar() {}

void ContravaMainForm::createQuickAccessBar() {}

void ContravaMainForm::createOptions() {}

void ContravaMainForm::createStatusBar()
{
    auto* bar = new ContravaRibbonStatusBar();
    setStatusBar(bar);
    bar->initCustomBar();
}

void ContravaMainForm::updateMenus() {}

IVNLToolBarBuilder* ContravaMainForm::createToolBarBuilder()
{
    // The form keeps (and finally deletes) the builder initialize receives from here.
    return new VNLRibbonBarBuilder(ribbonBar());
}

QString ContravaMainForm::getDefaultItem()
{
    return m_mode;
}

int ContravaMainForm::getQAAppMinLeftLoc()
{
    return qaMinLeftForDpi(screenDpi());
}

int ContravaMainForm::getQAAppMaxRightLoc()
{
    return qaMaxRightForDpi110(screenDpi());
}

int ContravaMainForm::qaMaxRightForDpi110(qreal dpi)
{
    if (dpi <= 0)
        dpi = kBaseDpi;
    return int(dpi / kBaseDpi * 110);
}

IVNLMDIChild* ContravaMainForm::openFile(const QString&, bool, const QString&, const QString&)
{
    return open();
}

bool ContravaMainForm::nativeEventFilter(const QByteArray&, void*, long*)
{
    return false;
}

IVNLMDIChild* ContravaMainForm::open()
{
    IVNLMDIChild* child = nullptr;
    try {
        child = m_facade->openFile(QString(), true, QString(), QString());
    } catch (const std::exception& e) {
        qCWarning(lcMainForm).noquote() << "A document window could not be opened:" << e.what();
        return nullptr;
    }
    auto* widget = dynamic_cast<QWidget*>(child);
    if (!widget)
        return child;
    auto* window = new VNLMdiSubWindow();
    window->setWidget(widget);
    mdiArea()->addSubWindow(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    window->showMaximized();
    // The new document activated itself while it was made: no other one stays active beside it.
    for (QMdiSubWindow* other : mdiArea()->subWindowList()) {
        auto* document = other != window ? dynamic_cast<IVNLMDIChild*>(other->widget()) : nullptr;
        if (document)
            document->deactivate();
    }
    return child;
}

void ContravaMainForm::showDocumentsAsTabs()
{
    VNLMdiArea* area = mdiArea();
    area->setViewMode(QMdiArea::TabbedView);
    area->setDocumentMode(true);
    area->setTabsClosable(true);
    area->setTabsMovable(true);
    // Below the documents: the tool bars on top of each keep their places whether one or many are open.
    area->setTabPosition(QTabWidget::South);
    // Tabs are named after both files: many of them keep both ends of each name.
    if (auto* tabs = area->findChild<QTabBar*>())
        tabs->setElideMode(Qt::ElideMiddle);
}

void ContravaMainForm::showStartup()
{
    open();
}

void ContravaMainForm::receiveHandOff(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isRelative()) {
        qCWarning(lcMainForm).noquote() << "A handed-over path is not absolute and was not opened:" << path;
    } else if (!path.isEmpty()) {
        // The viewer opens it or says why it cannot, as Open does. Its message waits for the user: the
        // second start gets its answer first, after this slot returns.
        showFileInViewer(path);
        return;
    }
    ensureDocument();
    bringToFront();
}

void ContravaMainForm::showFileInViewer(const QString& path)
{
    ensureDocument();
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    if (hxBizEngine* engine = app ? app->getBizEngine() : nullptr) {
        const QString file = QFileInfo(path).absoluteFilePath();
        QMetaObject::invokeMethod(
            engine, [engine, file]() { engine->slotOpenFile(file); }, Qt::QueuedConnection);
    }
    bringToFront();
}

void ContravaMainForm::ensureDocument()
{
    // Closing the window closed its documents, and with them the viewers that open files; the program
    // went on for its compare window. Shown again, the window looks as at the start.
    if (mdiArea()->subWindowList().isEmpty())
        open();
}

void ContravaMainForm::bringToFront()
{
    // A maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void ContravaMainForm::closeEvent(QCloseEvent* event)
{
    VNLMainForm::closeEvent(event);
    saveDesktop();
}

void ContravaMainForm::showEvent(QShowEvent*) {}
