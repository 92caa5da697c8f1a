#include "FakeXDisplay.h"

#include <QByteArray>

#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// X11 display n listens on TCP port 6000 + n.
constexpr int kBasePort = 6000;
constexpr int kFirstNumber = 1700;
constexpr int kLastNumber = 1999;

void put16(std::vector<char>& out, unsigned value)
{
    out.push_back(char(value & 0xff));
    out.push_back(char((value >> 8) & 0xff));
}

void put32(std::vector<char>& out, unsigned value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

bool readAll(int fd, char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void writeAll(int fd, const std::vector<char>& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// The connection set-up a real server sends, little-endian, with one 1920 x 1200 screen and nothing else.
std::vector<char> acceptedSetup()
{
    std::vector<char> body;
    put32(body, 1);            // release number
    put32(body, 0x00200000);   // resource id base
    put32(body, 0x001fffff);   // resource id mask
    put32(body, 256);          // motion buffer size
    put16(body, 0);            // vendor length
    put16(body, 0xffff);       // maximum request length
    body.push_back(1);         // screens
    body.push_back(0);         // pixmap formats
    body.push_back(0);         // image byte order: LSB first
    body.push_back(0);         // bitmap bit order
    body.push_back(32);        // scanline unit
    body.push_back(32);        // scanline pad
    body.push_back(8);         // min keycode
    body.push_back(char(255)); // max keycode
    put32(body, 0);            // pad
    // The screen.
    put32(body, 0x100);    // root
    put32(body, 0x101);    // default colormap
    put32(body, 0xffffff); // white
    put32(body, 0);        // black
    put32(body, 0);        // current input masks
    put16(body, 1920);
    put16(body, 1200);
    put16(body, 508);
    put16(body, 317);
    put16(body, 1);     // min installed maps
    put16(body, 1);     // max installed maps
    put32(body, 0x21);  // root visual
    body.push_back(0);  // backing stores
    body.push_back(0);  // save unders
    body.push_back(24); // root depth
    body.push_back(0);  // allowed depths
    std::vector<char> out;
    out.push_back(1); // success
    out.push_back(0);
    put16(out, 11);
    put16(out, 0);
    put16(out, unsigned(body.size() / 4));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<char> refusedSetup()
{
    const QByteArray reason("Maximum number of clients reached");
    std::vector<char> padded(reason.begin(), reason.end());
    padded.resize((padded.size() + 3) / 4 * 4, '\0');
    std::vector<char> out;
    out.push_back(0); // failed
    out.push_back(char(reason.size()));
    put16(out, 11);
    put16(out, 0);
    put16(out, unsigned(padded.size() / 4));
    out.insert(out.end(), padded.begin(), padded.end());
    return out;
}

} // namespace

FakeXDisplay::FakeXDisplay(int clientsLetIn) : m_clientsLetIn(clientsLetIn)
{
    for (int number = kFirstNumber; number <= kLastNumber && m_listener < 0; ++number) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(kBasePort + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd, 8) == 0) {
            m_listener = fd;
            m_number = number;
        } else {
            ::close(fd);
        }
    }
    if (m_listener >= 0)
        m_thread = std::thread([this] { serve(); });
}

FakeXDisplay::~FakeXDisplay()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

QString FakeXDisplay::name() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_number);
}

void FakeXDisplay::serve()
{
    std::vector<int> held;
    while (!m_stop.load()) {
        pollfd wait = {m_listener, POLLIN, 0};
        if (::poll(&wait, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int index = m_connections.fetch_add(1);
        answer(client, index < m_clientsLetIn);
        if (index < m_clientsLetIn)
            held.push_back(client);
        else
            ::close(client);
    }
    for (int client : held)
        ::close(client);
}

void FakeXDisplay::answer(int client, bool letIn)
{
    // The client's set-up: byte order, protocol version, then its authorisation name and data, padded.
    char head[12];
    if (!readAll(client, head, sizeof(head)))
        return;
    const auto bigEndian = head[0] == 'B';
    const auto field = [&](int at) {
        const unsigned a = static_cast<unsigned char>(head[at]);
        const unsigned b = static_cast<unsigned char>(head[at + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    const size_t rest = (field(6) + 3) / 4 * 4 + (field(8) + 3) / 4 * 4;
    std::vector<char> auth(rest);
    if (rest > 0 && !readAll(client, auth.data(), rest))
        return;
    // Little-endian answers only: every client here is on this machine.
    writeAll(client, letIn ? acceptedSetup() : refusedSetup());
}
