/*
 * Drives a search thread and turns its texts into sendServerInfo signals. startSearch clears
 * m_reported and starts the thread; hosts then arrive as progress calls and in the final list,
 * both going through report, which drops repeats. sendSearchEnd announces the end, from therdEnd
 * when the thread finishes or from endThread when it overruns the wait.
 */
#include "KVXSearcheServer.h"

#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXSearchServerThread.h"

KVXSearcheServer::KVXSearcheServer()
{
    newThread();
}

KVXSearcheServer::~KVXSearcheServer()
{
    endThread();
    // After an overrun m_thread is null, so the delete does not hit a thread that still runs.
    delete m_thread;
}

void KVXSearcheServer::newThread()
{
    m_thread = new KVXSearchServerThread(3000);
    connect(m_thread, &KVXSearchServerThread::searchBegin, this, &KVXSearcheServer::onSearchBegin,
            Qt::DirectConnection);
    connect(m_thread, &QThread::finished, this, &KVXSearcheServer::therdEnd);
    connect(m_thread, &KVXSearchServerThread::searchfinish, this, &KVXSearcheServer::onSearchfinish);
}

bool KVXSearcheServer::isSearching() const
{
    return m_thread && m_thread->isRunning();
}

void KVXSearcheServer::startSearch()
{
    if (!m_thread)
        newThread();
    if (m_thread->isRunning())
        return;
    m_reported.clear();
    m_thread->setStop(false);
    m_thread->start(QThread::InheritPriority);
}

bool KVXSearcheServer::parse(const QString& text, KVXServerInfo& server)
{
    // Empty parts are kept so that the count stays right: "PC::ip:port" is four parts with an
    // empty computer name.
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    server.hostName = parts.at(0);
    server.computerName = parts.at(1);
    server.hostIP = parts.at(2);
    server.hostPort = parts.at(3);
    server.fromSearch = true;
    return true;
}

void KVXSearcheServer::onSearchBegin()
{
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    if (!manager)
        return;
    QMutexLocker lock(&m_progressMutex);
    if (!m_progress)
        m_progress = connect(manager, &KVXCWLogin::searchServerProgress, this,
                             &KVXSearcheServer::searchServerReturn, Qt::QueuedConnection);
}

void KVXSearcheServer::disconnectProgress()
{
    QMutexLocker lock(&m_progressMutex);
    disconnect(m_progress);
    m_progress = QMetaObject::Connection();
}

void KVXSearcheServer::report(const QString& text)
{
    KVXServerInfo server;
    // Whole texts are compared, so entries that differ only in the port count as two servers.
    if (m_reported.contains(text) || !parse(text, server))
        return;
    m_reported.insert(text);
    emit sendServerInfo(server);
}

void KVXSearcheServer::searchServerReturn(const QString& hostInfo, int pos, int total)
{
    if (pos == total)
        return;
    report(hostInfo);
}

void KVXSearcheServer::onSearchfinish(QStringList list)
{
    for (const QString& text : list)
        report(text);
    // searchfinish is emitted inside run, so the thread may still be on its way out here.
    endThread();
    disconnectProgress();
}

void KVXSearcheServer::therdEnd()
{
    emit sendSearchEnd();
}

void KVXSearcheServer::endThread()
{
    if (!m_thread || !m_thread->isRunning())
        return;
    m_thread->setStop(true);
    m_thread->quit();
    if (m_thread->wait(stopWaitMs()))
        return;
    // Still inside the back end's search: let it finish on its own and free itself.
    KVXSearchServerThread* stray = m_thread;
    // Cut off first, so that what this thread emits from now on does not reach a later search.
    stray->disconnect(this);
    connect(stray, &QThread::finished, stray, &QObject::deleteLater);
    m_thread = nullptr;
    disconnectProgress();
    // The thread can no longer reach therdEnd, so the end is announced here.
    emit sendSearchEnd();
}

void KVXSearcheServer::stopSearch()
{
    // Ask the back end to end its search first, so the wait below is short.
    if (KVXCollaborator::getInstance()->checkLoginManagerInited(50)) {
        if (KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager())
            manager->stopSearchServer();
    }
    endThread();
}
