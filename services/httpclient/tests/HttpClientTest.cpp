// The HTTP client against servers on 127.0.0.1: the headers and methods it sends, forms, redirections,
// failures and time limits, the handle pool, TLS verification and proxies.
#include "KVXHttpClient.h"
#include "KVXHttpForm.h"
#include "KVXHttpRequest.h"
#include "KVXHttpResponse.h"
#include "TestServers.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

using namespace KVXHttp;

namespace {

// What the server received last. The handler fills it on a server thread and the test reads it
// afterwards.
struct Seen
{
    std::mutex mutex;
    // length is "-" when the header was absent, which tells it from a sent "0"; upperType holds
    // the number of content-type lines.
    std::string method, length, type, upperType, body;
    httplib::MultipartFormDataItems files;
};

// Generous limits by default: a loaded machine (sanitizers, parallel tests) must not turn a TLS handshake
// into a time-out. Tests of the limits pass their own.
std::unique_ptr<KVXHttpClient> makeClient(int requestTimeoutMs = 30000, int connectTimeoutMs = 15000)
{
    KVXHttpClientConfiguration config;
    config.requestTimeoutMs = requestTimeoutMs;
    config.connectTimeoutMs = connectTimeoutMs;
    return std::unique_ptr<KVXHttpClient>(KVXHttpClient::create(config));
}

// A copy of the outcome that stays valid after the response object and its body device are gone.
struct Exchange
{
    // An HTTP status, or a libcurl error code below 100 when the transfer failed.
    long code = 0;
    QByteArray body;
    QMap<QString, QString> headers;
};

// Performs the request with a fresh memory buffer as its body device. That buffer lives only for
// this call, so the request needs a new device for another perform(); calling run() again provides
// one.
Exchange run(KVXHttpClient& client, KVXHttpRequest& request)
{
    QByteArray reply;
    QBuffer device(&reply);
    device.open(QIODevice::ReadWrite);
    request.setResponseBody(&device);
    std::unique_ptr<KVXHttpResponse> response(client.perform(&request));
    return {response->getResponseCode(), reply, response->getHeaders()};
}

// A server that records each request it gets on /echo, and a client to send them with.
class Echo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.method = req.method;
            seen.length = req.has_header("Content-Length") ? req.get_header_value("Content-Length") : "-";
            seen.type = req.get_header_value("content-type");
            // Header names are compared without regard to case here, so "Content-Type" and
            // "content-type" both count.
            seen.upperType = std::to_string(req.get_header_value_count("Content-Type"));
            seen.body = req.body;
            // One Seen serves several requests, so files of an earlier form must not linger.
            seen.files.clear();
            for (const auto& f : req.files)
                seen.files.push_back(f.second);
            // The colons inside the value check that the client splits a header line at its first
            // colon only.
            res.set_header("X-Colon", "a:b:c");
            res.set_content("ok", "text/plain");
        };
        for (const char* path : {"/echo"}) {
            server.server().Get(path, record);
            server.server().Post(path, record);
            server.server().Put(path, record);
            server.server().Delete(path, record);
            server.server().Patch(path, record);
        }
        // The target exists and answers 200, so a client that followed the redirection would be
        // noticed by its status.
        server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 301;
            res.set_header("Location", "/echo");
        });
        server.start();
    }

    // Members are destroyed in reverse order, so the client closes its kept connections before the
    // server is torn down.
    LoopbackServer server;
    Seen seen;
    std::unique_ptr<KVXHttpClient> client = makeClient();
};

// One request and what must arrive at the server. A null callerLength means the test sets no
// length header of its own.
struct HeaderCase
{
    KVXHttpMethod method;
    const char* body; // null: no device
    const char* callerLength;
    const char* wantMethod;
    const char* wantLength; // "-": absent
};

