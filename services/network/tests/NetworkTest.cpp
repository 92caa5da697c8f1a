// The network service against loopback servers: what goes on the wire, what reaches the log, default
// headers and their origin, proxies swapped under load, downloads that leave no half file, and the
// versioned service protocol.
#include "KVXNetwork.h"
#include "KVXNetworkImpl.h"
#include "KVXSecretMask.h"
#include "KVXServiceLog.h"
#include "TestServers.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Created on the first call and deleted when the process ends, so the tests share one directory,
// and files that one test leaves there are still present for the next.
QTemporaryDir& commonDocuments()
{
    static QTemporaryDir dir;
    return dir;
}

// The last request that a recording handler saw. The handlers run on the server's threads and the
// checks on the test's own thread, so both hold the mutex; a new request overwrites the one
// before.
struct Wire
{
    std::mutex mutex;
    std::string body, type, auth, mine, path;
    httplib::MultipartFormDataItems files;
};

// Each test gets its own loopback server and Wire. Member initialisers run before SetUp, so
// getInstance() is called before the settings value is written and before the server listens.
class Network : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testSettings().setValue(QStringLiteral("Paths/CommonDocuments"), commonDocuments().path());
        // The handlers keep copies of this lambda after SetUp returns, so it captures only the
        // fixture pointer and no local variable.
        auto record = [this](const httplib::Request& req) {
            std::lock_guard<std::mutex> lock(wire.mutex);
            wire.body = req.body;
            wire.type = req.get_header_value("content-type");
            wire.auth = req.get_header_value("Authorization");
            wire.mine = req.get_header_value("X-Mine");
            wire.path = req.path;
            wire.files.clear();
            // req.files is a multimap sorted by part name, so the stored order is alphabetical and
            // not the order on the wire. The upload checks rely on it: dataPart comes before
            // jsonPart.
            for (const auto& f : req.files)
                wire.files.push_back(f.second);
        };
        server.server().Post("/login", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(R"({"statuscode":1,"data":{"token":"T0KEN-42"},"name":"ann"})",
                            "application/json");
        });
        server.server().Post("/missing", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 404;
            res.set_content(R"({"statuscode":0,"message":"no such drawing"})", "application/json");
        });
        server.server().Post("/broken", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
            res.set_content("<html>internal error</html>", "text/html");
        });
        // The secret sits near the front and the tail brings the body to 10043 bytes, so one
        // answer exercises both masking and cutting.
        server.server().Post("/leaky", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 401;
            res.set_content("bad login for ann: password=pa55-word&x=1, " + std::string(10000, 'z'),
                            "text/plain");
        });
        server.server().Post("/upload", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("{}", "application/json");
        });
        // The GET routes and /download404 do not record, so wire keeps whatever an earlier request
        // left there.
        server.server().Get("/file.dxf", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("0\nEOF\n", "application/octet-stream");
        });
        server.server().Get("/gone.dxf", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not found", "text/plain");
        });
        server.server().Post("/download", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("drawing bytes", "application/octet-stream");
        });
        server.server().Post("/download404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("error body", "text/plain");
        });
        server.start();
    }
    // Default headers and a proxy set on the shared instance would otherwise carry over into the
    // next test.
    void TearDown() override { KVXNetwork::delInstance(); }

    QString url(const char* path) const { return server.url(QString::fromLatin1(path)); }
    QString logText() const
    {
        QFile f(KVXServiceLog::fileOf("KVXNetworkLog"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    LoopbackServer server;
    Wire wire;
    KVXNetwork* net = KVXNetwork::getInstance();
};

// Plants four secrets: qq1 in the query, pa55-word under a capitalised key, s3 in a nested object
// and T0KEN-42 in the server's answer. The server must receive the real password, while none of
// the four may reach the log.
TEST_F(Network, SecretsGoOnTheWireButNeverIntoTheLog)
{
    QJsonObject reply;
    const QJsonObject body{
        {QStringLiteral("user"), QStringLiteral("ann")},
        {QStringLiteral("Password"), QStringLiteral("pa55-word")},
        {QStringLiteral("nested"), QJsonObject{{QStringLiteral("secret"), QStringLiteral("s3")}}}};
    EXPECT_EQ(net->send(KVXNetworkHttpMethod::POST, url("/login?access_token=qq1"), body, reply), 200);
    EXPECT_EQ(reply.value(QStringLiteral("name")).toString(), QStringLiteral("ann"));
    {
        std::lock_guard<std::mutex> lock(wire.mutex);
        EXPECT_NE(wire.body.find("pa55-word"), std::string::npos);
        EXPECT_EQ(wire.type, "application/json");
    }
    const QString log = logText();
    // A log that cannot be opened reads as empty text and would pass the absence checks below, so
    // the test stops here in that case.
    ASSERT_FALSE(log.isEmpty());
    // The quote after s3 ties the match to the end of a quoted value; the two bare characters
    // could turn up in unrelated log text.
    for (const char* secret : {"pa55-word", "s3\"", "T0KEN-42", "qq1"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << " in\n" << log.toStdString();
    // The mask must be present as well, which shows that the values were replaced and not that the
    // call went unlogged.
    EXPECT_TRUE(log.contains(QLatin1String("xxxxx")));
    EXPECT_TRUE(log.contains(QLatin1String("--->>>>send")));
    EXPECT_TRUE(log.contains(QLatin1String("status:200")));
    EXPECT_TRUE(QFileInfo(KVXServiceLog::fileOf("KVXNetworkLog"))
                    .fileName()
                    .startsWith(QLatin1String("KVXNetworkLog_")));
    EXPECT_TRUE(
        KVXServiceLog::fileOf("KVXNetworkLog").contains(QLatin1String("/Metrivo/KVX SC/Client/log/")));
}

// The key stays and its value is replaced up to the next &: password=p1&x=2 becomes
// password=xxxxx&x=2. With grant_type=password the username is masked too, where it holds
// ann%7C%7Cp1 with the password inside; with grant_type=code the username stays readable.
TEST(SecretMask, Forms)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"user=ann&password=p1&x=2", "user=ann&password=xxxxx&x=2"},
        {"plain text with = sign", "plain text with = sign"},
        {"refresh_token=abc", "refresh_token=xxxxx"},
        {"grant_type=password&username=ann%7C%7Cp1&password=p1",
         "grant_type=password&username=xxxxx&password=xxxxx"},
        {"grant_type=code&username=ann", "grant_type=code&username=ann"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVXSecretMask::maskBody(c.in), QByteArray(c.out));
    // Only the token's value goes; a=1 before it and the fragment after # must survive.
    EXPECT_EQ(KVXSecretMask::maskUrl(QStringLiteral("http://h/p?a=1&idToken=z#f")),
              QStringLiteral("http://h/p?a=1&idToken=xxxxx#f"));
    // An array at the top level is searched too, and TOKEN is recognised in spite of its capitals.
    const QByteArray array = KVXSecretMask::maskBody(R"([{"TOKEN":"t"},{"ok":"v"}])");
    EXPECT_FALSE(array.contains("\"t\""));
    EXPECT_TRUE(array.contains("\"v\""));
}

// Covers text that is neither a form nor whole JSON. Delimiters stay, so 'AK' becomes 'xxxxx'
// inside its quotes, and p w d is replaced as one value although the JSON around it is cut. An
// Authorization header loses its scheme along with the token, while Bearer in running text keeps
// the word. The last row holds near misses: tokens and keyboard only contain a secret word and
// must stay.
TEST(SecretMask, AnyText)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"token: abc123 expired", "token: xxxxx expired"},
        {"Authorization: Bearer eyJ.x-y", "Authorization: xxxxx"},
        {"header said Bearer eyJhbGci.payload", "header said Bearer xxxxx"},
        {R"({"user":"ann","password":"p w d" (cut)", R"({"user":"ann","password":"xxxxx" (cut)"},
        {"<error><AppSecret>s3</AppSecret><Key>drawing.dxf</Key></error>",
         "<error><AppSecret>xxxxx</AppSecret><Key>drawing.dxf</Key></error>"},
        {"x-api-key=K1; AWSAccessKeyId='AK' client_secret = c", "x-api-key=xxxxx; AWSAccessKeyId='xxxxx' "
                                                                "client_secret = xxxxx"},
        {"no secrets: tokens counted 3, keyboard=qwerty", "no secrets: tokens counted 3, keyboard=qwerty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVXSecretMask::maskBody(c.in), QByteArray(c.out)) << c.in;
    // SecretAccessKey must be found one level down, yet tokenType keeps its value although the key
    // begins with token.
    const QByteArray json = KVXSecretMask::maskBody(R"({"data":{"SecretAccessKey":"sk","tokenType":"jwt"}})");
    EXPECT_FALSE(json.contains("\"sk\"")) << json.constData();
    EXPECT_TRUE(json.contains("\"jwt\"")) << json.constData();
}

TEST(SecretMask, ErrorTextIsCutWithItsSize)
{
    EXPECT_EQ(KVXSecretMask::errorText("short pwd=1"), QStringLiteral("short pwd=xxxxx"));
    const QByteArray big = "secret=abc " + QByteArray(100000, 'q');
    const QString text = KVXSecretMask::errorText(big, 100);
    EXPECT_TRUE(text.startsWith(QStringLiteral("secret=xxxxx qqq"))) << text.toStdString();
    // The size given is that of the input before masking: 11 bytes of "secret=abc " plus 100000
    // letters make 100011, while the masked text would be two bytes longer.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" ... (100011 bytes)"))) << text.toStdString();
    // The ending takes 19 characters here, so 100 kept ones give at most 119.
    EXPECT_LE(text.size(), 100 + 20);
    // A multi-byte character cut in half is left out.
    const QString cut = KVXSecretMask::errorText(QByteArray(99, 'a') + "\xc3\xa9" + QByteArray(50, 'b'), 100);
    // The two-byte character fills bytes 100 and 101, so a limit of 100 falls between them and
    // only the 99 letters remain.
    EXPECT_TRUE(cut.startsWith(QString(99, 'a') + QStringLiteral(" ..."))) << cut.toStdString();
}

// Gets the same 401 answer through both call styles. send_v1 turns the body into a masked,
// shortened error field and gives the status as a string; the plain send returns the status as a
// number and hands over the raw body.
TEST_F(Network, ErrorBodyIsMaskedAndCutWhereKeptAndLogged)
{
    QJsonObject request{{QStringLiteral("service"), QStringLiteral("login")}};
    QJsonObject response;
    EXPECT_FALSE(net->send_v1(url("/leaky"), request, response, nullptr, nullptr));
    const QString error = response.value(QStringLiteral("error")).toString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("bad login for ann: password=xxxxx&x=1, zzz")))
        << error.toStdString();
    // The 32 leaves room for the ending with the full size, which takes 18 characters for 10043
    // bytes.
    EXPECT_LE(error.size(), KVXSecretMask::kErrorTextBytes + 32);
    EXPECT_EQ(response.value(QStringLiteral("httpcode")).toString(), QStringLiteral("401"));
    QByteArray body("{}"), reply;
    EXPECT_EQ(net->send(KVXNetworkHttpMethod::POST, url("/leaky"), {}, body, reply), 401);
    // The caller still gets the whole answer; only what is kept or logged is masked.
    EXPECT_TRUE(reply.contains("pa55-word"));
    const QString log = logText();
    EXPECT_FALSE(log.contains(QLatin1String("pa55-word"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("password=xxxxx")));
}

