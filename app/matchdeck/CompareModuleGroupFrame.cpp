#include "CompareModuleGroupFrame.h"

#include "CompareFrameRoutes.h"
#include "IVNLFrameLayout.h"
#include "MatchDeckHost.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
Q_LOGGING_CATEGORY(lcMatchDeck, "contrava.matchdeck")

// The application's compare request, reached by signature: the plug-in does not link the program.
const char* const kRequestSignal = SIGNAL(sigCompare(QString, QString));
const char* const kRequestSlot = SLOT(onCompareRequest(QString, QString));

bool samePath(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// A record's kind is its name's prefix ("[img]a.png<->b.png"); a record without one goes by its files.
const CompareFrameRoute* routeOfRecord(const HDCompareRecord& record)
{
    const QString name = record.getName();
    const int end = name.indexOf(QLatin1Char(']'));
    if (name.startsWith(QLatin1Char('[')) && end > 1) {
        if (const CompareFrameRoute* route = CompareFrameRoutes::routeOfKind(name.mid(1, end - 1)))
            return route;
    }
    return CompareFrameRoutes::route(record.getFile1(), record.getFile2());
}
} // namespace

CompareModuleGroupFrame::CompareModuleGroupFrame() : VNLModuleGroupFrame()
{
    // The log panel exists before any compare frame: the frames take it in their constructors.
    MatchDeckHost::instance().containerCreated(this);
    m_requestConnected = connectCompareRequests();
}

CompareModuleGroupFrame::~CompareModuleGroupFrame()
{
    // The frame goes first: it works with the log panel, which the host then keeps or frees.
    delete m_frameWidget.data();
    m_frame = nullptr;
    MatchDeckHost::instance().containerDestroyed(this);
}

bool CompareModuleGroupFrame::connectCompareRequests()
{
    QObject* app = QCoreApplication::instance();
    const bool connected = app && connect(app, kRequestSignal, this, kRequestSlot);
    if (!connected)
        qCWarning(lcMatchDeck) << "The application offers no sigCompare(QString,QString): this compare window"
                               << "will receive no files to compare";
    return connected;
}

void CompareModuleGroupFrame::disconnectCompareRequests()
{
    if (m_requestConnected)
        disconnect(QCoreApplication::instance(), kRequestSignal, this, kRequestSlot);
    m_requestConnected = false;
}

void CompareModuleGroupFrame::initialize()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolBar = new QToolBar(content);
    m_toolBar->setObjectName(QStringLiteral("matchdeckToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    column->addWidget(m_toolBar);

    m_splitter = new QSplitter(Qt::Horizontal, content);
    m_logHolder = new QWidget(m_splitter);
    m_logLayout = new QVBoxLayout(m_logHolder);
    m_logLayout->setContentsMargins(0, 0, 0, 0);
    m_frameHolder = new QWidget(m_splitter);
    m_frameLayout = new QVBoxLayout(m_frameHolder);
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_logHolder);
    m_splitter->addWidget(m_frameHolder);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({240, 1000});
    column->addWidget(m_splitter, 1);

    if (IVNLFrameLayout* layout = getFrameLayout())
        layout->addWidget(content);
}

void CompareModuleGroupFrame::dockLogWidget(HDCompareLogWidget* widget)
{
    if (!widget || !m_logLayout || widget->parentWidget() == m_logHolder)
        return;
    m_logLayout->addWidget(widget);
    widget->show();
}

void CompareModuleGroupFrame::doActivate()
{
    VNLModuleGroupFrame::doActivate();
    MatchDeckHost::instance().containerActivated(this);
    if (m_frame)
        m_frame->activate();
}

void CompareModuleGroupFrame::doDeactivate()
{
    if (m_frame)
        m_frame->deactivate();
    MatchDeckHost::instance().containerDeactivated(this);
    VNLModuleGroupFrame::doDeactivate();
}

bool CompareModuleGroupFrame::canClose()
{
    if (m_frame && !m_frame->canClose())
        return false;
    return VNLModuleGroupFrame::canClose();
}

void CompareModuleGroupFrame::execute(const QString& command, bool& handled, int a, int b)
{
    VNLModuleGroupFrame::execute(command, handled, a, b);
    if (!handled && m_frame && isActive())
        m_frame->execute(command, handled, a, b);
}

void CompareModuleGroupFrame::refreshActions()
{
    VNLModuleGroupFrame::refreshActions();
    if (m_frame)
        m_frame->refreshActions();
}

void CompareModuleGroupFrame::onCompareRequest(const QString& file1, const QString& file2)
{
    if (!MatchDeckHost::instance().claim(this))
        return;
    disconnectCompareRequests();
    qCInfo(lcMatchDeck) << "Compare request:" << file1 << file2;
    m_pairQueued = true;
    // Outside the emitter: opening drawings runs the event loop.
    QTimer::singleShot(0, this, [this, file1, file2] { openPair(file1, file2); });
}