TEST_F(Echo, HeadersAndMethodsOnTheWire)
{
    // A GET without a body loses even the caller's "12", while POST and PUT without one say "0".
    // "drawing" is measured as 7 bytes; "drawing-rev" has 11, but the caller's "4" is kept.
    const HeaderCase cases[] = {
        {HTTP_GET, nullptr, "12", "GET", "-"},          {HTTP_DELETE, nullptr, nullptr, "DELETE", "-"},
        {HTTP_POST, nullptr, nullptr, "POST", "0"},     {HTTP_POST, "", nullptr, "POST", "0"},
        {HTTP_POST, "drawing", nullptr, "POST", "7"},   {HTTP_POST, "drawing-rev", "4", "POST", "4"},
        {HTTP_PUT, nullptr, nullptr, "PUT", "0"},       {HTTP_PUT, "drawing", nullptr, "PUT", "7"},
        {HTTP_PATCH, "drawing", nullptr, "PATCH", "7"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wantMethod << " body " << (c.body ? c.body : "(none)"));
        KVXHttpRequest request(server.url(QStringLiteral("/echo")), c.method);
        // Declared before the buffer that points to it, and used by that buffer until the request
        // is done. Without a body the buffer is never handed over.
        QByteArray bytes(c.body ? c.body : "");
        QBuffer body(&bytes);
        if (c.body) {
            body.open(QIODevice::ReadOnly);
            body.seek(bytes.size()); // the client rewinds a device whose length it measures
            request.setRequestBody(&body);
        }
        if (c.callerLength)
            request.addHeader(QStringLiteral("content-length"), QString::fromLatin1(c.callerLength));
        // The client rewinds only when it measures the length itself; with the caller's length it
        // reads from the current position, so the test goes back to the start.
        if (c.callerLength && c.body)
            body.seek(0);
        const Exchange e = run(*client, request);
        ASSERT_EQ(e.code, 200);
        std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_EQ(seen.method, c.wantMethod);
        EXPECT_EQ(seen.length, c.wantLength);
        // No case sets a type, so the client's default is expected throughout.
        EXPECT_EQ(seen.type, "binary/octet-stream");
        // With a length of 4 only part of the 11 bytes is announced, so the whole body is compared
        // only when the client measured it.
        if (c.body && !c.callerLength) {
            EXPECT_EQ(seen.body, c.body);
        }
        // The client writes its header changes back into the request, so the map must agree with
        // what was sent.
        EXPECT_EQ(request.getHeaders().contains(QStringLiteral("content-length")),
                  std::string(c.wantLength) != "-");
    }
}

// Request headers live in a map with case-sensitive keys, so the client does not find
// "Content-Type" when it looks for its lower-case name and adds its default as a second line.
TEST_F(Echo, HeaderNamesAreExactAndResponseValuesKeepColons)
{
    KVXHttpRequest request(server.url(QStringLiteral("/echo")), HTTP_GET);
    request.addHeader(QStringLiteral("Content-Type"), QStringLiteral("text/x-mine"));
    const Exchange e = run(*client, request);
    ASSERT_EQ(e.code, 200);
    EXPECT_EQ(seen.upperType, "2"); // the caller's line and the client's own "content-type"
    // Response names are lower-cased on arrival, so they are looked up that way even though the
    // server wrote "X-Colon".
    EXPECT_EQ(e.headers.value(QStringLiteral("x-colon")), QStringLiteral("a:b:c"));
    EXPECT_EQ(e.headers.value(QStringLiteral("content-type")), QStringLiteral("text/plain"));
    EXPECT_EQ(e.body, QByteArray("ok"));
}

// The client turns libcurl's redirection handling off; callers get the 301 and its target and
// decide for themselves.
TEST_F(Echo, RedirectionsAreReturnedNotFollowed)
{
    KVXHttpRequest request(server.url(QStringLiteral("/moved")), HTTP_GET);
    const Exchange e = run(*client, request);
    EXPECT_EQ(e.code, 301);
    EXPECT_EQ(e.headers.value(QStringLiteral("location")), QStringLiteral("/echo"));
}

