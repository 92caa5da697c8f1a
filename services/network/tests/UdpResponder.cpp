/*
 * Answers UDP queries on a loopback address from a background thread. The constructor binds the
 * socket and starts a loop that waits for a datagram, counts it and passes it to the script, which
 * runs on that thread and may reply through the same socket or a fresh one. The destructor sets
 * the stop flag, joins the thread and closes the socket, in that order.
 */
#include "UdpResponder.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 0 lets the system choose, and getsockname then supplies the port actually bound. Gives -1
// when the bind fails.
int boundSocket(const char* ip, quint16 port, quint16* boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &addr.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    if (boundPort)
        *boundPort = ntohs(addr.sin_port);
    return fd;
}

} // namespace

UdpResponder::UdpResponder(const char* ip, quint16 port, Script script) : m_script(std::move(script))
{
    m_fd = boundSocket(ip, port, &m_port);
    m_thread = std::thread([this] {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // Waits at most 20 ms, so the loop notices the stop flag even when no datagram comes.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[2048];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0)
                continue;
            ++m_queries;
            m_script(*this, QByteArray(buf, static_cast<int>(n)), from);
        }
    });
}

UdpResponder::~UdpResponder()
{
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
}

void UdpResponder::replyFrom(const char* ip, const QByteArray& bytes, const sockaddr_in& to)
{
    const int fd = boundSocket(ip, 0, nullptr);
    ::sendto(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

void UdpResponder::reply(const QByteArray& bytes, const sockaddr_in& to)
{
    ::sendto(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

quint16 freeUdpPort(const char* ip)
{
    quint16 port = 0;
    const int fd = boundSocket(ip, 0, &port);
    ::close(fd);
    return port;
}
