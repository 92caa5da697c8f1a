#pragma once

#include "TestServers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <condition_variable>
#include <mutex>

// A loopback measurement endpoint that keeps the body and user agent of every hit it is posted.
class HitServer
{
public:
    HitServer();
    QString endpoint() const { return m_server.url(QString()); }
    // Waits until at least count hits arrived; false on time-out.
    bool waitFor(int count, int timeoutMs = 30000);
    QList<QByteArray> bodies();
    QList<QByteArray> userAgents();
    // While held, the first hit waits in the server until release().
    void holdFirst();
    void release();
    bool firstArrived(int timeoutMs = 30000);

private:
    LoopbackServer m_server;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<QByteArray> m_bodies;
    QList<QByteArray> m_agents;
    bool m_hold = false;
    bool m_firstArrived = false;
};

// One field of a hit's form-encoded body.
inline QString param(const QByteArray& body, const QString& key)
{
    return QUrlQuery(QString::fromUtf8(body)).queryItemValue(key, QUrl::FullyDecoded);
}
