/*
 * Sends short text queries over UDP and turns the replies into server entries, a port text or a
 * state text. A search broadcasts once, waits in a local event loop for the time-out or
 * stopSearchServer(), and only then reads what the socket has queued. A query to one host goes
 * through ask(), which returns on the first acceptable reply. Running searches register their
 * event loops under m_mutex so that another thread can end them.
 */
#include "KVXLanDiscovery.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace {

// Answers are a few dozen bytes; anything longer is not a server's and is dropped unread.
const qint64 kMaxDatagram = 512;
// Counts per address: a host with three silent IPv4 addresses can hold the caller for about nine
// seconds.
const int kAnswerWaitMs = 3000;

// A local static is built on first use, so the lock exists even when setResolver() is called
// during static initialisation.
QMutex& resolverMutex()
{
    static QMutex mutex;
    return mutex;
}

KVXLanDiscovery::Resolver& resolverSlot()
{
    static KVXLanDiscovery::Resolver resolver;
    return resolver;
}

QList<QHostAddress> resolve(const QString& host)
{
    // The resolver is copied under the lock and called outside it, so a slow lookup does not block
    // setResolver().
    KVXLanDiscovery::Resolver resolver;
    {
        QMutexLocker lock(&resolverMutex());
        resolver = resolverSlot();
    }
    return resolver ? resolver(host) : QHostInfo::fromName(host).addresses();
}

QSettings contravaSettings()
{
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
}

quint16 lanPort()
{
    bool ok = false;
    // Text that is not a number, or a value such as 0 or 70000, falls back to 10002.
    const int port = contravaSettings().value(QStringLiteral("LAN/Port"), 10002).toInt(&ok);
    return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : 10002;
}

QHostAddress broadcastAddress()
{
    const QHostAddress address(
        contravaSettings()
            .value(QStringLiteral("LAN/BroadcastAddress"), QStringLiteral("255.255.255.255"))
            .toString());
    // Text that does not parse as an address gives a null address, which is replaced by the
    // general broadcast.
    return address.isNull() ? QHostAddress(QHostAddress::Broadcast) : address;
}

// The dotted IPv4 form of a sender, also when it arrives IPv4-mapped on a dual-stack socket.
QString senderText(const QHostAddress& sender)
{
    const QString text = sender.toString();
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.mid(colon + 1);
}

// Compares the 32-bit values because a mapped sender and a plain IPv4 address can mean the same
// host. An address with no IPv4 form matches nothing.
bool sameIPv4(const QHostAddress& a, const QHostAddress& b)
{
    bool okA = false, okB = false;
    const quint32 ipA = a.toIPv4Address(&okA);
    const quint32 ipB = b.toIPv4Address(&okB);
    return okA && okB && ipA == ipB;
}

// Reads one datagram; false (and the datagram dropped) when it is too long to be an answer.
bool readDatagram(QUdpSocket& socket, QByteArray& data, QHostAddress& sender)
{
    const qint64 size = socket.pendingDatagramSize();
    if (size < 0 || size > kMaxDatagram) {
        // Reading zero bytes still takes the datagram off the queue; without it the callers' loops
        // would meet the same one again and again.
        socket.readDatagram(nullptr, 0);
        return false;
    }
    data.resize(static_cast<int>(size));
    const qint64 read = socket.readDatagram(data.data(), size, &sender);
    if (read < 0)
        return false;
    data.resize(static_cast<int>(read));
    return true;
}

} // namespace

void KVXLanDiscovery::setResolver(Resolver resolver)
{
    QMutexLocker lock(&resolverMutex());
    resolverSlot() = std::move(resolver);
}