// Two requests share the same defaults. In the first, the call's own X-Mine and content-type win
// while Authorization still comes from the defaults; in the second the origin differs, so neither
// default may go out.
TEST_F(Network, HeaderPrecedenceAndTheDefaultHeadersOrigin)
{
    net->setDefaultHeaders({{QStringLiteral("Authorization"), QStringLiteral("Bearer abc")},
                            {QStringLiteral("X-Mine"), QStringLiteral("default")}},
                           server.url(QString()));
    QByteArray body("{}"), reply;
    net->send(KVXNetworkHttpMethod::POST, url("/login"),
              {{QStringLiteral("X-Mine"), QStringLiteral("call")},
               {QStringLiteral("content-type"), QStringLiteral("text/x-dxf")}},
              body, reply);
    {
        std::lock_guard<std::mutex> lock(wire.mutex);
        EXPECT_EQ(wire.auth, "Bearer abc");
        EXPECT_EQ(wire.mine, "call");
        EXPECT_EQ(wire.type, "text/x-dxf");
    }
    // The same server under another origin name (localhost vs 127.0.0.1) gets no token.
    net->send(KVXNetworkHttpMethod::POST, QStringLiteral("http://localhost:%1/login").arg(server.port()), {},
              body, reply);
    std::lock_guard<std::mutex> lock(wire.mutex);
    // The first request left "Bearer abc" here, so an empty value also proves that the second one
    // arrived and overwrote it.
    EXPECT_EQ(wire.auth, "");
    EXPECT_EQ(wire.mine, "");
}

