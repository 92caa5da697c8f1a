#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

// How a second start of the program reaches the one already running: the running instance (the one that
// holds the single-instance lock) listens on a local socket named after the program and the user; the second
// one sends it the file it was given and ends.
//
// A message is a frame of three parts: the number 1124 and the byte length of the path (both 32-bit
// little-endian), then the path in UTF-8 (possibly empty). The receiver answers one byte once it has handled
// the message. Only processes of the same user may connect; a frame with another number, a path longer than
// 64 KiB or text that is not UTF-8 is refused and logged.
class ContravaInstanceChannel : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 kMagic = 1124;
    static constexpr int kMaxPathBytes = 64 * 1024;
    static constexpr char kAnswer = '\x01';

    explicit ContravaInstanceChannel(QObject* parent = nullptr);
    ~ContravaInstanceChannel() override;

    // "<appName>-<user id>": one channel per program and user.
    static QString serverName(const QString& appName);
    // The frame that carries the UTF-8 bytes of a path.
    static QByteArray frame(const QByteArray& utf8Path);

    // Listens on the name, owner-only. A socket file left by a run that crashed is removed first (only the
    // holder of the single-instance lock calls this); a name another process still serves is left alone.
    // False (logged) when the name cannot be taken.
    bool listen(const QString& name);
    bool isListening() const;
    // The socket's path in the file system; empty before listen.
    QString fullServerName() const;

    // Sender: connects to the running instance, sends the path and waits for its answer, all within the
    // time limit. True when the instance answered.
    static bool send(const QString& name, const QString& path, int timeoutMs);

signals:
    // A checked message from a process of the same user. The path is either empty (nothing to open: bring
    // the window forward) or absolute; it may name no readable file (the receiver says so to the user); a
    // relative path arrives empty. Emitted on the GUI thread; the sender gets its answer after the
    // receivers return.
    void handOff(const QString& path);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void refuse(QLocalSocket* socket, const QString& why);
    void drop(QLocalSocket* socket);
    static bool isSameUser(QLocalSocket* socket);
    static QString checkedPath(const QString& path);

    QLocalServer* m_server;
    // What arrived so far per connection; a connection that stalls is dropped by its timer.
    QHash<QLocalSocket*, QByteArray> m_pending;
};