// Covers a form with zero bytes in a part and in a file, a name added twice, and upload progress.
TEST_F(Echo, FormsCarryEveryByte)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("plan.dxf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The explicit length keeps the zero byte and what follows it; a plain C string would end
    // there after 10 bytes.
    file.write(QByteArray("0\nSECTION\n\0binary", 17));
    // Closing flushes the data, which libcurl later reads through the path and not through this
    // object.
    file.close();
    KVXHttpForm form;
    form.addPart(QStringLiteral("b"), QByteArray("first"));
    // Replaces the first "b", so the four additions leave three entries.
    form.addPart(QStringLiteral("b"), QByteArray("last\0wins", 9));
    form.addPart(QStringLiteral("a"), QByteArray("alpha"));
    form.addFile(QStringLiteral("dataPart"), QStringLiteral("plan"), file.fileName());
    KVXHttpRequest request(server.url(QStringLiteral("/echo")), HTTP_POST);
    // A length set by the caller cannot fit the encoded form, so the client must drop it.
    request.addHeader(QStringLiteral("content-length"), QStringLiteral("99"));
    request.setHttpForm(&form);
    // Starting at -1 shows whether the callback ran at all.
    qint64 lastDone = -1, lastTotal = -1;
    // The callback type is a plain function pointer, so the lambda captures nothing and reaches
    // the two variables through its client argument.
    auto progress = [](void* client, qint64 done, qint64 total) {
        auto* p = static_cast<std::pair<qint64*, qint64*>*>(client);
        *p->first = done;
        *p->second = total;
    };
    // Must outlive the transfer, since the request keeps only its address.
    std::pair<qint64*, qint64*> sink{&lastDone, &lastTotal};
    request.setSendEvent(&sink, progress);
    const Exchange e = run(*client, request);
    ASSERT_EQ(e.code, 200);
    EXPECT_FALSE(request.hasHeader(QStringLiteral("content-length")));
    // The request's map holds the bare type; libcurl adds the boundary to the line it sends.
    EXPECT_EQ(request.getHeaderValue(QStringLiteral("content-type")), QStringLiteral("multipart/form-data"));
    std::lock_guard<std::mutex> lock(seen.mutex);
    ASSERT_EQ(seen.files.size(), 3u);
    // Parts in name order, then the files.
    EXPECT_EQ(seen.files[0].name, "a");
    EXPECT_EQ(seen.files[1].name, "b");
    EXPECT_EQ(seen.files[1].content, std::string("last\0wins", 9));
    EXPECT_EQ(seen.files[2].name, "dataPart");
    EXPECT_EQ(seen.files[2].filename, "plan");
    EXPECT_EQ(seen.files[2].content, std::string("0\nSECTION\n\0binary", 17));
    // The form has no body device, so these numbers come from libcurl's progress callback, and the
    // last report must show the upload complete.
    EXPECT_GT(lastTotal, 0);
    EXPECT_EQ(lastDone, lastTotal);
}

// A refused connect comes back with libcurl's own code unchanged; only time-outs are looked at
// again.
TEST(HttpClient, RefusedConnection)
{
    auto client = makeClient();
    KVXHttpRequest request(QStringLiteral("http://127.0.0.1:%1/").arg(deadPort()), HTTP_GET);
    EXPECT_EQ(run(*client, request).code, CURLE_COULDNT_CONNECT);
}

TEST(HttpClient, StalledConnectEndsWithinTheConnectTime)
{
    // A SOCKS proxy that accepts and never answers keeps the transfer in its connect phase, until the client
    // goes.
    RawServer silent([](RawConnection& c) {
        // An empty read means the client has closed, which ends the script.
        while (!c.readExactly(1).isEmpty()) {
        }
    });
    KVXHttpClientConfiguration config;
    // The limit under test; it covers the proxy's handshake as well as the TCP connect.
    config.connectTimeoutMs = 500;
    // No other time-out ends it sooner than minutes.
    config.requestTimeoutMs = 300000;
    config.proxyScheme = PROXY_SOCKS5;
    config.proxyHost = QStringLiteral("127.0.0.1");
    config.proxyPort = silent.port();
    std::unique_ptr<KVXHttpClient> client(KVXHttpClient::create(config));
    // This address is never contacted, because the proxy does not get past its greeting.
    KVXHttpRequest request(QStringLiteral("http://127.0.0.1:1/"), HTTP_GET);
    QElapsedTimer timer;
    timer.start();
    // The TCP connection to the proxy was made, so the client counts somebody as reached and keeps
    // the time-out code instead of turning it into a failed connect.
    EXPECT_EQ(run(*client, request).code, CURLE_OPERATION_TIMEDOUT);
    // A hang check only, generous for a loaded machine: without the connect time it would wait for minutes.
    EXPECT_LT(timer.elapsed(), 30000);
}

