// Account workers against a loopback REST server: what they send, how they read the answers, and what
// they log when there is no server, no address or a bad answer.
#include "FrameworkTestEnv.h"
#include "KVXNetwork.h"
#include "LogCapture.h"
#include "RestFake.h"
#include "ServiceTestFiles.h"
#include "VNLRegistry.h"
#include "hxHarloServerCheckTokenWorker.h"
#include "hxHarloServerCreateUserWorker.h"
#include "hxHarloServerLoginWorker.h"
#include "hxHarloServerRegistWorker.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using FrameworkTestEnv::app;

// Text that isn't a JSON object, such as an HTML page or an empty body, parses to an empty
// QJsonObject instead of failing, so two unreadable bodies compare equal here.
QJsonObject parse(const std::string& body)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

// The members are built before SetUp and destroyed after TearDown. The fake server therefore has
// its address when SetUp passes it on, and is still alive while TearDown clears the address and
// drops the network singleton. The next test then starts with a new KVXNetwork.
class AccountWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override { app()->setServerUrl(rest.base()); }
    void TearDown() override
    {
        app()->setServerUrl(QString());
        KVXNetwork::delInstance();
    }
    RestFake rest;
    LogCapture log;
};

// One answer of the server together with what the login worker must make of it.
struct LoginCase
{
    const char* name;
    int status;
    const char* body;
    const char* contentType;
    // What doWork must return. It is separate from replyHoldsAnswer: a login refused by its code
    // returns false and still hands the answer to the caller.
    bool result;
    const char* line; // expected error line; empty for none
    // True when the reply must equal the parsed body, false when the reply must stay the empty
    // object it was.
    bool replyHoldsAnswer;
};

// The rows fall into three groups. Code 0 is a success. Another code in a 200 answer is a refusal
// that names that code with its fraction cut off, so 11100.7 is logged as 11100 and not 11101.
// Everything else counts as a failed request and logs the HTTP status, even when that is 200, as
// for an empty object, an HTML page or an empty body.
const LoginCase kLoginCases[] = {
    {"code0", 200, R"({"code":0,"id":"u1","idToken":"t1"})", "application/json", true, "", true},
    {"code11100", 200, R"({"code":11100.7,"message":"locked"})", "application/json", false,
     "Login faild, error code is 11100", true},
    {"status401", 401, R"({"code":401})", "application/json", false,
     "hxHarloServerLoginWorker request failed, error code is 401", false},
    {"emptyObject", 200, "{}", "application/json", false,
     "hxHarloServerLoginWorker request failed, error code is 200", false},
    {"status500Html", 500, "<html>oops</html>", "text/html", false,
     "hxHarloServerLoginWorker request failed, error code is 500", false},
    {"htmlWith200", 200, "<html>portal</html>", "text/html", false,
     "hxHarloServerLoginWorker request failed, error code is 200", false},
    {"emptyBody", 200, "", "application/json", false,
     "hxHarloServerLoginWorker request failed, error code is 200", false},
};

// Test names and failure messages show the case by name.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture with the table, so each row runs as its own test with its own server and log.
class LoginTable : public AccountWorkerTest, public ::testing::WithParamInterface<LoginCase>
{
};

TEST_P(LoginTable, AnswersAndLines)
{
    const LoginCase& c = GetParam();
    rest.answer("/api/client-authenticate", c.status, c.body, c.contentType);
    const QJsonObject request{{"username", "ann@example.com"}, {"password", "pw"}, {"rememberMe", 1}};
    QJsonObject reply;
    hxHarloServerLoginWorker worker(request, reply);
    EXPECT_EQ(worker.doWork(), c.result);
    EXPECT_EQ(reply, c.replyHoldsAnswer ? parse(c.body) : QJsonObject());
    // An empty expected line ends at its first character, so this is false for it, and the log
    // must then hold no line at all.
    if (*c.line)
        EXPECT_TRUE(log.contains(c.line)) << log.text();
    else
        EXPECT_TRUE(log.lines().isEmpty()) << log.text();
    const auto sent = rest.requestsTo("/api/client-authenticate");
    // Asserted, not expected: the lines below index the first request, which must exist.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // Compared as parsed objects, so the order of keys and the spacing on the wire don't matter.
    EXPECT_EQ(parse(sent[0].body), request);
}

// The row's name becomes the end of the test's name, for example
// Answers/LoginTable.AnswersAndLines/code0. Names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, LoginTable, ::testing::ValuesIn(kLoginCases),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

TEST_F(AccountWorkerTest, LoginRefusedConnection)
{
    // Replaces the address from SetUp with a port where nobody answers.
    app()->setServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
    // Filled beforehand to show that a failed request leaves the caller's object as it was, rather
    // than clearing it.
    QJsonObject reply{{"kept", true}};
    hxHarloServerLoginWorker worker({{"username", "ann"}}, reply);
    EXPECT_FALSE(worker.doWork());
    EXPECT_EQ(reply, QJsonObject({{"kept", true}}));
    ASSERT_EQ(log.lines().size(), 1) << log.text();
    // Only the text before the number is fixed, since no HTTP status exists when the connection is
    // refused.
    EXPECT_TRUE(log.lines()[0].startsWith("hxHarloServerLoginWorker request failed, error code is "));
}

