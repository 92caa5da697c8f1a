#include "MatchDeckHost.h"

#include "CompareModuleGroupFrame.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
// The application's command that opens one more compare window and sends it a compare request, reached
// by name: the plug-in does not link the program.
const char* const kRunCompareMethod = "slotRunCompare";
} // namespace

MatchDeckHost& MatchDeckHost::instance()
{
    static MatchDeckHost host;
    return host;
}

void MatchDeckHost::ensureLogWidget()
{
    if (m_logWidget)
        return;
    HDCompareLogTreeNavigator* navigator = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance();
    // Another part of the program may have made the panel already: there is only one.
    if (HDCompareLogWidget* existing = navigator->getLogWidget()) {
        m_logWidget = existing;
        m_ownsLogWidget = false;
        return;
    }
    m_logWidget = new HDCompareLogWidget({}, nullptr, VNLAbstractNavigator::Left);
    // Filled from the compare log: the runs of earlier sessions are listed, and a run chosen in the
    // list is replayed.
    m_logWidget->rebuild();
    m_logWidget->hide();
    m_ownsLogWidget = true;
    // The compare frames read the panel in their constructors: it is registered before any exists.
    navigator->setLogWidget(m_logWidget);
}

void MatchDeckHost::containerCreated(CompareModuleGroupFrame* container)
{
    ensureLogWidget();
    prune(m_containers);
    prune(m_waiting);
    m_containers.append(container);
    m_waiting.append(container);
}

void MatchDeckHost::containerDestroyed(CompareModuleGroupFrame* container)
{
    m_containers.removeAll(container);
    m_waiting.removeAll(container);
    prune(m_containers);
    prune(m_waiting);
    if (m_active == container) {
        unbindReplay();
        m_active = nullptr;
    }
    if (!m_logWidget)
        return;
    // The panel outlives the container it is docked in; the next active container docks it again.
    if (container->isAncestorOf(m_logWidget)) {
        m_logWidget->hide();
        m_logWidget->setParent(nullptr);
    }
    if (m_containers.isEmpty())
        m_pendingRun.reset();
    if (m_containers.isEmpty() && m_ownsLogWidget) {
        IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->setLogWidget(nullptr);
        delete m_logWidget;
    }
}

bool MatchDeckHost::claim(CompareModuleGroupFrame* container)
{
    prune(m_waiting);
    if (m_waiting.isEmpty() || m_waiting.last() != container)
        return false;
    m_waiting.removeLast();
    return true;
}

void MatchDeckHost::containerActivated(CompareModuleGroupFrame* container)
{
    ensureLogWidget();
    m_active = container;
    container->dockLogWidget(m_logWidget);
    bindReplay(container);
}

void MatchDeckHost::containerDeactivated(CompareModuleGroupFrame* container)
{
    if (m_active != container)
        return;
    unbindReplay();
    m_active = nullptr;
}

bool MatchDeckHost::sendRun(CompareModuleGroupFrame* from, const MatchDeckRun& run)
{
    const QString file1 = run.record.getFile1();
    const QString file2 = run.record.getFile2();
    prune(m_containers);
    for (auto it = m_containers.crbegin(); it != m_containers.crend(); ++it) {
        CompareModuleGroupFrame* container = *it;
        if (container == from || !container->shows(run.route, file1, file2))
            continue;
        // Not inside the panel's signal: the window that comes forward docks the panel.
        QTimer::singleShot(0, container, [container, run] {
            container->bringForward();
            container->replayRun(run);
        });
        return true;
    }
    m_pendingRun = run;
    if (QMetaObject::invokeMethod(QCoreApplication::instance(), kRunCompareMethod, Qt::QueuedConnection,
                                  Q_ARG(QString, file1), Q_ARG(QString, file2)))
        return true;
    m_pendingRun.reset();
    return false;
}

std::optional<MatchDeckRun> MatchDeckHost::takePendingRun(const QString& file1, const QString& file2)
{
    if (!m_pendingRun || m_pendingRun->record.getFile1() != file1 || m_pendingRun->record.getFile2() != file2)
        return std::nullopt;
    std::optional<MatchDeckRun> run;
    run.swap(m_pendingRun);
    return run;
}

void MatchDeckHost::bindReplay(CompareModuleGroupFrame* container)
{
    unbindReplay();
    if (m_logWidget)
        m_replay = QObject::connect(m_logWidget.data(), &HDCompareLogWidget::recordChanged, container,
                                    &CompareModuleGroupFrame::onLogRecordChanged);
}

void MatchDeckHost::unbindReplay()
{
    if (m_replay)
        QObject::disconnect(m_replay);
    m_replay = {};
}

void MatchDeckHost::prune(QList<QPointer<CompareModuleGroupFrame>>& list)
{
    list.removeAll(QPointer<CompareModuleGroupFrame>());
}
