/*
 * Gives tests loopback peers with known behaviour: an HTTP(S) server, a scripted socket server, a
 * port nobody listens on, and a port whose connects hang. The server objects own their sockets and
 * threads and give them up in their destructors, so a test keeps the object alive while its client
 * runs. The OS picks the ports, which lets test processes run side by side. The certificate
 * helpers at the end make a short-lived CA and a server certificate signed by it for HTTPS tests.
 */
#include "TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server) : m_server(std::move(server))
{
    // A TLS handshake must finish within the server's read time-out (5 s by default), which a client under
    // sanitizers on a busy machine can overrun; the server then drops the connection and the client's
    // request fails to send. The tests that need a slow or silent server use RawServer instead.
    m_server->set_read_timeout(60, 0);
    m_server->set_write_timeout(60, 0);
}

void LoopbackServer::start()
{
    // Binding happens on the calling thread, so m_port is already known when the server thread
    // starts and url() can be used as soon as start() returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Bounded: a server that could not bind never runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!m_server->is_running())
        ADD_FAILURE() << "the loopback server on port " << m_port << " did not start";
}

LoopbackServer::~LoopbackServer()
{
    // stop() makes listen_after_bind() return, without which the join would wait for good. If
    // start() was not called there is no thread to join.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString LoopbackServer::url(const QString& path) const
{
    const bool tls = dynamic_cast<httplib::SSLServer*>(m_server.get()) != nullptr;
    // The path goes in last: an escape such as %20 in it would be taken for a place marker by a
    // later arg().
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? "https" : "http").arg(m_port).arg(path);
}

// Collects input until the blank line that ends the headers, then lets readExactly() fetch the
// body. Bytes that arrive beyond this request stay in m_pending, so a second call on a kept-alive
// connection starts with them.
QByteArray RawConnection::readRequest()
{
    while (!m_pending.contains("\r\n\r\n")) {
        char buf[4096];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
        if (n <= 0)
            return QByteArray();
        m_pending.append(buf, static_cast<int>(n));
    }
    const int end = m_pending.indexOf("\r\n\r\n") + 4;
    QByteArray request = m_pending.left(end);
    m_pending.remove(0, end);
    int length = 0;
    // Splitting at "\n" leaves a "\r" on each line, which trimmed() removes: "Content-Length: 5\r"
    // gives " 5\r" after the 15 characters of the name and colon, then 5. Without the header the
    // length stays 0 and no body is awaited.
    for (const QByteArray& line : request.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toInt();
    return request + readExactly(length);
}

// Serves from m_pending first and receives only what is lacking. If the peer closes early the
// result is shorter than count, so callers that care must check its size.
QByteArray RawConnection::readExactly(int count)
{
    while (m_pending.size() < count) {
        char buf[4096];
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        m_pending.append(buf, static_cast<int>(n));
    }
    QByteArray out = m_pending.left(count);
    m_pending.remove(0, out.size());
    return out;
}

bool RawConnection::send(const QByteArray& bytes)
{
    // MSG_NOSIGNAL turns a write to a connection the client has closed into an error result;
    // otherwise SIGPIPE would end the test process. A partial write also counts as failure.
    return ::send(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

void RawConnection::reset()
{
    // Lingering for zero seconds makes the later close() discard unsent data and send RST. The
    // close itself is done by the server's worker once the script returns.
    linger l{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

RawServer::RawServer(Script script) : m_script(std::move(script))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port is left at 0, so bind() takes a free one and getsockname() below reports which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 64);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Each connection runs the script on its own thread, so one that stalls does not block the
    // next. Scripts may therefore run at the same time and must guard any state they share.
    m_thread = std::thread([this] {
        while (!m_stop) {
            // Waiting at most 50 ms at a time lets the loop notice m_stop; a plain accept() would
            // block until another client came.
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            m_workers.emplace_back([this, fd] {
                RawConnection c(fd);
                m_script(c);
                ::close(fd);
            });
        }
    });
}

RawServer::~RawServer()
{
    // The accept thread ends first, so m_workers can no longer grow while it is walked. A script
    // that does not return blocks the destructor here.
    m_stop = true;
    m_thread.join();
    for (auto& w : m_workers)
        w.join();
    ::close(m_listen);
}

QString RawServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

// Lets the OS assign a free port, notes its number and closes the socket without calling listen().
int deadPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

FullListener::FullListener()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // On Linux a backlog of 0 still admits one waiting connection, the place the filler takes. Any
    // failure here or in the connect leaves m_full false, which a test can check through full().
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(m_listen, 0) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    m_port = ntohs(addr.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(m_filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return;
    // The filler's connect returns on the server's SYN-ACK; the queue is full once its last ACK has put it
    // there, which makes the listening socket readable. Bounded for a busy machine.
    pollfd queued{m_listen, POLLIN, 0};
    m_full = ::poll(&queued, 1, 30000) == 1;
}

FullListener::~FullListener()
{
    if (m_filler >= 0)
        ::close(m_filler);
    if (m_listen >= 0)
        ::close(m_listen);
}

QString FullListener::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

namespace {

EVP_PKEY* newKey()
{
    return EVP_RSA_gen(2048);
}

// Builds and signs a certificate; a null issuer makes it self-signed. The caller frees the result.
X509* newCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, bool ca)
{
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert, 2);
    // The CA and the certificate it issues share an issuer name, so their serial numbers must
    // differ.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ca ? 1 : 2);
    // Validity starts an hour in the past, so a small clock difference does not make the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600 * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // X509_add_ext() stores a copy, so the extension made here must still be freed.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    };
    if (ca) {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add(NID_basic_constraints, "CA:FALSE");
        // Clients that connect by IP address match it against an IP entry here, not a DNS name.
        add(NID_subject_alt_name, "IP:127.0.0.1");
    }
    // The signature covers all the fields set above, so signing comes last.
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

// Writes whichever of the two is not null. The key is stored without encryption, so loading it
// needs no passphrase.
void writePem(const QString& path, X509* cert, EVP_PKEY* key)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "w");
    if (cert)
        PEM_write_X509(f, cert);
    if (key)
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

} // namespace

TestPki makeTestPki(const QString& folder)
{
    TestPki pki{QDir(folder).filePath(QStringLiteral("ca.pem")),
                QDir(folder).filePath(QStringLiteral("cert.pem")),
                QDir(folder).filePath(QStringLiteral("key.pem"))};
    EVP_PKEY* caKey = newKey();
    X509* ca = newCert(caKey, "Contrava Test CA", nullptr, nullptr, true);
    EVP_PKEY* key = newKey();
    X509* cert = newCert(key, "127.0.0.1", ca, caKey, false);
    // The CA's private key is not written: it is needed only to sign the certificate above.
    writePem(pki.caFile, ca, nullptr);
    writePem(pki.certFile, cert, nullptr);
    writePem(pki.keyFile, nullptr, key);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(caKey);
    return pki;
}