// A time-out says which side it came from: a connect that ran out of time reached nobody, as a refused one
// did; a server that took the request and went silent timed out, on a connection kept from its previous
// answer too (which has no connect of its own).
TEST(HttpClient, TimedOutConnectReachedNobodyWhileASilentServerTimedOut)
{
    FullListener dropping;
    // The rest relies on a connect that hangs, so the test stops here if the listener could not be
    // filled.
    ASSERT_TRUE(dropping.full());
    std::atomic<int> connections{0};
    RawServer answersOnce([&connections](RawConnection& c) {
        // Counts connections rather than requests, to prove below that the second request reused
        // the first one's.
        ++connections;
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        // Takes the second request and leaves it unanswered.
        c.readRequest();
        c.readExactly(1); // until the client goes
    });
    // One second without data ends a transfer, and half a second ends a connect.
    auto client = makeClient(1000, 500);
    KVXHttpRequest hanging(dropping.url(QStringLiteral("/")), HTTP_GET);
    // No connection was made and no request started, so the client changes libcurl's time-out into
    // a failed connect.
    EXPECT_EQ(run(*client, hanging).code, CURLE_COULDNT_CONNECT);
    KVXHttpRequest first(answersOnce.url(QStringLiteral("/")), HTTP_GET);
    EXPECT_EQ(run(*client, first).code, 200);
    KVXHttpRequest second(answersOnce.url(QStringLiteral("/")), HTTP_GET);
    // A reused connection counts as 0 new ones; the time-out code survives only because the client
    // noted that the request had started.
    EXPECT_EQ(run(*client, second).code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(connections, 1);
}

// Headers, then the body a byte at a time with the given pause.
RawServer::Script trickle(int pauseMs, int bytes)
{
    // Captures by value, because the script runs after this function has returned.
    return [=](RawConnection& c) {
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(bytes) + "\r\n\r\n");
        // A failed send ends the loop early once the client has given up.
        for (int i = 0; i < bytes && c.send("x"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    };
}

// The time-out ends it: left alone, the transfer would end with its last byte.
TEST(HttpClient, TrickleBelowOneBytePerSecondIsAborted)
{
    // One byte every 1.5 s is about 0.67 bytes a second, below the limit of 1; the fourth and last
    // would leave after 4.5 s.
    RawServer server(trickle(1500, 4));
    // 1000 ms becomes a low-speed time of 1 s, the smallest value that still works, as whole
    // seconds count.
    auto client = makeClient(1000);
    KVXHttpRequest request(server.url(QStringLiteral("/")), HTTP_GET);
    EXPECT_EQ(run(*client, request).code, CURLE_OPERATION_TIMEDOUT);
}

// Quitting: a request waiting for a silent server, with five-minute time-outs, ends at once,
// as does a form upload and every later request, until transfers are resumed.
TEST(HttpClient, AbortEndsTransfersInFlightAndRefusesLaterOnes)
{
    // Lets the test abort only when both requests have reached the server and are really in
    // flight.
    std::atomic<int> arrived{0};
    RawServer silent([&arrived](RawConnection& c) {
        c.readRequest();
        ++arrived;
        c.readExactly(1); // until the client goes
    });
    auto client = makeClient(300000, 300000);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'a'));
    file.close();
    KVXHttpForm form;
    form.addFile(QStringLiteral("file"), QStringLiteral("a.bin"), file.fileName());
    KVXHttpRequest get(silent.url(QStringLiteral("/")), HTTP_GET);
    KVXHttpRequest post(silent.url(QStringLiteral("/up")), HTTP_POST);
    post.setHttpForm(&form);
    // Each thread writes its own element and the test reads them after the joins, so no lock is
    // needed.
    long codes[2] = {0, 0};
    // Both threads share one client; the pool gives each its own handle.
    std::thread first([&] { codes[0] = run(*client, get).code; });
    std::thread second([&] { codes[1] = run(*client, post).code; });
    // The result is kept and checked after the joins: leaving the test here with running threads
    // would end the process.
    const bool bothArrived = QTest::qWaitFor([&] { return arrived == 2; }, 30000);
    QElapsedTimer timer;
    timer.start();
    // Sets a flag that libcurl's progress callback reads about once a second, even while a
    // transfer only waits, so the end may come that much later.
    KVXHttpClient::abortTransfers();
    first.join();
    second.join();
    EXPECT_TRUE(bothArrived);
    // A hang check only, generous for a loaded machine: the transfers would wait their five minutes.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_EQ(codes[0], CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(codes[1], CURLE_ABORTED_BY_CALLBACK);

    // This server would answer, so a failure can come only from the flag, which perform() checks
    // before it takes a handle.
    LoopbackServer server;
    server.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fine", "text/plain");
    });
    server.start();
    KVXHttpRequest later(server.url(QStringLiteral("/ok")), HTTP_GET);
    EXPECT_EQ(run(*client, later).code, CURLE_ABORTED_BY_CALLBACK);
    // The flag belongs to the whole process; left set, it would fail every later test that
    // performs a request.
    KVXHttpClient::resumeTransfers();
    KVXHttpRequest resumed(server.url(QStringLiteral("/ok")), HTTP_GET);
    const Exchange e = run(*client, resumed);
    EXPECT_EQ(e.code, 200);
    EXPECT_EQ(e.body, "fine");
}

