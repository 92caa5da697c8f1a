/*
 * Carries a file path from a second process to the first over a local socket. The sender, send(),
 * works synchronously against one deadline, since it runs without an event loop. The listener
 * works by signals: onNewConnection() checks the user and registers the socket in m_pending,
 * onReadyRead() gathers bytes until the frame is whole, then handOff is emitted and the answer
 * written. An entry in m_pending means the connection is still undecided; whoever finishes with it
 * removes the entry first, which keeps late signals and the stall timer from handling it again.
 */
#include "ContravaInstanceChannel.h"

#include "KVXLog.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two 32-bit numbers, four bytes each, in front of the path.
constexpr int kHeaderBytes = 8;
// A sender that connects and then stalls is dropped after this long.
constexpr int kStallMs = 5000;

// The byte order is fixed whatever the machine's own: 1124 becomes 64 04 00 00 in hexadecimal.
QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Both counts matter: invalidChars finds malformed bytes in the text, remainingChars a character
// cut off at the end, such as a lone C3 as the last byte.
bool isUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

ContravaInstanceChannel::ContravaInstanceChannel(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    // Takes effect when the server starts to listen, so it has to be set before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ContravaInstanceChannel::onNewConnection);
}

ContravaInstanceChannel::~ContravaInstanceChannel() = default;

QString ContravaInstanceChannel::serverName(const QString& appName)
{
    return QStringLiteral("%1-%2").arg(appName).arg(uint(::getuid()));
}

QByteArray ContravaInstanceChannel::frame(const QByteArray& utf8Path)
{
    // The path "/a" gives a frame of ten bytes: eight of header and two of path.
    return littleEndian32(kMagic) + littleEndian32(quint32(utf8Path.size())) + utf8Path;
}

bool ContravaInstanceChannel::listen(const QString& name)
{
    if (m_server->isListening())
        return true;
    // A crashed run leaves its socket file behind. Whoever still accepts on the name is alive, though (an
    // instance that ran without a lock, say): its name is not taken away.
    {
        // The probe sends no bytes; a live listener sees a connection that closes again, and its
        // drop() clears it away.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) {
            probe.abort();
            KVXLog::logError(QStringLiteral("Hand-off channel %1 is served by another process.").arg(name));
            return false;
        }
    }
    // A leftover socket file would make listen() fail because the address is in use. It may be
    // removed only after the probe has found nobody answering.
    QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    KVXLog::logError(
        QStringLiteral("Hand-off channel %1 cannot listen: %2").arg(name, m_server->errorString()));
    return false;
}

bool ContravaInstanceChannel::isListening() const
{
    return m_server->isListening();
}

QString ContravaInstanceChannel::fullServerName() const
{
    return m_server->fullServerName();
}

bool ContravaInstanceChannel::send(const QString& name, const QString& path, int timeoutMs)
{
    const QByteArray payload = path.toUtf8();
    if (payload.size() > kMaxPathBytes)
        return false;
    // One deadline covers connecting, writing and waiting for the answer, so the three together
    // keep to timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running instance may hold the lock a moment before it listens: keep trying until the deadline.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        // Connecting to a name nobody serves fails at once; the pause keeps this loop from
        // spinning. With a limit of 5000 ms it makes about 100 tries at most.
        QThread::msleep(50);
        if (deadline.hasExpired())
            return false;
    }
    socket.write(frame(payload));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))) ||
            deadline.hasExpired())
            return false;
    // The answer is written after the receivers of handOff return, so this wait includes the time
    // they take with the path.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) || deadline.hasExpired())
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kAnswer;
}

void ContravaInstanceChannel::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isSameUser(socket)) {
            refuse(socket, QStringLiteral("a process of another user"));
            continue;
        }
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket]() { drop(socket); });
        // The time runs from the connection and is not extended by arriving bytes. The socket is
        // the timer's context, so deleting it cancels the timer; the check in m_pending covers a
        // socket already dealt with but not yet deleted.
        QTimer::singleShot(kStallMs, socket, [this, socket]() {
            if (m_pending.contains(socket))
                refuse(socket, QStringLiteral("no whole message in time"));
        });
        // Bytes that arrived before readyRead was connected raise no signal here, so they are read
        // now.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void ContravaInstanceChannel::onReadyRead(QLocalSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    // A reference into m_pending: refuse() removes the entry, so buffer must not be touched after
    // it and each refusal below returns at once.
    QByteArray& buffer = it.value();
    buffer += socket->readAll();
    if (buffer.size() < kHeaderBytes)
        return;
    const quint32 magic = qFromLittleEndian<quint32>(buffer.constData());
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 4);
    if (magic != kMagic) {
        refuse(socket, QStringLiteral("not a hand-off message"));
        return;
    }
    // Checked before length is converted to int and added to the header size; past this point the
    // sum is at most 65544.
    if (length > quint32(kMaxPathBytes)) {
        refuse(socket, QStringLiteral("a path of %1 bytes").arg(length));
        return;
    }
    if (buffer.size() < kHeaderBytes + int(length))
        return;
    // A connection carries one message, so surplus bytes are an error and not the start of another
    // frame.
    if (buffer.size() > kHeaderBytes + int(length)) {
        refuse(socket, QStringLiteral("bytes after the message"));
        return;
    }
    const QByteArray payload = buffer.mid(kHeaderBytes);
    if (!isUtf8(payload)) {
        refuse(socket, QStringLiteral("a path that is not UTF-8"));
        return;
    }
    // Removed before the signal, as a receiver may run an event loop of its own. If the sender
    // disconnects or the stall timer fires meanwhile, neither finds the entry, and the socket
    // stays alive for the answer below.
    m_pending.remove(socket);
    emit handOff(checkedPath(QString::fromUtf8(payload)));
    socket->write(&kAnswer, 1);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
}

QString ContravaInstanceChannel::checkedPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    if (!info.isAbsolute()) {
        KVXLog::logError(
            QStringLiteral("Hand-off: %1 is not an absolute path; the window is only brought forward.")
                .arg(path));
        return QString();
    }
    // The receiver tells the user of a path that names no readable file: it comes through.
    if (!(info.exists() && info.isFile() && info.isReadable()))
        KVXLog::logError(QStringLiteral("Hand-off: %1 is not a readable file.").arg(path));
    return info.absoluteFilePath();
}

// The reason goes to the log and not to the sender, whose send() returns false when the connection
// closes. The entry is removed before abort(), so the disconnected signal that follows finds
// nothing left to drop.
void ContravaInstanceChannel::refuse(QLocalSocket* socket, const QString& why)
{
    KVXLog::logError(QStringLiteral("Hand-off refused: %1.").arg(why));
    m_pending.remove(socket);
    socket->abort();
    socket->deleteLater();
}

void ContravaInstanceChannel::drop(QLocalSocket* socket)
{
    if (m_pending.remove(socket) > 0)
        socket->deleteLater();
}

// Asks the kernel for the user id of the process at the other end, in addition to the owner-only
// socket file. If it cannot be determined, the answer is false and the connection is refused.
bool ContravaInstanceChannel::isSameUser(QLocalSocket* socket)
{
    struct ucred peer = {};
    socklen_t size = sizeof(peer);
    const auto fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return false;
    return peer.uid == ::getuid();
}