// The reply starts with a marker field, so a write by a failing call would show. send returns 7
// when nothing listens on the port and the HTTP status when a server answers; the 404 body is
// valid JSON and still must not be copied into the reply.
TEST_F(Network, FailuresLeaveTheReplyAlone)
{
    QJsonObject reply{{QStringLiteral("kept"), true}};
    const QString dead = QStringLiteral("http://127.0.0.1:%1/x").arg(deadPort());
    EXPECT_EQ(net->send(KVXNetworkHttpMethod::POST, dead, {}, QStringLiteral("{}"), reply), 7);
    EXPECT_EQ(net->send(KVXNetworkHttpMethod::POST, url("/missing"), {}, QStringLiteral("{}"), reply), 404);
    EXPECT_EQ(reply, (QJsonObject{{QStringLiteral("kept"), true}}));
}

// Eight threads send while this one keeps replacing the proxy, so a swap that disturbs requests in
// progress can show as a crash, a hang or a lack of answers.
TEST_F(Network, SetProxyUnderLoad)
{
    KVXNetworkProxy none;
    none.type = 0;
    net->setProxy(none);
    // The cast reaches proxy() and holds only while getInstance() returns a KVXNetworkImpl. The
    // test sets no timeouts itself, so the two values checked next are defaults.
    const KVXNetworkProxy now = static_cast<KVXNetworkImpl*>(net)->proxy();
    EXPECT_EQ(now.requestTimeout, 60000);
    EXPECT_EQ(now.connectTimeout, 30000);
    EXPECT_EQ(none.getProxy(), QString());
    std::atomic<bool> stop{false};
    std::atomic<int> ok{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < 8; ++i)
        senders.emplace_back([&] {
            while (!stop) {
                QJsonObject reply;
                // Counts only the 200 answers; a send that fails adds nothing and does not fail
                // the test by itself.
                ok +=
                    net->send(KVXNetworkHttpMethod::POST, url("/login"), QJsonObject(), reply) == 200 ? 1 : 0;
            }
        });
    // The proxy changes while the senders run, until they have had some answers, however busy the machine.
    QElapsedTimer clock;
    clock.start();
    // Makes at least 20 swaps, which take 100 ms or more with the pauses, and goes on until 8
    // answers are in, unless 30 seconds pass first.
    for (int i = 0; (i < 20 || ok < 8) && clock.elapsed() < 30000; ++i) {
        net->setProxy(none);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Must come before the joins, because the senders loop until they see it.
    stop = true;
    for (auto& t : senders)
        t.join();
    // One answer is enough, since a slow machine may reach the time limit before the eighth.
    EXPECT_GT(ok, 0);
}

// The folder "new" does not exist yet, so the first download has to create it. The second uses the
// same target on purpose: the file fetched first is the old one that must vanish.
TEST_F(Network, DownloadsAppearWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("new/plan.dxf"));
    EXPECT_TRUE(net->download(url("/file.dxf"), QStringLiteral("plan.dxf"), target, nullptr, nullptr));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0\nEOF\n"));
    f.close();
    // A failed download removes the old file and leaves nothing in its place.
    EXPECT_FALSE(net->download(url("/gone.dxf"), QStringLiteral("gone.dxf"), target, nullptr, nullptr));
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden files are listed too, so a partial file left under a dotted name would also be
    // counted.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("new"))).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// send_v1 writes to both objects: it adds ServiceVersion to the request and httpcode, as a string,
// to the response. The three calls cover a JSON answer, an error page and no answer.
TEST_F(Network, VersionedPlainCalls)
{
    QJsonObject request{{QStringLiteral("service"), QStringLiteral("ocr")},
                        {QStringLiteral("Password"), QStringLiteral("zz9")}};
    QJsonObject response;
    EXPECT_TRUE(net->send_v1(url("/login"), request, response, nullptr, nullptr));
    EXPECT_EQ(response.value(QStringLiteral("statuscode")).toInt(), 1);
    EXPECT_EQ(response.value(QStringLiteral("httpcode")).toString(), QStringLiteral("200"));
    EXPECT_EQ(request.value(QStringLiteral("ServiceVersion")).toString(), QStringLiteral("7.0.0"));
    EXPECT_FALSE(logText().contains(QLatin1String("zz9")));

    QJsonObject r2, q2{{QStringLiteral("service"), QStringLiteral("x")}};
    // The body is not JSON, so its text becomes the error field.
    EXPECT_FALSE(net->send_v1(url("/broken"), q2, r2, nullptr, nullptr));
    EXPECT_EQ(r2.value(QStringLiteral("statuscode")).toInt(), 0);
    EXPECT_EQ(r2.value(QStringLiteral("error")).toString(), QStringLiteral("<html>internal error</html>"));
    EXPECT_EQ(r2.value(QStringLiteral("httpcode")).toString(), QStringLiteral("500"));

    QJsonObject r3, q3{{QStringLiteral("service"), QStringLiteral("x")}};
    const QString dead = QStringLiteral("http://127.0.0.1:%1/x").arg(deadPort());
    EXPECT_FALSE(net->send_v1(dead, q3, r3, nullptr, nullptr));
    // Without an HTTP answer httpcode carries 7, the number that the plain send returns for a dead
    // port.
    EXPECT_EQ(r3.value(QStringLiteral("httpcode")).toString(), QStringLiteral("7"));
}

// An upload goes out as two parts, dataPart with the file and jsonPart with the request. The file
// part is named after the local file up to its first dot, so a.b.zip is sent as a.
TEST_F(Network, VersionedUploads)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* file;
        const char* sentAs;
    } cases[] = {{"app_user_log.zip", "app_user_log"}, {"a.b.zip", "a"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zipdata");
        f.close();
        QJsonObject request{{QStringLiteral("service"), QStringLiteral("Upload")},
                            {QStringLiteral("LocalFileName"), path},
                            {QStringLiteral("FileName"), QStringLiteral("remote.zip")}};
        QJsonObject response;
        EXPECT_TRUE(net->send_v1(url("/upload"), request, response, nullptr, nullptr));
        // The server answered {}, so this value is filled in on success and not copied from the
        // reply.
        EXPECT_EQ(response.value(QStringLiteral("statuscode")).toInt(), 1);
        // Released at the end of each round; held longer, it would block the handler of the next
        // upload.
        std::lock_guard<std::mutex> lock(wire.mutex);
        ASSERT_EQ(wire.files.size(), 2u);
        EXPECT_EQ(wire.files[0].name, "dataPart");
        EXPECT_EQ(wire.files[0].filename, c.sentAs);
        EXPECT_EQ(wire.files[0].content, "zipdata");
        EXPECT_EQ(wire.files[1].name, "jsonPart");
        const QJsonObject sent =
            QJsonDocument::fromJson(QByteArray::fromStdString(wire.files[1].content)).object();
        EXPECT_EQ(sent.value(QStringLiteral("ServiceVersion")).toString(), QStringLiteral("7.0.0"));
        // The request was built with LocalFileName and FileName; in the JSON part both keys begin
        // with a small letter.
        EXPECT_EQ(sent.value(QStringLiteral("localFileName")).toString(), path);
        EXPECT_EQ(sent.value(QStringLiteral("fileName")).toString(), QStringLiteral("remote.zip"));
    }
    {
        // The uploads above left /upload here, so the path is emptied to make a further request
        // visible.
        std::lock_guard<std::mutex> lock(wire.mutex);
        wire.path.clear();
    }
    // none.zip is never created. The service name is in small letters here while the loop used
    // Upload, and both are treated as uploads.
    QJsonObject request{{QStringLiteral("service"), QStringLiteral("upload")},
                        {QStringLiteral("LocalFileName"), dir.filePath(QStringLiteral("none.zip"))}};
    QJsonObject response;
    EXPECT_FALSE(net->send_v1(url("/upload"), request, response, nullptr, nullptr));
    EXPECT_EQ(response.value(QStringLiteral("error")).toString(), QStringLiteral("file not exist"));
    std::lock_guard<std::mutex> lock(wire.mutex);
    EXPECT_TRUE(wire.path.empty()); // nothing was sent
}