void CompareModuleGroupFrame::openPair(const QString& file1, const QString& file2)
{
    m_pairQueued = false;
    // The window was asked for to show a logged run of this pair.
    if (std::optional<MatchDeckRun> run = MatchDeckHost::instance().takePendingRun(file1, file2)) {
        replayRun(*run);
        return;
    }
    nameDocument(file1, file2);
    const CompareFrameRoute* route = CompareFrameRoutes::route(file1, file2);
    if (!route || !route->hasFrame()) {
        showMessage(CompareFrameRoutes::refusal(route, file1, file2));
        return;
    }
    makeFrame(route);
    if (!m_frame) {
        showMessage(tr("The compare window could not be made for:\n%1\n%2").arg(file1, file2));
        return;
    }
    m_file1 = file1;
    m_file2 = file2;
    route->openPair(m_frame, file1, file2);
}

void CompareModuleGroupFrame::makeFrame(const CompareFrameRoute* route)
{
    IVNLFrame* frame =
        route->create(m_frameHolder, this, getUIService(), getFrameURL(), QStringLiteral("CompareFrame"));
    QWidget* widget = frame ? route->widget(frame) : nullptr;
    if (!widget)
        return;
    m_route = route;
    m_frame = frame;
    m_frameWidget = widget;
    m_frameLayout->addWidget(widget);
    widget->show();
    route->resetToolBar(frame, m_toolBar);
    // The tab names what the views show: a file that could not be read, or another one opened in a view,
    // changes it.
    if (route->watchFiles)
        route->watchFiles(frame, this,
                          [this](const QString& file1, const QString& file2) { nameDocument(file1, file2); });
    if (isActive())
        frame->activate();
    // The files are read next, on this thread. Input that comes meanwhile waits, and the window handles it
    // before its pending layouts: the new frame and tool bar are laid out now, so that a Compare pressed
    // while the files are read reaches Compare (and compares them once they are read).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void CompareModuleGroupFrame::onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info)
{
    // A choice taken back clears this window only.
    if (record.isNull()) {
        if (m_frame && m_route && m_route->replay)
            m_route->replay(m_frame, record, info);
        return;
    }
    const CompareFrameRoute* route = routeOfRecord(record);
    if (!route || !route->hasFrame()) {
        showMessage(CompareFrameRoutes::refusal(route, record.getFile1(), record.getFile2()));
        return;
    }
    // A frame of another kind would read the run's files as its own kind: the run goes to a window of
    // its kind instead.
    const MatchDeckRun run{route, record, info};
    if (route == m_route || canTakeRun())
        replayRun(run);
    else if (!MatchDeckHost::instance().sendRun(this, run))
        showMessage(tr("No compare window could be opened for the logged comparison of:\n%1\n%2")
                        .arg(record.getFile1(), record.getFile2()));
}

bool CompareModuleGroupFrame::canTakeRun() const
{
    // An empty window takes a run unless its own pair is still to come.
    return !m_frame && !m_requestConnected && !m_pairQueued;
}

bool CompareModuleGroupFrame::shows(const CompareFrameRoute* route, const QString& file1,
                                    const QString& file2) const
{
    return m_frame && route && m_route == route && samePath(m_file1, file1) && samePath(m_file2, file2);
}

void CompareModuleGroupFrame::replayRun(const MatchDeckRun& run)
{
    if (!m_frame)
        makeFrame(run.route);
    if (!m_frame || m_route != run.route || !m_route->replay) {
        showMessage(tr("The compare window could not be made for:\n%1\n%2")
                        .arg(run.record.getFile1(), run.record.getFile2()));
        return;
    }
    HDCompareRecord record = run.record;
    HDCompareInfo info = run.info;
    m_file1 = record.getFile1();
    m_file2 = record.getFile2();
    nameDocument(m_file1, m_file2);
    // The replay opens the files and may run the event loop: nothing of this container is used after it.
    m_route->replay(m_frame, record, info);
}

void CompareModuleGroupFrame::bringForward()
{
    if (QMdiSubWindow* document = documentWindow()) {
        if (QMdiArea* area = document->mdiArea())
            area->setActiveSubWindow(document);
    }
    window()->raise();
    window()->activateWindow();
}

QMdiSubWindow* CompareModuleGroupFrame::documentWindow() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* document = qobject_cast<QMdiSubWindow*>(widget))
            return document;
    }
    return nullptr;
}

void CompareModuleGroupFrame::nameDocument(const QString& file1, const QString& file2)
{
    // The document's title is its tab's text in the compare window.
    QMdiSubWindow* document = documentWindow();
    QWidget* content = document ? document->widget() : nullptr;
    if (!content)
        return;
    const QString name1 = QFileInfo(file1).fileName(), name2 = QFileInfo(file2).fileName();
    if (!name1.isEmpty() && !name2.isEmpty())
        content->setWindowTitle(tr("%1 <-> %2").arg(name1, name2));
    else if (!name1.isEmpty() || !name2.isEmpty())
        content->setWindowTitle(name1 + name2);
    else
        content->setWindowTitle(tr("Compare"));
}

void CompareModuleGroupFrame::showMessage(const QString& text)
{
    qCWarning(lcMatchDeck).noquote() << text;
    // Not modal: the request arrived from the event loop, and the window stays usable.
    auto* box = new QMessageBox(QMessageBox::Information, tr("Compare"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("matchdeckMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
