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
    delete m_thread;
}

void KVXSearcheServer::newThread()
{
    m_thread = new KVXSearchServerThread(3000);
    connect(m_thread, &KVXSearchServerThread::searchBegin, this, &KVXSearcheServer::onSearchBegin);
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
    m_thread->setStop(false);
    m_thread->start(QThread::InheritPriority);
}

bool KVXSearcheServer::parse(const QString& text, KVXServerInfo& server)
{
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
    if (KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager())
        m_progress = connect(manager, &KVXCWLogin::searchServerProgress, this,
                             &KVXSearcheServer::searchServerReturn, Qt::QueuedConnection);
}

void KVXSearcheServer::searchServerReturn(QString& hostInfo, int pos, int total)
{
    if (pos == total)
        return;
    KVXServerInfo server;
    if (parse(hostInfo, server))
        emit sendServerInfo(server);
}

void KVXSearcheServer::onSearchfinish(QStringList list)
{
    for (const QString& text : list) {
        KVXServerInfo server;
        if (parse(text, server))
            emit sendServerInfo(server);
    }
    endThread();
    disconnect(m_progress);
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
    stray->disconnect(this);
    connect(stray, &QThread::finished, stray, &QObject::deleteLater);
    m_thread = nullptr;
    disconnect(m_progress);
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
