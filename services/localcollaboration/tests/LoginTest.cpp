// The local-server login manager against loopback fakes of the family REST server, the account service, the
// local server's OAuth end points and an HTTP proxy.
#include "KVXLocalCWLoginImpl.h"
#include "KVXLocalServerInfo.h"
#include "KVXNetwork.h"
#include "KVXRole.h"
#include "KVXUser.h"
#include "KVXUtilityApp.h"
#include "LocalTestEnv.h"
#include "RestFake.h"
#include "hxUser.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

#include <mutex>

namespace {

const std::string kLoginPath = "/api/client-authenticate";
const std::string kCheckTokenPath = "/api/check-authenticate";
const std::string kAccountLoginPath = "/v3/api/oauth2/login";
const std::string kTokenPath = "/varnelzuvoauth-v1/oauth/token";
const std::string kAdminPath = "/varnelzuvoauth-v1/api/user-admin-account";

// The cast gives null unless the running application is a KVXUtilityApp, and the result is used
// unchecked: this works only under the application that main creates.
hxUser* appUser()
{
    return qobject_cast<KVXUtilityApp*>(QCoreApplication::instance())->getUser();
}

// Form fields as the server decodes them, one by one.
QMap<QString, QString> formFields(const std::string& body)
{
    QMap<QString, QString> fields;
    // The split comes before the decoding: an escaped "&" inside a value is still "%26" here and
    // cannot cut the field in two.
    for (const QByteArray& pair : QByteArray::fromStdString(body).split('&')) {
        const int eq = pair.indexOf('=');
        // A repeated key overwrites the earlier one, so the size of the map counts distinct names.
        fields.insert(QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return fields;
}

// One RestFake plays every server the manager is pointed at: the REST server, the "host" of
// Config.ini and the account service. A test therefore only scripts paths, and can tell from the
// path which service was asked.
class LocalLogin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All three addresses are in place before the manager is made, so it cannot start with
        // those of an earlier test, whenever it reads them.
        LocalTestEnv::setServerUrl(rest.base());
        LocalTestEnv::writeConfig("[Cloud]\nhost=" + rest.base().toUtf8() + "\n");
        QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
        settings.setValue(QStringLiteral("Account/BaseUrl"), rest.base());
        settings.sync();
        // An unchecked cast: it relies on the local back end handing out this very class, which
        // LocalBackend checks by class name. A null pointer stays null through the cast, so the
        // assertion below still catches a failed load.
        login = static_cast<KVXLocalCWLoginImpl*>(LocalTestEnv::freshLoginManager());
        ASSERT_NE(login, nullptr);
    }
    void TearDown() override
    {
        // The network client is shared by the whole process; a proxy or an Authorization header
        // left by one test would otherwise go along with the requests of the next.
        KVXNetwork::getInstance()->setProxy(KVXNetworkProxy());
        KVXNetwork::getInstance()->setDefaultHeaders({}, QString());
    }

    RestFake rest;
    // Not owned: it belongs to the front and is gone after the next freshLoginManager().
    KVXLocalCWLoginImpl* login = nullptr;
};

} // namespace

// Runs one password login per row against a scripted reply. Only a numeric code counts: a missing
// code, "0" as a string, null or true gives 0 and makes no user, while the number 0 in
// PasswordLoginMakesTheUser does make one.
TEST_F(LocalLogin, PasswordReplyTable)
{
    const struct
    {
        int status;
        const char* body;
        int result;
    } cases[] = {
        {200, R"({"code":11100})", 234},
        {200, R"({"code":11101})", 236},
        {200, R"({"code":11103})", 207},
        // The server answered and refused: why, where the code is one of the local server's, else that it
        // refused; never the text of a login that reached nobody.
        {200, R"({"code":31007})", 236},
        {200, R"({"code":31000})", 237},
        {200, R"({"code":5})", 240},
        {200, R"({"code":-3})", 240},
        {200, "{}", 0},
        {200, R"({"code":"0"})", 0},
        {200, R"({"code":null})", 0},
        {200, R"({"code":true})", 0},
        {200, "not json", 0},
        {200, "", 0},
        // An HTTP error status: the server was reached and failed; the page names the status.
        {401, R"({"code":0})", KVX_ERROR_SERVER_ERROR},
        {500, R"({"code":0})", KVX_ERROR_SERVER_ERROR},
        {501, "", KVX_ERROR_SERVER_ERROR},
    };
    for (const auto& c : cases) {
        rest.answer(kLoginPath, c.status, c.body);
        EXPECT_EQ(login->login("alice@example.com", "pw", KVXCWLogin::LoginPassword), c.result) << c.body;
        EXPECT_EQ(login->currentUser(), nullptr) << c.body;
        // The HTTP status outranks the body: 401 with {"code":0} is a server error and not a
        // login, and the status itself stays readable for the message.
        if (c.result == KVX_ERROR_SERVER_ERROR)
            EXPECT_EQ(login->serverErrorStatus(), c.status);
    }
    // One request per row, so a failed login is not quietly sent again.
    EXPECT_EQ(int(rest.requestsTo(kLoginPath).size()), int(std::size(cases)));
}

