/*
 * Keeps at most one client, made on start and replaced when the user changes, and passes requests
 * to it. The public calls that touch the client take the mutex first and leave the teardown to
 * stopLocked. Server messages go the other way, through forwardServerMsg to a Qt signal, without
 * the lock.
 */
#include "KVXPULService.h"

#include "KVXPULImpl.h"

template class IKVXSingleton<KVXPULService>;

KVXPULService::KVXPULService() = default;

KVXPULService::~KVXPULService()
{
    stop();
}

void KVXPULService::start(const QString& productCode, const QString& appVersion, const QString& userName)
{
    QMutexLocker lock(&m_mutex);
    if (m_client) {
        if (m_client->userName() == userName.toStdString())
            return;
        stopLocked();
    }
    m_client =
        new KVXPULImpl(this, productCode.toStdString(), appVersion.toStdString(), userName.toStdString());
    m_client->setAppVersion(appVersion);
    if (IPULServer* server = m_client->server()) {
        server->connectClient(productCode, appVersion, userName);
        server->activate();
    }
}

void KVXPULService::stop()
{
    QMutexLocker lock(&m_mutex);
    stopLocked();
}

// The caller must hold m_mutex: a plain QMutex is not recursive, so locking again here would hang
// start.
void KVXPULService::stopLocked()
{
    if (!m_client)
        return;
    m_client->disconnect();
    delete m_client;
    m_client = nullptr;
}

void KVXPULService::checkUpgrade(const QString& version)
{
    QMutexLocker lock(&m_mutex);
    if (m_client)
        m_client->sendUpgradeRequest(2, version);
}

void KVXPULService::sendNetMsg(const QString& msg)
{
    QMutexLocker lock(&m_mutex);
    if (m_client && m_client->server())
        m_client->server()->sendNetMessage(msg);
}

void KVXPULService::forwardServerMsg(const QString& msg)
{
    emit sigReceivedServerMsg(msg);
}
