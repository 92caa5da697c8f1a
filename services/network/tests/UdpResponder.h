#pragma once
// A UDP server on a loopback address for the LAN discovery tests. Its script sees every query and may
// answer from any loopback address (so a test can play several servers, or a stranger).

#include <QByteArray>
#include <QString>

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <thread>

class UdpResponder
{
public:
    using Script = std::function<void(UdpResponder& self, const QByteArray& query, const sockaddr_in& from)>;

    // Listens on ip (port 0: the OS picks one).
    UdpResponder(const char* ip, quint16 port, Script script);
    ~UdpResponder();

    quint16 port() const { return m_port; }
    int queries() const { return m_queries; }
    // Sends bytes to "to" from a fresh socket bound to ip.
    static void replyFrom(const char* ip, const QByteArray& bytes, const sockaddr_in& to);
    // Sends bytes to "to" from the listening socket itself.
    void reply(const QByteArray& bytes, const sockaddr_in& to);

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_queries{0};
    Script m_script;
    std::thread m_thread;
};

// A free UDP port on ip (bound, then closed).
quint16 freeUdpPort(const char* ip);