TEST_F(LocalLogin, PasswordLoginMakesTheUser)
{
    rest.answer(kLoginPath, 200, R"({"code":0,"id":"u-17","idToken":"tok-1","agreeGDPR":true})");
    EXPECT_EQ(login->login("Alice", "pw", KVXCWLogin::LoginPassword), KVX_ERROR_SUCCESS);
    const auto sent = rest.requestsTo(kLoginPath);
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(sent[0].body)).object();
    EXPECT_EQ(request.value("rememberMe"), QJsonValue(true)) << sent[0].body;
    // The name goes out as typed. Only the KVXUser made below has it in lower case ("alice"),
    // while the application's user keeps "Alice".
    EXPECT_EQ(request.value("username"), QJsonValue("Alice"));
    EXPECT_EQ(request.value("password"), QJsonValue("pw"));

    KVXUser* user = login->currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->name(), "alice");
    // The reply holds no e-mail address; the lower-cased login name serves as one.
    EXPECT_EQ(user->email(), "alice");
    ASSERT_NE(user->role(), nullptr);
    EXPECT_EQ(user->role()->name(), "Users");
    // The whole map is compared, so a permission added to the role fails the test just as a
    // missing or changed one does.
    const QMap<KVXRole::RolePermissionType, int> expected{{KVXRole::ExportProject, 1},
                                                          {KVXRole::ExportUnitRate, 1},
                                                          {KVXRole::UploadReportSetting, 1},
                                                          {KVXRole::AllProjectReadWrite, 0},
                                                          {KVXRole::ReadWriteRateLibrary, 2}};
    EXPECT_EQ(user->role()->permissions(), expected);
    EXPECT_EQ(appUser()->userName(), "Alice");
    // The id and the GDPR flag come from the reply, unlike the names, which come from the login
    // call.
    EXPECT_EQ(appUser()->userId(), "u-17");
    EXPECT_TRUE(appUser()->agreeGDPR());

    // A second login replaces (and frees) the first pair.
    EXPECT_EQ(login->login("Bob", "pw", KVXCWLogin::LoginPassword), KVX_ERROR_SUCCESS);
    // The fake still gives the reply scripted for Alice, so "bob" can only come from the login
    // call. The pointer in user is stale from here on.
    ASSERT_NE(login->currentUser(), nullptr);
    EXPECT_EQ(login->currentUser()->name(), "bob");
}

TEST_F(LocalLogin, TokenAndUncheckedLogins)
{
    // A 200 status alone does not accept a token: without an "id" in the reply the login fails and
    // no user is made.
    rest.answer(kCheckTokenPath, 200, "{}");
    EXPECT_EQ(login->login("alice", "token-1", KVXCWLogin::LoginToken), KVX_ERROR_FAILED);
    EXPECT_EQ(login->currentUser(), nullptr);
    rest.answer(kCheckTokenPath, 200, R"({"id":"u-1"})");
    EXPECT_EQ(login->login("alice", "token-1", KVXCWLogin::LoginToken), KVX_ERROR_SUCCESS);
    ASSERT_NE(login->currentUser(), nullptr);

    // No server check: refused, nothing sent, the user unchanged.
    KVXUser* before = login->currentUser();
    // Counts the requests to all paths, so a call to any of the services would show, not just one
    // to the login path.
    const size_t sent = rest.requests().size();
    EXPECT_EQ(login->login("mallory", "", KVXCWLogin::LoginUnchecked), KVX_ERROR_FAILED);
    // A number cast to the type is refused like LoginUnchecked; it does not fall through to one of
    // the checked kinds.
    EXPECT_EQ(login->login("mallory", "", KVXCWLogin::LoginType(9)), KVX_ERROR_FAILED);
    EXPECT_EQ(login->loginByType("mallory", "", KVXCWLogin::LoginUnchecked), KVX_ERROR_FAILED);
    // Compares pointers: a refused login must keep the same user object, not make an equal one.
    EXPECT_EQ(login->currentUser(), before);
    EXPECT_EQ(rest.requests().size(), sent);
    // An empty name is refused before anything is sent, even for a kind of login the server does
    // check.
    EXPECT_EQ(login->login(QString(), "pw", KVXCWLogin::LoginPassword), KVX_ERROR_FAILED);
    EXPECT_EQ(rest.requests().size(), sent);
}