QStringList KVXLanDiscovery::searchServers(int timeout, void* client, KVXSearchServerCallback callback)
{
    QStringList servers;
    if (timeout < 0) {
        // No valid wait: report the end at once instead of waiting without a limit.
        if (callback) {
            QString none;
            callback(client, none, 100, 100);
        }
        return servers;
    }
    QElapsedTimer clock;
    clock.start();
    QUdpSocket socket;
    QEventLoop loop;
    {
        QMutexLocker lock(&m_mutex);
        m_stop = false;
        // A stop that comes between here and exec() is not lost: its quit is queued and delivered
        // once the loop runs.
        m_searches.insert(&loop);
    }
    QTimer wait;
    wait.setSingleShot(true);
    QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
    wait.start(timeout);
    // Writing on an unbound socket binds it to a free local port, and the answers come back to
    // that port.
    socket.writeDatagram(QByteArrayLiteral("serverInfo"), broadcastAddress(), lanPort());
    loop.exec();
    {
        // The loop must leave the set before it is destroyed at the end of this function, or a
        // later stop would reach a dead object.
        QMutexLocker lock(&m_mutex);
        m_searches.remove(&loop);
    }
    while (socket.hasPendingDatagrams()) {
        QByteArray data;
        QHostAddress sender;
        if (!readDatagram(socket, data, sender))
            continue;
        const QString answer = QString::fromUtf8(data);
        if (answer == QLatin1String("fail"))
            continue;
        const QStringList fields = answer.split(QLatin1Char(':'));
        if (fields.size() != 3)
            continue;
        const QString address = senderText(sender);
        QString entry = fields[0] + QLatin1Char(':') + address + QLatin1Char(':') + address +
                        QLatin1Char(':') + fields[2];
        servers << entry;
        if (callback) {
            // Reading starts after the wait, so a full search reports 100. One stopped after 1500
            // of 3000 ms reports about 50. A zero time-out would divide by zero and is given 100
            // directly.
            const int position =
                timeout > 0 ? static_cast<int>(std::min<qint64>(100, clock.elapsed() * 100 / timeout)) : 100;
            callback(client, entry, position, 100);
        }
    }
    return servers;
}

void KVXLanDiscovery::stopSearchServer()
{
    // Held while the quits are posted, so no search can remove and destroy its loop in the
    // meantime.
    QMutexLocker lock(&m_mutex);
    m_stop = true;
    // Each loop belongs to its search's thread: the quit is delivered there.
    for (QEventLoop* loop : qAsConst(m_searches))
        QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
}

// A null result means no usable answer, and the callers test for exactly that. With skipFail, the
// text "fail" counts as no usable answer; without it, "fail" is returned like any other text.
QString KVXLanDiscovery::ask(const QHostAddress& address, const QByteArray& query, bool skipFail)
{
    QUdpSocket socket;
    if (socket.writeDatagram(query, address, lanPort()) < 0)
        return QString();
    // One deadline spans all rounds, so datagrams from other senders wake the loop but do not
    // lengthen the wait.
    QDeadlineTimer deadline(kAnswerWaitMs);
    while (!deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams()) {
            QEventLoop loop;
            QTimer::singleShot(static_cast<int>(deadline.remainingTime()), &loop, &QEventLoop::quit);
            QObject::connect(&socket, &QUdpSocket::readyRead, &loop, &QEventLoop::quit);
            loop.exec();
        }
        bool answered = false;
        while (socket.hasPendingDatagrams()) {
            QByteArray data;
            QHostAddress sender;
            // Only the queried address speaks for it.
            if (!readDatagram(socket, data, sender) || !sameIPv4(sender, address))
                continue;
            const QString answer = QString::fromUtf8(data);
            answered = true;
            if (!(skipFail && answer == QLatin1String("fail")))
                return answer;
        }
        // Only a skipped "fail" gets here with answered set; the host has spoken, so waiting out
        // the deadline is pointless.
        if (answered)
            break;
    }
    return QString();
}

QString KVXLanDiscovery::serverPort(const QString& host)
{
    for (const QHostAddress& address : resolve(host)) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // A "fail" or silence from one address moves on to the next one.
        const QString port = ask(address, QByteArrayLiteral("port"), true);
        if (!port.isNull())
            return port;
    }
    return QString();
}

QString KVXLanDiscovery::serverState(const QString& host)
{
    for (const QHostAddress& address : resolve(host)) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // Here "fail" is passed on as the state; "uninstalled" is left for hosts where no IPv4
        // address answers.
        const QString state = ask(address, QByteArrayLiteral("serverState"), false);
        if (!state.isNull())
            return state;
    }
    return QStringLiteral("uninstalled");
}
