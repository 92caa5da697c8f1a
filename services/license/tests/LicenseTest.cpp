// The account service client against loopback servers: the login code table, what goes on the wire,
// token checks, privacy consent, captcha and sign-up through Qt's network access, error texts, the log,
// and server verification.
#include "KVXLicense.h"
#include "KVXServiceLog.h"
#include "TestServers.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One directory for the whole run, removed when the program ends, so what one test writes there is
// still present in the next.
QTemporaryDir& commonDocuments()
{
    static QTemporaryDir dir;
    return dir;
}

// The last request a handler received. Server threads write it and the test reads it, both under
// the mutex.
struct Seen
{
    std::mutex mutex;
    std::string body, auth, type, query, signupKey;
    int calls = 0;
};

// Gives each test its own loopback server with canned answers. A test sets status and loginReply,
// makes a call through license, then checks the result and what record() stored in seen. The
// login, token, consent and sign-up routes share the same canned reply, so a test that mixes these
// calls gets one body for all of them.
class License : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testSettings().setValue(QStringLiteral("Paths/CommonDocuments"), commonDocuments().path());
        testSettings().setValue(QStringLiteral("Account/AppKey"), QStringLiteral("k3y"));
        testSettings().setValue(QStringLiteral("Account/AppSecret"), QStringLiteral("s3cr3t"));
        // All handlers are registered before server.start(), so no request can arrive while a
        // route is still being added.
        server.server().Post("/v3/api/oauth2/login",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 record(req);
                                 res.status = status;
                                 res.set_content(loginReply, "application/json");
                             });
        server.server().Post("/v3/api/oauth2/check_token",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 record(req);
                                 res.status = status;
                                 res.set_content(loginReply, "application/json");
                             });
        server.server().Post("/v3/api/updatePrivacyStatus",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 record(req);
                                 res.status = status;
                                 res.set_content(loginReply, "application/json");
                             });
        // This route ignores status and loginReply: its answer is the same in every test.
        server.server().Get("/v3/api/captcha", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_header("Signup-Key", "sk-77");
            // The explicit length is needed because the data contains a zero byte; without it the
            // string would stop after the first four bytes.
            res.set_content(std::string("\x89PNG\0\1", 6), "image/png");
        });
        server.server().Post("/v3/api/signup", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            if (slowSignup) {
                std::unique_lock<std::mutex> lock(releaseMutex);
                // The predicate makes the order harmless: if released is already true the wait
                // returns at once, and a spurious wake-up goes back to waiting. Without a release
                // the answer comes after 90 s.
                release.wait_for(lock, std::chrono::seconds(90), [this] { return released; });
            }
            res.status = status;
            res.set_content(loginReply, "application/json");
        });
        server.server().Get("/login-page", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content("<html>sign in</html>", "text/html");
        });
        server.start();
        testSettings().setValue(QStringLiteral("Account/BaseUrl"), server.url(QString()));
        testSettings().setValue(QStringLiteral("Account/LoginPageUrl"),
                                server.url(QStringLiteral("/login-page")));
    }
    // Frees a sign-up handler that may still be waiting, so it does not hold its server thread for
    // the rest of the 90 s, then drops the instance so that a proxy set by one test does not carry
    // over to the next.
    void TearDown() override
    {
        {
            // The flag changes under the mutex, so the handler cannot check it, miss the
            // notification and then go to sleep.
            std::lock_guard<std::mutex> lock(releaseMutex);
            released = true;
        }
        release.notify_all();
        KVXLicense::delInstance();
    }
    void record(const httplib::Request& req)
    {
        std::lock_guard<std::mutex> lock(seen.mutex);
        seen.body = req.body;
        seen.auth = req.get_header_value("Authorization");
        seen.type = req.get_header_value("Content-Type");
        seen.signupKey = req.get_header_value("Signup-Key");
        // The query is cut from the raw request target, so it keeps its percent-encoding and tests
        // can compare the exact bytes sent. A target without '?' gives an empty string.
        const auto at = req.target.find('?');
        seen.query = at == std::string::npos ? std::string() : req.target.substr(at + 1);
        ++seen.calls;
    }
    static QString logText()
    {
        // A log that cannot be opened reads as empty, so a test that looks for the absence of text
        // must first check that expected text is there.
        QFile f(KVXServiceLog::fileOf("KVXLicensekLog"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    LoopbackServer server;
    Seen seen;
    // Atomic because the test changes it while server threads may read it. loginReply has no such
    // protection and must be set before a call starts.
    std::atomic<int> status{200};
    std::string loginReply = "{}";
    bool slowSignup = false;
    std::mutex releaseMutex;
    std::condition_variable release;
    bool released = false;
    // Fetched while the fixture is being constructed, before SetUp() writes the settings, so the
    // account settings have to be read at call time. After delInstance() a test must call
    // getInstance() again instead of using this pointer.
    KVXLicense* license = KVXLicense::getInstance();
};

// One row of the login table: the canned status and reply, then the expected result and output
// values.
struct LoginCase
{
    const char* name;
    int status;
    const char* reply;
    KVXLicense::StatusCode result;
    const char* token;
    const char* userId;
    int leftCount; // starts at 9
};

TEST_F(License, LoginResultsFollowTheServiceCode)
{
    // A count of 9 means the call left the caller's value alone. For code 11101, a reply without
    // "data" sets it to -1, an empty "data" leaves 9, and leftCount 2 gives 2. The first row's id
    // is too large for 32 bits and must still come out digit for digit. In the last row the
    // missing token also keeps the user id 5 from being handed out.
    const LoginCase cases[] = {
        {"success", 200,
         R"({"code":0,"data":{"oAuth2AccessToken":{"access_token":"AT-1"},"userInfo":{"id":1234567890123}}})",
         KVXLicense::Success, "AT-1", "1234567890123", 9},
        {"wrong password with tries", 200, R"({"code":11101,"data":{"leftCount":2}})",
         KVXLicense::WrongPassword, "", "", 2},
        {"wrong password without data", 200, R"({"code":11101})", KVXLicense::WrongPassword, "", "", -1},
        {"wrong password, empty data", 200, R"({"code":11101,"data":{}})", KVXLicense::WrongPassword, "", "",
         9},
        {"not activated", 200, R"({"code":11103})", KVXLicense::NotActivated, "", "", 9},
        {"no permission", 200, R"({"code":11100})", KVXLicense::NoPermission, "", "", 9},
        {"other code", 200, R"({"code":42})", KVXLicense::Refused, "", "", 9},
        {"server error", 500, R"({"code":0})", KVXLicense::NoAnswer, "", "", 9},
        {"not JSON", 200, "<html>proxy login</html>", KVXLicense::NoAnswer, "", "", 9},
        {"code 0 without a token", 200, R"({"code":0,"data":{"userInfo":{"id":5}}})", KVXLicense::NoAnswer,
         "", "", 9},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        loginReply = c.reply;
        QString token, userId;
        // Reset for each row, so that a value written by the previous row cannot pass for an
        // untouched one.
        int left = 9;
        EXPECT_EQ(license->getAccountToken(QStringLiteral("ann"), QStringLiteral("pw"), token, left, userId),
                  c.result);
        EXPECT_EQ(token, QString::fromLatin1(c.token));
        EXPECT_EQ(userId, QString::fromLatin1(c.userId));
        EXPECT_EQ(left, c.leftCount);
    }
}

TEST_F(License, LoginFormIsPercentEncodedAndAuthorised)
{
    loginReply = R"({"code":11100})";
    QString token, userId;
    int left = 0;
    // Sent raw, the '&' and '=' in these values would split the form into extra fields; exactly
    // three fields that decode to the originals show that they were escaped. The 'ü' covers text
    // outside ASCII.
    license->getAccountToken(QStringLiteral("a&b=c@x.io"), QStringLiteral("p&w=d ü"), token, left, userId);
    std::lock_guard<std::mutex> lock(seen.mutex);
    // Parsed from the body as received; FullyDecoded below is what turns the escapes back into the
    // original characters.
    const QUrlQuery form(QString::fromStdString(seen.body));
    EXPECT_EQ(form.queryItems().size(), 3);
    EXPECT_EQ(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("password"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded),
              QStringLiteral("a&b=c@x.io"));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p&w=d ü"));
    EXPECT_EQ(seen.auth, "Basic " + QByteArray("k3y:s3cr3t").toBase64().toStdString());
    EXPECT_EQ(seen.type, "application/x-www-form-urlencoded");
}

// The result is 1 for a valid token and 11 for everything else. The "{}" row matters because a
// missing number easily reads as 0, which would make an empty reply look like success.
TEST_F(License, CheckTokenAcceptsOnlyCodeZeroOnStatus200)
{
    const struct
    {
        int status;
        const char* reply;
        int result;
    } cases[] = {{200, R"({"code":0})", 1},
                 {200, R"({"code":7})", 11},
                 {500, R"({"code":0})", 11},
                 {200, "not json", 11},
                 {200, "{}", 11}};
    for (const auto& c : cases) {
        status = c.status;
        loginReply = c.reply;
        EXPECT_EQ(license->checkToken(QStringLiteral("t&k=1 2")), c.result) << c.status << " " << c.reply;
    }
    std::lock_guard<std::mutex> lock(seen.mutex);
    // Exact text, taken from the last call of the loop: '&' becomes %26, '=' becomes %3D and the
    // space becomes %20, not '+'.
    EXPECT_EQ(seen.query, "token=t%26k%3D1%202");
}

// Unlike checkToken, this call tells a service that said no (code 3, Refused) from one that gave
// no usable answer (status 500 or a body that is not JSON, NoAnswer).
TEST_F(License, PrivacyConsentNeedsAnAnswer)
{
    const struct
    {
        int status;
        const char* reply;
        KVXLicense::StatusCode result;
    } cases[] = {{200, R"({"code":0})", KVXLicense::Success},
                 {200, R"({"code":3})", KVXLicense::Refused},
                 {500, R"({"code":0})", KVXLicense::NoAnswer},
                 {200, "gateway page", KVXLicense::NoAnswer}};
    for (const auto& c : cases) {
        status = c.status;
        loginReply = c.reply;
        EXPECT_EQ(license->updatePrivacyStatus(QStringLiteral("ann&status=false")), c.result) << c.status;
    }
    std::lock_guard<std::mutex> lock(seen.mutex);
    // The identity contains "&status=false" on purpose: unescaped, it would add a second status
    // field that contradicts the real one.
    EXPECT_EQ(seen.body, "identity=ann%26status%3Dfalse&status=true");
}

TEST_F(License, TransportFailureIsNoAnswer)
{
    // Changed after the instance was created, so this also relies on the base address being read
    // for each call.
    testSettings().setValue(QStringLiteral("Account/BaseUrl"),
                            QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
    QString token, userId;
    int left = 0;
    EXPECT_EQ(license->getAccountToken(QStringLiteral("a"), QStringLiteral("b"), token, left, userId),
              KVXLicense::NoAnswer);
    EXPECT_EQ(license->checkToken(QStringLiteral("t")), 11);
    EXPECT_EQ(license->updatePrivacyStatus(QStringLiteral("a")), KVXLicense::NoAnswer);
}

TEST_F(License, TestProxyReachesTheLoginPage)
{
    EXPECT_TRUE(license->testProxy());
    status = 500;
    EXPECT_FALSE(license->testProxy());
    // Through a proxy that is not there.
    license->setProxy(1, QStringLiteral("127.0.0.1"), deadPort(), QString(), QString(), 5000, 2000);
    // Back to 200 before the next check, so its failure can only come from the proxy and not from
    // the page's own status.
    status = 200;
    EXPECT_FALSE(license->testProxy());
    // Type 0 switches the proxy off again, and the page is reached directly.
    license->setProxy(0, QString(), 0, QString(), QString(), 5000, 2000);
    EXPECT_TRUE(license->testProxy());
}

// Three threads check tokens while the proxy is replaced 50 times, cycling through types 0, 1 and
// 2 with an empty host. Every call must still succeed, so replacing the client must not disturb an
// exchange already under way.
TEST_F(License, SetProxyWhileCallsRun)
{
    loginReply = R"({"code":0})";
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
        callers.emplace_back([&] {
            while (!stop)
                if (license->checkToken(QStringLiteral("t")) != 1)
                    ++wrong;
        });
    for (int i = 0; i < 50; ++i)
        license->setProxy(i % 3, QString(), 0, QString(), QString(), 5000, 2000);
    // The threads use this function's locals by reference, so they must be stopped and joined
    // before it returns; joining first also makes the count final.
    stop = true;
    for (auto& c : callers)
        c.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(License, CaptchaCarriesBytesAndKey)
{
    CaptchaEntity captcha;
    // -1 marks a record without an answer, so the 0 below must have been set by the call.
    EXPECT_EQ(captcha.getStatusCode(), -1);
    license->getCaptcha(captcha);
    EXPECT_EQ(captcha.getStatusCode(), 0);
    // Compared over all six bytes, including the zero byte, which shows that the image is not
    // handled as text.
    EXPECT_EQ(captcha.getImageByte(), QByteArray("\x89PNG\0\1", 6));
    EXPECT_EQ(captcha.getCaptchaKey(), QStringLiteral("sk-77"));
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.auth, "Basic " + QByteArray("k3y:s3cr3t").toBase64().toStdString());
}

TEST_F(License, CaptchaTransportErrorIsReported)
{
    testSettings().setValue(QStringLiteral("Account/BaseUrl"),
                            QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
    CaptchaEntity captcha;
    license->getCaptcha(captcha);
    // A transport failure must give a positive code together with a text, and leave the image
    // empty.
    EXPECT_GT(captcha.getStatusCode(), 0);
    EXPECT_FALSE(captcha.getErrorMsg().isEmpty());
    EXPECT_TRUE(captcha.getImageByte().isEmpty());
}

// A 200 is accepted whatever its body lacks, here "{}", unlike in checkToken. With 406 the code in
// the body picks the text, 604 for example, and an unreadable body gives 10000. Status 500 gives
// code 4, the same as a timeout.
TEST_F(License, SignupOutcomes)
{
    const struct
    {
        const char* name;
        int status;
        const char* reply;
        KVXLicense::StatusCode result;
        int code;
        const char* text;
    } cases[] = {
        {"accepted", 200, "{}", KVXLicense::Success, 0, ""},
        {"refused with reason", 406, R"({"code":604})", KVXLicense::Refused, 604,
         "This email is already registered"},
        {"refused, unreadable", 406, "<html>", KVXLicense::Refused, 10000, "Unknown error"},
        {"server error", 500, "{}", KVXLicense::Refused, 4,
         "Network connection timed out. Please check your network"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        loginReply = c.reply;
        // A new record per row, so that the status and text of the previous row cannot leak into
        // the checks.
        UserRegist user;
        user.setIdentity(QStringLiteral("ann@x.io"));
        user.setPassword(QStringLiteral("pw"));
        user.setCaptchaKey(QStringLiteral("sk-77"));
        EXPECT_EQ(license->signup(user), c.result);
        EXPECT_EQ(user.getStatusCode(), c.code);
        EXPECT_EQ(user.getErrorMsg(), QString::fromUtf8(c.text));
    }
    std::lock_guard<std::mutex> lock(seen.mutex);
    // The captcha key is expected in the request header, since convertToJson() leaves it out of
    // the body.
    EXPECT_EQ(seen.signupKey, "sk-77");
    EXPECT_EQ(seen.type, "application/json");
    const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(seen.body)).object();
    EXPECT_EQ(sent.value(QStringLiteral("identity")).toString(), QStringLiteral("ann@x.io"));
}

TEST_F(License, SignupAnsweredTooLateTimesOut)
{
    // The handler now waits for released, which only TearDown() sets, so the call has to end by
    // its own timeout.
    slowSignup = true;
    UserRegist user;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(license->signup(user), KVXLicense::Refused);
    // Not before its 15 s; the upper bound is a hang check, generous for a loaded machine, far below the
    // 90 s the answer takes.
    EXPECT_GE(clock.elapsed(), 14500);
    EXPECT_LT(clock.elapsed(), 45000);
    EXPECT_EQ(user.getStatusCode(), 4);
    EXPECT_EQ(user.getErrorMsg(), QStringLiteral("Network connection timed out. Please check your network"));
}

// Several codes can share a text: -5 gives the one that a sign-up timeout shows for code 4. A code
// that is not in the table, such as 12345, gets "Unknown error".
TEST_F(License, ErrorTexts)
{
    EXPECT_EQ(license->errorString(-5),
              QStringLiteral("Network connection timed out. Please check your network"));
    EXPECT_EQ(license->errorString(11101), QStringLiteral("Account or password error"));
    EXPECT_EQ(license->errorString(0), QStringLiteral("Success"));
    EXPECT_EQ(license->errorString(11106),
              QStringLiteral("The number of messages sent by this phone number within "
                             "the last 1 minute has exceeded the maximum number"));
    EXPECT_EQ(license->errorString(12345), QStringLiteral("Unknown error"));
}

TEST_F(License, DefaultSignupRecord)
{
    const QJsonObject json = UserRegist().convertToJson();
    EXPECT_EQ(json.size(), 8);
    EXPECT_EQ(json.value(QStringLiteral("locale")).toString(), QStringLiteral("en"));
    EXPECT_EQ(json.value(QStringLiteral("enterprise")), QJsonValue(false));
    EXPECT_EQ(json.value(QStringLiteral("agreeGDPRboolean")), QJsonValue(false));
    // An absent key would read as undefined and differ from an empty string, so this also proves
    // that "name" is sent.
    EXPECT_EQ(json.value(QStringLiteral("name")), QJsonValue(QString()));
    // This holds because the record is created after SetUp() has stored the server's address.
    EXPECT_EQ(json.value(QStringLiteral("returnTo")).toString(), server.url(QStringLiteral("/info")));
    UserRegist copy = UserRegist();
    copy.setStatusCode(3);
    UserRegist other(copy);
    // Copying a sign-up record must carry the base class's status along with its own fields.
    EXPECT_EQ(other.getStatusCode(), 3);
}

// Places a recognisable marker in each spot that could leak: the password, the returned token, the
// application key and secret, and an extra "note" field that would show up only if a reply body
// were logged.
TEST_F(License, LogHoldsNoSecretsNorBodies)
{
    loginReply =
        R"({"code":0,"data":{"oAuth2AccessToken":{"access_token":"AT-SECRET-9"},"userInfo":{"id":1}},)"
        R"("note":"BODY-MARK"})";
    QString token, userId;
    int left = 0;
    // The login has to succeed, otherwise the token might never have been read from the reply and
    // its absence from the log would prove nothing.
    ASSERT_EQ(
        license->getAccountToken(QStringLiteral("ann"), QStringLiteral("PW-SECRET-7"), token, left, userId),
        KVXLicense::Success);
    license->updatePrivacyStatus(QStringLiteral("ann"));
    // The token travels in the query here, so logging the complete request address would expose
    // it.
    license->checkToken(QStringLiteral("AT-SECRET-9"));
    const QString log = logText();
    // Stops the test if the log is empty or missing, because the searches for secrets below would
    // then pass without checking anything.
    ASSERT_TRUE(log.contains(QStringLiteral("[getAccountToken] status:200 code:0")));
    EXPECT_TRUE(log.contains(QStringLiteral("[updatePrivacyStatus] ")));
    EXPECT_TRUE(log.contains(QStringLiteral("KVXLicenseImpl::getAccountToken")) ||
                log.contains(QStringLiteral("getAccountToken]")));
    for (const char* secret : {"AT-SECRET-9", "PW-SECRET-7", "BODY-MARK", "s3cr3t", "k3y:"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(QFileInfo(KVXServiceLog::fileOf("KVXLicensekLog"))
                    .fileName()
                    .startsWith(QStringLiteral("KVXLicensekLog_")));
    EXPECT_TRUE(
        KVXServiceLog::fileOf("KVXLicensekLog").contains(QStringLiteral("/Metrivo/KVX SC/Server/log/")));
}

// Covers two routes to the network: checkToken through the HTTP client and the captcha through
// Qt's network access. Each must reject a server whose certificate comes from an unknown CA and
// accept it once that CA is configured.
TEST_F(License, ServersAreVerified)
{
    QTemporaryDir dir;
    const TestPki pki = makeTestPki(dir.path());
    LoopbackServer tls(std::make_unique<httplib::SSLServer>(QFile::encodeName(pki.certFile).constData(),
                                                            QFile::encodeName(pki.keyFile).constData()));
    tls.server().Post("/v3/api/oauth2/check_token", [](const httplib::Request&, httplib::Response& res) {
        // This reply would give 1 if it were accepted, so the 11 expected below shows that the
        // connection was refused.
        res.set_content(R"({"code":0})", "application/json");
    });
    tls.server().Get("/v3/api/captcha", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("img", "image/png");
    });
    tls.start();
    testSettings().setValue(QStringLiteral("Account/BaseUrl"), tls.url(QString()));
    testSettings().remove(QStringLiteral("Network/CaFile"));
    // The instance is recreated after each change of the CA setting, so that the new one starts
    // from the current value.
    KVXLicense::delInstance();
    EXPECT_EQ(KVXLicense::getInstance()->checkToken(QStringLiteral("t")), 11);
    CaptchaEntity refused;
    KVXLicense::getInstance()->getCaptcha(refused);
    EXPECT_NE(refused.getStatusCode(), 0);

    // The deployment's own CA makes the same server trusted.
    testSettings().setValue(QStringLiteral("Network/CaFile"), pki.caFile);
    KVXLicense::delInstance();
    EXPECT_EQ(KVXLicense::getInstance()->checkToken(QStringLiteral("t")), 1);
    CaptchaEntity accepted;
    KVXLicense::getInstance()->getCaptcha(accepted);
    EXPECT_EQ(accepted.getStatusCode(), 0);
    EXPECT_EQ(accepted.getImageByte(), QByteArray("img"));
    // Settings outlive the test, so the CA entry is removed to keep later tests from trusting it.
    testSettings().remove(QStringLiteral("Network/CaFile"));
}

} // namespace