TEST_F(LocalLogin, EarlierAuthorizationIsClearedAndProxyIsUsed)
{
    // The header is tied to the very server the login goes to, so it would be sent along if the
    // login did not clear it first.
    KVXNetwork::getInstance()->setDefaultHeaders({{"Authorization", "Bearer old-token"}}, rest.base());
    rest.answer(kLoginPath, 200, R"({"code":0})");
    EXPECT_EQ(login->login("alice", "pw", KVXCWLogin::LoginPassword), KVX_ERROR_SUCCESS);
    ASSERT_EQ(rest.requestsTo(kLoginPath).size(), 1u);
    EXPECT_FALSE(rest.requestsTo(kLoginPath)[0].hasHeader("Authorization"));

    // The proxy answers for a server name that does not resolve: the request went through it.
    std::mutex mutex;
    std::string firstLine;
    // The handler writes firstLine and the test body reads it, so both take the mutex. The
    // handler's inner block gives it back before the reply is sent.
    RawServer proxy([&](RawConnection& connection) {
        const QByteArray request = connection.readRequest();
        {
            std::lock_guard<std::mutex> lock(mutex);
            firstLine = request.left(request.indexOf('\r')).toStdString();
        }
        // Content-Length is the exact size of {"code":0}, 10 bytes; change both together, or the
        // client cuts the body short or waits for more.
        connection.send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10\r\n"
                        "Connection: close\r\n\r\n{\"code\":0}");
    });
    LocalTestEnv::setServerUrl("http://rest.contrava.invalid");
    login->setProxy(QVariant(), QVariant(), 1, "127.0.0.1", proxy.port(), QString(), QString());
    // A reference into the current record, valid only until writeConfig() or releaseInstance()
    // drops it.
    const KVXNetworkProxy& stored = KVXLocalServerInfo::getInstance()->proxy;
    EXPECT_EQ(stored.port, proxy.port());
    // setProxy() leaves the time-out at its default; SetUp dropped the old record, so no value
    // from another test can show here.
    EXPECT_EQ(stored.requestTimeout, 60000);
    EXPECT_EQ(login->login("alice", "pw", KVXCWLogin::LoginPassword), KVX_ERROR_SUCCESS);
    // Declared after the proxy and so released before the proxy is destroyed: a handler still
    // running then cannot be stuck on the mutex.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(firstLine.find("rest.contrava.invalid/api/client-authenticate"), std::string::npos)
        << firstLine;
}

TEST_F(LocalLogin, OAuthBodyIsDecodedFieldByField)
{
    // Holds the characters that would break a form body if sent raw: a space, "&", "=" and "%",
    // besides the "|" that also joins name and password.
    const QString password = QStringLiteral("p w&x=y|!z%");
    // The user name field is name, two bars and password: "alice||a b" becomes alice%7C%7Ca%20b.
    // The space must be %20, since formFields would leave a "+" as it is.
    EXPECT_EQ(KVXLocalCWLoginImpl::oauthBody("alice", "a b"),
              QByteArray("grant_type=password&username=alice%7C%7Ca%20b&password=a%20b"));
    rest.answer(kTokenPath, 200, R"({"access_token":"tok-XYZ"})");
    rest.answer(kAdminPath, 200, R"({"Name":"Alice","companyAccount":"ACME"})");
    EXPECT_EQ(login->oauthLogin("alice", password, QVariant(), QVariant(), QVariant()), KVX_ERROR_SUCCESS);
    EXPECT_EQ(login->companyAccount(), "ACME");
    // The OAuth login yields the company account only; it makes no user.
    EXPECT_EQ(login->currentUser(), nullptr);

    const auto token = rest.requestsTo(kTokenPath);
    ASSERT_EQ(token.size(), 1u);
    EXPECT_EQ(token[0].method, "POST");
    EXPECT_EQ(token[0].header("Authorization"),
              "Basic " + KVXLocalCWLoginImpl::defaultOAuthClient().toStdString());
    EXPECT_EQ(token[0].header("Content-Type"), "application/x-www-form-urlencoded");
    const QMap<QString, QString> fields = formFields(token[0].body);
    // An unescaped "&x=y" in the password would show up as a fourth field here.
    EXPECT_EQ(fields.size(), 3);
    EXPECT_EQ(fields.value("grant_type"), "password");
    EXPECT_EQ(fields.value("username"), "alice||" + password);
    EXPECT_EQ(fields.value("password"), password);

    // The bearer token goes to the local server only.
    const auto admin = rest.requestsTo(kAdminPath);
    ASSERT_EQ(admin.size(), 1u);
    EXPECT_EQ(admin[0].header("Authorization"), "Bearer tok-XYZ");
    // A second fake has an address of its own, so to the network client it is a different server.
    RestFake other;
    other.answer("/elsewhere", 200, "{}");
    QJsonObject reply;
    KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::POST, other.base() + "/elsewhere", QJsonObject(),
                                    reply);
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_FALSE(other.requests()[0].hasHeader("Authorization"));
}

