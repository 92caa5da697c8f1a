#pragma once
// Servers on 127.0.0.1 that the tests start: cpp-httplib for well-behaved HTTP(S), and a raw socket server
// whose script answers each connection however a test needs (trickling, resetting, garbage, proxies).

#include <httplib.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A cpp-httplib server on an OS-chosen loopback port, run on its own thread until destroyed.
class LoopbackServer
{
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>());
    ~LoopbackServer();
    httplib::Server& server() { return *m_server; }
    // Starts listening; call after the handlers are set.
    void start();
    int port() const { return m_port; }
    QString url(const QString& path) const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

// One accepted connection of the raw server.
class RawConnection
{
public:
    explicit RawConnection(int fd) : m_fd(fd) {}
    // Reads up to the end of the request headers (and a body of the given content-length); empty on close.
    QByteArray readRequest();
    QByteArray readExactly(int count);
    bool send(const QByteArray& bytes);
    // Closes with a TCP reset instead of an orderly end.
    void reset();
    int fd() const { return m_fd; }

private:
    int m_fd;
    QByteArray m_pending;
};

class RawServer
{
public:
    using Script = std::function<void(RawConnection&)>;
    explicit RawServer(Script script);
    ~RawServer();
    int port() const { return m_port; }
    QString url(const QString& path) const;

private:
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    Script m_script;
    std::thread m_thread;
    std::vector<std::thread> m_workers;
};

// A port on which nothing listens (bound, then closed).
int deadPort();

// A loopback port whose one-place accept queue holds a connection nobody accepts. Linux drops the SYN of
// every further connect, so a client's connect hangs until its connect time-out, as when a firewall drops
// the packets.
class FullListener
{
public:
    FullListener();
    ~FullListener();
    // The queue is full: a connect now hangs.
    bool full() const { return m_full; }
    int port() const { return m_port; }
    QString url(const QString& path) const;

private:
    int m_listen = -1;
    int m_filler = -1;
    int m_port = 0;
    bool m_full = false;
};

// A CA and a certificate for 127.0.0.1 signed by it, written as PEM files into a folder.
struct TestPki
{
    QString caFile;
    QString certFile;
    QString keyFile;
};
TestPki makeTestPki(const QString& folder);
