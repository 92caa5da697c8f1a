/*
 * Runs a loopback HTTP server that keeps PUT bodies in a map and returns them on GET, after
 * recomputing the AWS version 4 signature from the known secret. The constructor registers the
 * handlers, binds a free port and starts the listening thread; the destructor stops the server and
 * joins that thread. Handlers run on server threads while a test reads the results, so a mutex
 * guards the map and the counters are atomic.
 */
#include "FakeS3.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {

std::string hex(const unsigned char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::string sha256Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr);
    return hex(digest, size);
}

// Returns raw bytes, not hex, because each result serves as the key of the next step; the explicit
// size keeps zero bytes.
std::string hmac(const std::string& key, const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &size);
    return std::string(reinterpret_cast<char*>(digest), size);
}

// Picks one value out of the Authorization header: in "Credential=a/b, Signature=ff" the name
// Credential gives "a/b", ended by the comma, and Signature gives "ff", ended by the string
// itself. An absent name gives an empty string.
std::string field(const std::string& auth, const std::string& name)
{
    const auto at = auth.find(name + "=");
    if (at == std::string::npos)
        return std::string();
    const auto start = at + name.size() + 1;
    const auto end = auth.find_first_of(", ", start);
    return auth.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string trim(std::string s)
{
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

} // namespace

std::string FakeS3::checkSignature(const httplib::Request& req) const
{
    const std::string auth = req.get_header_value("Authorization");
    if (auth.rfind("AWS4-HMAC-SHA256 ", 0) != 0)
        return "not signed: " + auth;
    const std::string credential = field(auth, "Credential");
    const std::string signedHeaders = field(auth, "SignedHeaders");
    const std::string signature = field(auth, "Signature");
    const std::string amzDate = req.get_header_value("x-amz-date");
    if (amzDate.size() < 8)
        return "no x-amz-date";
    // The first eight characters of the time stamp are the day. With region eu-test-1 the scope
    // ends in "/eu-test-1/s3/aws4_request", so a request signed for another region is refused
    // below.
    const std::string scope = amzDate.substr(0, 8) + "/" + m_region + "/s3/aws4_request";
    if (credential != m_accessKey + "/" + scope)
        return "credential " + credential;
    std::string payloadHash = req.get_header_value("x-amz-content-sha256");
    if (payloadHash.empty())
        payloadHash = sha256Hex(req.body);
    else if (payloadHash != "UNSIGNED-PAYLOAD" && payloadHash != sha256Hex(req.body))
        return "payload hash does not match the body";
    std::string canonicalHeaders;
    std::stringstream names(signedHeaders);
    for (std::string name; std::getline(names, name, ';');)
        canonicalHeaders += name + ":" + trim(req.get_header_value(name.c_str())) + "\n";
    const auto q = req.target.find('?');
    // The target is still percent-encoded, as it was signed; a decoded path would not match for a
    // key with a space.
    const std::string path = req.target.substr(0, q);
    const std::string query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    // canonicalHeaders already ends in a newline, so the one added after it makes the blank line
    // the format requires.
    const std::string canonical = req.method + "\n" + path + "\n" + query + "\n" + canonicalHeaders + "\n" +
                                  signedHeaders + "\n" + payloadHash;
    const std::string toSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + sha256Hex(canonical);
    std::string key = hmac("AWS4" + m_secret, amzDate.substr(0, 8));
    key = hmac(key, m_region);
    key = hmac(key, "s3");
    key = hmac(key, "aws4_request");
    const std::string expected = hmac(key, toSign);
    if (hex(reinterpret_cast<const unsigned char*>(expected.data()), expected.size()) != signature)
        return "signature mismatch";
    return std::string();
}

FakeS3::FakeS3(std::string accessKey, std::string secret, std::string region)
    : m_accessKey(std::move(accessKey)), m_secret(std::move(secret)), m_region(std::move(region))
{
    auto guard = [this](const httplib::Request& req, httplib::Response& res) {
        // Counted before the check, so requests() includes the refused ones.
        ++m_requests;
        const std::string why = checkSignature(req);
        if (why.empty())
            return true;
        ++m_refused;
        res.status = 403;
        res.set_content("<Error><Code>SignatureDoesNotMatch</Code><Message>" + why + "</Message></Error>",
                        "application/xml");
        return false;
    };
    m_server.Put(R"(/[^/]+/.+)", [this, guard](const httplib::Request& req, httplib::Response& res) {
        if (!guard(req, res))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_objects[req.target] = req.body;
        res.status = 200;
    });
    // httplib also routes HEAD requests to the Get handlers, so existence checks are answered
    // here.
    m_server.Get(R"(/[^/]+/.+)", [this, guard](const httplib::Request& req, httplib::Response& res) {
        if (!guard(req, res))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_objects.find(req.target);
        if (it == m_objects.end()) {
            res.status = 404;
            res.set_content("<Error><Code>NoSuchKey</Code></Error>", "application/xml");
            return;
        }
        res.set_content(it->second, "application/octet-stream");
    });
    // Bound before the thread starts, so endpoint() has its port once the constructor returns.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Bounded: a server that could not bind never runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!m_server.is_running())
        ADD_FAILURE() << "the loopback server on port " << m_port << " did not start";
}

FakeS3::~FakeS3()
{
    // Stopping makes listen_after_bind return; joining first would wait forever.
    m_server.stop();
    m_thread.join();
}

QString FakeS3::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// An absent object and an empty one both give empty bytes. The path is the encoded target, e.g.
// "/drawings/project%207/rev-2/plan.dwg".
QByteArray FakeS3::object(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_objects.find(path);
    return it == m_objects.end() ? QByteArray() : QByteArray::fromStdString(it->second);
}
