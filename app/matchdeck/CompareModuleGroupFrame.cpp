#include "CompareModuleGroupFrame.h"

#include "CompareFrameRoutes.h"
#include "IVNLFrameLayout.h"
#include "MatchDeckHost.h"
#include "workspaces/HDCompareLogWidget.h"

#include <QCoreApplication>
#include <QLoggingCategory>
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
    // Outside the emitter: opening drawings runs the event loop.
    QTimer::singleShot(0, this, [this, file1, file2] { openPair(file1, file2); });
}

void CompareModuleGroupFrame::openPair(const QString& file1, const QString& file2)
{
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
    if (isActive())
        frame->activate();
}

void CompareModuleGroupFrame::onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info)
{
    if (m_frame && m_route && m_route->replay)
        m_route->replay(m_frame, record, info);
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