// download_v1 takes the remote name before the local path, and the recorded JSON shows each under
// its own key. The missing folder sub is created on the way.
TEST_F(Network, VersionedDownloadsAndArgumentOrder)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("sub/a.xml"));
    EXPECT_TRUE(net->download_v1(url("/download"), QStringLiteral("a.xml"), local, nullptr, nullptr));
    {
        std::lock_guard<std::mutex> lock(wire.mutex);
        const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(wire.body)).object();
        EXPECT_EQ(sent.value(QStringLiteral("FileName")).toString(), QStringLiteral("a.xml"));
        EXPECT_EQ(sent.value(QStringLiteral("LocalFileName")).toString(), local);
    }
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("drawing bytes"));
    f.close();
    // The failed call must remove the file fetched above, and its error body must not take that
    // file's place.
    EXPECT_FALSE(net->download_v1(url("/download404"), QStringLiteral("a.xml"), local, nullptr, nullptr));
    EXPECT_FALSE(QFileInfo::exists(local));

    const QString source = dir.filePath(QStringLiteral("log.zip"));
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("z");
    s.close();
    // upload_v1 takes the local path first and the other name second, the reverse of download_v1.
    // Swapped arguments would name a local a.xml that this test never creates.
    EXPECT_TRUE(net->upload_v1(url("/upload"), source, QStringLiteral("a.xml"), nullptr, nullptr));
}

} // namespace