TEST_F(AccountWorkerTest, TokenCheckWithoutTokenSendsNothing)
{
    QJsonObject reply;
    // An empty token ends the check before the network is used. It returns false like a refused
    // token, but without an error line.
    hxHarloServerCheckTokenWorker worker({{"userName", "ann"}, {"token", ""}}, reply);
    EXPECT_FALSE(worker.doWork());
    EXPECT_TRUE(rest.requests().empty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.text();
}

TEST_F(AccountWorkerTest, TokenCheckWithAndWithoutUser)
{
    rest.answer("/api/check-authenticate", 200, R"({"id":"u9"})");
    QJsonObject reply;
    // Without a user name the request has no query at all; the token travels in the header in both
    // cases.
    hxHarloServerCheckTokenWorker anonymous({{"token", "tok-1"}}, reply);
    EXPECT_TRUE(anonymous.doWork());
    EXPECT_EQ(reply.value("id").toString(), "u9");
    hxHarloServerCheckTokenWorker named({{"userName", "a+b@c"}, {"token", "tok-2"}}, reply);
    EXPECT_TRUE(named.doWork());

    const auto sent = rest.requestsTo("/api/check-authenticate");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/api/check-authenticate");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer tok-2");
    // Encoded on the wire, so the server reads the name exactly as it was.
    EXPECT_EQ(sent[1].target, "/api/check-authenticate?email=a%2Bb%40c");
    // A bare plus sign in a query is commonly read as a space, so it has to go out as %2B. The
    // count is asserted before the iterator from find is used.
    ASSERT_EQ(sent[1].params.count("email"), 1u);
    EXPECT_EQ(sent[1].params.find("email")->second, "a+b@c");
}

TEST_F(AccountWorkerTest, TokenCheckRefused)
{
    rest.answer("/api/check-authenticate", 401, R"({"error":"expired"})");
    QJsonObject reply;
    hxHarloServerCheckTokenWorker worker({{"userName", "ann"}, {"token", "old"}}, reply);
    EXPECT_FALSE(worker.doWork());
    // The error body is valid JSON, yet it must not reach the caller.
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(log.contains("hxHarloServerCheckTokenWorker request failed, error code is 401"))
        << log.text();
}

TEST_F(AccountWorkerTest, Registration)
{
    rest.answer("/api/cloud-auth/register", 200, R"({"code":0})");
    const QJsonObject request{{"identity", "new@example.com"}, {"password", "pw"}, {"agreeGDPR", true}};
    QJsonObject reply;
    hxHarloServerRegistWorker worker(request, reply);
    EXPECT_TRUE(worker.doWork());
    // The default of -1 tells a missing code from a real 0.
    EXPECT_EQ(reply.value("code").toInt(-1), 0);
    const auto sent = rest.requestsTo("/api/cloud-auth/register");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(parse(sent[0].body), request);

    // The same path now gives a different answer. A second reply object is used because the first
    // already holds the successful one.
    rest.answer("/api/cloud-auth/register", 500, "<html>down</html>", "text/html");
    QJsonObject second;
    hxHarloServerRegistWorker failing(request, second);
    EXPECT_FALSE(failing.doWork());
    EXPECT_TRUE(second.isEmpty());
    EXPECT_TRUE(log.contains("hxHarloServerRegistWorker request failed, error code is 500")) << log.text();
}

TEST_F(AccountWorkerTest, CreateUser)
{
    rest.answer("/api/table-converter-users/create-user", 200, R"({"ok":true})");
    // The ampersand and equals sign would split an unencoded query: p&w=1 would arrive as
    // password=p and w=1, making three parameters. The size check below, which allows two, catches
    // that.
    hxHarloServerCreateUserWorker worker("x+y@example.com", "p&w=1");
    EXPECT_TRUE(worker.doWork());
    const auto sent = rest.requestsTo("/api/table-converter-users/create-user");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].params.find("email")->second, "x+y@example.com");
    EXPECT_EQ(sent[0].params.find("password")->second, "p&w=1");
    EXPECT_EQ(sent[0].params.size(), 2u);

    rest.answer("/api/table-converter-users/create-user", 401, "{}");
    hxHarloServerCreateUserWorker refused("x@example.com", "pw");
    EXPECT_FALSE(refused.doWork());
    EXPECT_TRUE(log.contains("hxHarloServerCreateUserWorker request failed, error code is 401"))
        << log.text();
}

// Without a base address every REST worker stops at once: no request, and only the base class's line.
TEST_F(AccountWorkerTest, NoBaseAddressOnlyRunFailed)
{
    app()->setServerUrl(QString());
    // The stored setting is blanked along with the application's own address, so no address from
    // an earlier run is left there.
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), QString());
    QJsonObject reply;
    // Three of the workers share one reply, which must still be empty after all of them have run.
    std::unique_ptr<hxBaseWorker> workers[] = {
        std::make_unique<hxHarloServerLoginWorker>(QJsonObject{{"username", "ann"}}, reply),
        std::make_unique<hxHarloServerCheckTokenWorker>(QJsonObject{{"token", "t"}}, reply),
        std::make_unique<hxHarloServerRegistWorker>(QJsonObject{{"identity", "ann"}}, reply),
        std::make_unique<hxHarloServerCreateUserWorker>("ann", "pw")};
    for (auto& worker : workers) {
        // The unique_ptr owns the worker, so it must not also be deleted automatically.
        worker->setAutoDelete(false);
        const QString name = worker->workerName();
        // The log grows from worker to worker. Only the lines added after this point are compared,
        // and they must be exactly the two listed.
        const int before = log.lines().size();
        worker->run();
        EXPECT_EQ(log.lines().mid(before),
                  QStringList({QStringLiteral("[Worker]: %1 is runing...").arg(name),
                               QStringLiteral("[Worker]: %1 run failed.").arg(name)}));
    }
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(rest.requests().empty());
    // Removes the blank setting again, so later tests don't find it.
    ServiceTestFiles::removeSetting(KVXUtilityApp::serverUrlSetting());
}

} // namespace
