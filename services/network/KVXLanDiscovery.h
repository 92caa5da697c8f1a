#pragma once

#include "KVXNetworkExport.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <functional>

class QEventLoop;
class QUdpSocket;

using KVXSearchServerCallback = void (*)(void* client, QString& text, int position, int total);

// Finds collaboration servers on the local network with small UDP text datagrams: a broadcast "serverInfo"
// query, and "port" and "serverState" queries to one host. The broadcast address and the port are settings
// (LAN/BroadcastAddress, 255.255.255.255; LAN/Port, 10002). Each call blocks its thread in a local event
// loop.
class KVXNETWORK_EXPORT KVXLanDiscovery
{
public:
    using Resolver = std::function<QList<QHostAddress>(const QString& host)>;

    // How host names become addresses (null: the system's resolver). Process-wide.
    static void setResolver(Resolver resolver);

    // Entries "name:address:address:port" in the order the answers were read.
    QStringList searchServers(int timeout, void* client, KVXSearchServerCallback callback);
    QString serverPort(const QString& host);
    QString serverState(const QString& host);
    // Ends every running search's wait; safe from any thread.
    void stopSearchServer();

private:
    // The first acceptable answer from one address within the wait, or a null text.
    QString ask(const QHostAddress& address, const QByteArray& query, bool skipFail);

    QMutex m_mutex;
    bool m_stop = false;
    QSet<QEventLoop*> m_searches;
};