// A server that sends steadily enough to pass the low-speed check is still cut off by the limit on
// the whole transfer.
TEST(HttpClient, SteadyTrickleEndsAtTheOverallLimit)
{
    // The client reads this setting when it is built, so it must be stored before makeClient().
    testSettings().setValue(QStringLiteral("Network/TransferTimeoutSeconds"), 2);
    // One byte every 0.3 s is about 3.3 bytes a second, above the low-speed limit, and 40 of them
    // take 12 s.
    RawServer server(trickle(300, 40));
    auto client = makeClient(1000);
    KVXHttpRequest request(server.url(QStringLiteral("/")), HTTP_GET);
    QElapsedTimer timer;
    timer.start();
    const Exchange e = run(*client, request);
    // Ended by the overall limit: not before it, and not by the last byte (12 s on), which ends it with 200.
    EXPECT_EQ(e.code, CURLE_OPERATION_TIMEDOUT);
    // A little under the 2 s set, to leave room for timer differences.
    EXPECT_GE(timer.elapsed(), 1800);
    EXPECT_GT(e.body.size(), 0); // what arrived stays in the device
    // Clients built by later tests would otherwise get the 2 s limit too.
    testSettings().remove(QStringLiteral("Network/TransferTimeoutSeconds"));
}

// Broken answers must show up as libcurl errors, never as the HTTP status that may already have
// arrived.
TEST(HttpClient, ResetMidBodyAndGarbage)
{
    RawServer reset([](RawConnection& c) {
        c.readRequest();
        // Promises 100 bytes and sends 7, so the status 200 has been received when the connection
        // breaks.
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial");
        c.reset();
    });
    RawServer garbage([](RawConnection& c) {
        c.readRequest();
        // Has no status line or header, only a long run of one letter.
        c.send(QByteArray(70000, 'G'));
    });
    auto client = makeClient();
    KVXHttpRequest a(reset.url(QStringLiteral("/")), HTTP_GET);
    const Exchange e = run(*client, a);
    // Which error libcurl reports is left open. The range is what callers depend on: above 0 is a
    // failure, and HTTP statuses start at 100.
    EXPECT_GT(e.code, 0);
    EXPECT_LT(e.code, 100);
    KVXHttpRequest b(garbage.url(QStringLiteral("/")), HTTP_GET);
    const long code = run(*client, b).code;
    EXPECT_GT(code, 0);
    EXPECT_LT(code, 100);
}