TEST_F(LocalLogin, OAuthFailures)
{
    // The stored client takes the place of the default one and is sent just as it stands after
    // "Basic ".
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
        .setValue(KVXLocalCWLoginImpl::oauthClientSetting(), "b3RoZXI6");
    rest.answer(kTokenPath, 401, "{}");
    // 401 has a result of its own; the other failures below share KVX_ERROR_FAILED.
    EXPECT_EQ(login->oauthLogin("alice", "pw", {}, {}, {}), KVX_ERROR_NOT_IN_CLOUD);
    EXPECT_EQ(rest.requestsTo(kTokenPath)[0].header("Authorization"), "Basic b3RoZXI6");
    // The 500 row carries a usable token and must fail all the same; the other two answer 200 but
    // hold no token.
    for (const auto& answer : {std::make_pair(500, R"({"access_token":"t"})"), std::make_pair(200, "junk"),
                               std::make_pair(200, "{}")}) {
        rest.answer(kTokenPath, answer.first, answer.second);
        EXPECT_EQ(login->oauthLogin("alice", "pw", {}, {}, {}), KVX_ERROR_FAILED) << answer.second;
    }
    // None of the four failed token requests above may lead on to the account request.
    EXPECT_TRUE(rest.requestsTo(kAdminPath).empty());
    rest.answer(kTokenPath, 200, R"({"access_token":"t"})");
    // A reply without companyAccount fails the whole login, although the token was granted, and
    // leaves the company account empty.
    rest.answer(kAdminPath, 200, R"({"Name":"Alice"})");
    EXPECT_EQ(login->oauthLogin("alice", "pw", {}, {}, {}), KVX_ERROR_FAILED);
    EXPECT_TRUE(login->companyAccount().isEmpty());
    // The reverse case: the body is complete, but the status is an error.
    rest.answer(kAdminPath, 500, R"({"Name":"Alice","companyAccount":"A"})");
    EXPECT_EQ(login->oauthLogin("alice", "pw", {}, {}, {}), KVX_ERROR_FAILED);
}

// Several server codes share one result (31001 and 41002 both give 234), and an unknown one such
// as 30000 gives 0. The 240 that PasswordReplyTable expects for unknown codes is therefore not
// from this table but added by the login.
TEST_F(LocalLogin, ToErrorCodeTable)
{
    const std::pair<int, int> cases[] = {{31000, 237}, {31001, 234}, {41002, 234}, {31002, 205}, {31031, 205},
                                         {31006, 207}, {31007, 236}, {31008, 204}, {31009, 212}, {31026, 206},
                                         {41001, 206}, {30000, 0},   {0, 0},       {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(login->toErrorCode(c.first), c.second) << c.first;
}

TEST_F(LocalLogin, AccountServiceLogins)
{
    // The second number is the count of tries left, -1 when the reply names none. A wrong password
    // gives 236 without a count and 235 with one: {"leftCount":2} gives 235 and 2.
    const struct
    {
        const char* body;
        int result;
        int left;
        bool user;
    } cases[] = {
        {R"({"code":11101,"data":null})", 236, -1, false},
        {R"({"code":11101,"data":{"leftCount":2}})", 235, 2, false},
        {R"({"code":11100})", 234, -1, false},
        {R"({"code":4711})", 240, -1, false},
        {"not json", 0, -1, false},
    };
    for (const auto& c : cases) {
        rest.answer(kAccountLoginPath, 200, c.body);
        EXPECT_EQ(login->loginAccount("Alice", "pw", {}, {}, {}), c.result) << c.body;
        // Each login sets the count anew: the row after the one with 2 expects -1 again.
        EXPECT_EQ(login->leftLoginCount(), c.left) << c.body;
        EXPECT_EQ(login->currentUser() != nullptr, c.user) << c.body;
        // Only the account path is scripted, so equal results show that loginByType with a
        // password asks the account service too, where login() asks the REST server.
        EXPECT_EQ(login->loginByType("Alice", "pw", KVXCWLogin::LoginPassword), c.result) << c.body;
        EXPECT_EQ(login->currentUser() != nullptr, c.user) << c.body;
    }
}