TEST(HttpClient, PoolNeverOpensMoreThanItsMaximum)
{
    auto server = std::make_unique<httplib::Server>();
    // More workers than the client's 25 handles, so the server is not what limits the requests
    // running at once.
    server->new_task_queue = [] { return new httplib::ThreadPool(40); };
    LoopbackServer loop(std::move(server));
    std::atomic<int> active{0}, peak{0};
    std::atomic<bool> gaveUp{false};
    loop.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        const int now = ++active;
        int seenPeak = peak;
        // Raises the peak without a lock: a failed exchange reloads seenPeak, and the loop ends
        // once the stored peak is at least now.
        while (now > seenPeak && !peak.compare_exchange_weak(seenPeak, now)) {
        }
        // Answers are held until ten requests were in at once, however late a busy machine sends them;
        // a client that never sends ten at once is waited for once only.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (peak < 10 && !gaveUp) {
            if (std::chrono::steady_clock::now() > until)
                gaveUp = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Counted out before the answer is written, so a handle that takes the next request at
        // once is not counted twice.
        --active;
        res.set_content("done", "text/plain");
    });
    loop.start();
    // Requests queue for a handle; the time-outs leave room for that on a busy machine.
    auto client = makeClient(10000, 10000);
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    // Four times as many requests as handles; those that find none free wait in acquire() and must
    // still succeed.
    for (int i = 0; i < 100; ++i)
        threads.emplace_back([&] {
            // Each thread has its own request, because perform() changes the headers in it.
            KVXHttpRequest request(loop.url(QStringLiteral("/slow")), HTTP_GET);
            ok += run(*client, request).code == 200 ? 1 : 0;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok, 100);
    // 25 is the configuration's default maximum. The lower bound shows that the requests did run
    // in parallel.
    EXPECT_LE(peak, 25);
    EXPECT_GE(peak, 10);
}

// The same server is tried twice, first without its CA configured and then with it.
TEST(HttpClient, TlsIsVerifiedAgainstTheConfiguredCa)
{
    QTemporaryDir dir;
    const TestPki pki = makeTestPki(dir.path());
    auto tls = std::make_unique<httplib::SSLServer>(QFile::encodeName(pki.certFile).constData(),
                                                    QFile::encodeName(pki.keyFile).constData());
    LoopbackServer server(std::move(tls));
    server.server().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("drawing list", "text/plain");
    });
    server.start();
    // The handshake counts against the connect time-out; under sanitizers on a busy machine it needs room.

    testSettings().remove(QStringLiteral("Network/CaFile"));
    {
        // Built after the setting was changed, since a client reads the CA file path only in its
        // constructor; that is why each half makes its own.
        auto client = makeClient(10000, 10000);
        KVXHttpRequest request(server.url(QStringLiteral("/secret")), HTTP_GET);
        const Exchange e = run(*client, request);
        EXPECT_EQ(e.code, CURLE_PEER_FAILED_VERIFICATION);
        // Verification fails during the handshake, before any request is sent, so nothing of the
        // answer can be in the buffer.
        EXPECT_TRUE(e.body.isEmpty());
    }
    testSettings().setValue(QStringLiteral("Network/CaFile"), pki.caFile);
    {
        auto client = makeClient(10000, 10000);
        KVXHttpRequest request(server.url(QStringLiteral("/secret")), HTTP_GET);
        const Exchange e = run(*client, request);
        EXPECT_EQ(e.code, 200);
        EXPECT_EQ(e.body, QByteArray("drawing list"));
    }
    // Later clients go back to the system's CAs alone.
    testSettings().remove(QStringLiteral("Network/CaFile"));
}

TEST(HttpClient, HttpProxyWithCredentials)
{
    // Written on the proxy's thread and read by the test, hence the mutex.
    QByteArray seenRequest;
    std::mutex mutex;
    RawServer proxy([&](RawConnection& c) {
        const QByteArray req = c.readRequest();
        {
            std::lock_guard<std::mutex> lock(mutex);
            seenRequest = req;
        }
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nvia proxy");
    });
    // The scheme stays at its default, an HTTP proxy.
    KVXHttpClientConfiguration config;
    config.proxyHost = QStringLiteral("127.0.0.1");
    config.proxyPort = proxy.port();
    config.proxyUserName = QStringLiteral("surveyor");
    config.proxyPassword = QStringLiteral("s3cret");
    std::unique_ptr<KVXHttpClient> client(KVXHttpClient::create(config));
    // Names under .invalid never resolve, so an answer proves that the proxy got the request and
    // the client did not look up the host.
    KVXHttpRequest request(QStringLiteral("http://drawings.example.invalid/list"), HTTP_GET);
    const Exchange e = run(*client, request);
    EXPECT_EQ(e.code, 200);
    EXPECT_EQ(e.body, QByteArray("via proxy"));
    std::lock_guard<std::mutex> lock(mutex);
    // A plain HTTP request to a proxy carries the whole URL in its first line, not only the path.
    EXPECT_TRUE(seenRequest.startsWith("GET http://drawings.example.invalid/list"))
        << seenRequest.constData();
    // Basic authentication sends the user name and password joined by a colon, in Base64.
    EXPECT_TRUE(
        seenRequest.contains("Proxy-Authorization: Basic " + QByteArray("surveyor:s3cret").toBase64()));
}

TEST(HttpClient, Socks5Proxy)
{
    // Greeting, no authentication, CONNECT answered as granted; then the proxy itself answers the request.
    RawServer socks([](RawConnection& c) {
        // The second byte says how many method bytes follow. They are read off as well, or they
        // would be taken for the start of the next message.
        const QByteArray hello = c.readExactly(2);
        c.readExactly(hello.size() == 2 ? hello[1] : 0);
        // The length is explicit because the message contains a zero byte, where a C string would
        // end.
        c.send(QByteArray("\x05\x00", 2));
        const QByteArray head = c.readExactly(4);
        if (head.size() < 4)
            return;
        // The address type decides how much follows: 4 bytes for type 1, 16 for type 4, and
        // otherwise a length byte and a name of that length.
        const int atyp = head[3];
        const int addrLen = atyp == 1 ? 4 : atyp == 4 ? 16 : static_cast<unsigned char>(c.readExactly(1)[0]);
        // Two more bytes hold the port; for an IPv4 target this reads 6 in all.
        c.readExactly(addrLen + 2);
        c.send(QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50", 10));
        // From here the connection carries ordinary HTTP, as if the client were talking to the
        // target.
        c.readRequest();
        c.send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nsocks");
    });
    KVXHttpClientConfiguration config;
    config.proxyScheme = PROXY_SOCKS5;
    config.proxyHost = QStringLiteral("127.0.0.1");
    config.proxyPort = socks.port();
    std::unique_ptr<KVXHttpClient> client(KVXHttpClient::create(config));
    // The script never connects to this address, so the body can come only from the proxy.
    KVXHttpRequest request(QStringLiteral("http://127.0.0.1:9/x"), HTTP_GET);
    const Exchange e = run(*client, request);
    EXPECT_EQ(e.code, 200);
    EXPECT_EQ(e.body, QByteArray("socks"));
}

// With no proxy host configured the client gives libcurl an empty proxy, which also turns off the
// proxy variables of the environment.
TEST_F(Echo, NoProxyIgnoresTheEnvironment)
{
    // Nothing answers there, so a client that used the variables would fail to connect.
    const QByteArray dead = "http://127.0.0.1:" + QByteArray::number(deadPort());
    qputenv("http_proxy", dead);
    qputenv("HTTP_PROXY", dead);
    KVXHttpRequest request(server.url(QStringLiteral("/echo")), HTTP_GET);
    // A failed EXPECT lets the test go on, so the variables, which belong to the whole process,
    // are removed in either case.
    EXPECT_EQ(run(*client, request).code, 200);
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
}

// Lengths are parsed once and kept, so a caller must set the header before anything asks for the
// length.
TEST(HttpClient, ContentLengthIsFixedAtFirstUse)
{
    KVXHttpRequest request(QStringLiteral("http://127.0.0.1/"), HTTP_GET);
    EXPECT_EQ(request.getContentLength(), 0);
    request.addHeader(QStringLiteral("content-length"), QStringLiteral("42"));
    // The header is in the map now, but the 0 from the first call stays.
    EXPECT_EQ(request.getContentLength(), 0);
    KVXHttpRequest other(QStringLiteral("http://127.0.0.1/"), HTTP_GET);
    other.addHeader(QStringLiteral("content-length"), QStringLiteral("x"));
    // Text that is no number counts as 0, the same as an absent header.
    EXPECT_EQ(other.getContentLength(), 0);
    EXPECT_EQ(SchemeMapper::toString(PROXY_SOCKS5), QStringLiteral("socks5"));
    // A value outside the enumeration falls back to "http".
    EXPECT_EQ(SchemeMapper::toString(KVXProxyScheme(7)), QStringLiteral("http"));
    // Asking for an absent header gives an empty string; hasHeader() tells absent from empty.
    EXPECT_TRUE(request.getHeaderValue(QStringLiteral("absent")).isEmpty());
}

} // namespace
