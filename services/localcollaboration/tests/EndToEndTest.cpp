// The login page through the real back end loaded by name, and secrets kept out of logs and files.
#include "KVXCWLogin.h"
#include "KVXCollaborator.h"
#include "KVXLineEdit.h"
#include "KVXLocalCWLoginImpl.h"
#include "KVXLocalServerInfo.h"
#include "KVXLoginFrame.h"
#include "KVXNetwork.h"
#include "KVXServiceLog.h"
#include "KVXUser.h"
#include "LocalTestEnv.h"
#include "RestFake.h"
#include "TestServers.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

TEST(LocalEndToEnd, LoginPageLogsInThroughTheBackEnd)
{
    RestFake rest;
    rest.answer("/api/client-authenticate", 200, R"({"code":0,"id":"u-5"})");
    LocalTestEnv::setServerUrl(rest.base());
    LocalTestEnv::writeConfig(QByteArray());
    LocalTestEnv::freshLoginManager();

    KVXLoginFrame page;
    QSignalSpy done(&page, &KVXLoginFrame::loginFinishSig);
    page.userEdit()->setText("Carol@Example.com");
    page.passwordEdit()->setText("pw-carol");
    page.loginSlot();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 30000));
    EXPECT_EQ(done.at(0).at(0).toInt(), KVX_ERROR_SUCCESS);
    ASSERT_EQ(rest.requestsTo("/api/client-authenticate").size(), 1u);
    KVXUser* user = KVXCollaborator::getInstance()->loginManager()->currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->name(), "carol@example.com");
}

// What the login page says when the login fails, in English as the program shows it: a login the server
// answered and refused says so (and why, where the server's code is one the program knows), one it answered
// with an HTTP error names the status, one it took and never answered says it did not answer in time; only a
// login that reached no server, refused or with its connect run out of time, asks for a connection.
TEST(LocalEndToEnd, LoginPageSaysWhetherTheServerRefusedOrWasNotReached)
{
    QTranslator english;
    ASSERT_TRUE(english.load(COLLABORATION_QM));
    QCoreApplication::installTranslator(&english);
    QString unreached;
    {
        RestFake gone;
        unreached = gone.base();
    }
    // Takes connections and never reads or answers them.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FullListener dropping;
    ASSERT_TRUE(dropping.full());
    RestFake rest;
    enum Server
    {
        Answers,
        Silent,
        Dropping,
        Nobody
    };
    const struct
    {
        Server server;
        const char* says;
        const char* answer = nullptr;
        int status = 200;
    } cases[] = {
        {Answers, "The account name or password is wrong. Please enter them again.", R"({"code":31007})"},
        {Answers, "The server refused the login.", R"({"code":31042})"},
        {Answers, "The server answered with an error (HTTP 501). Please try again later.",
         R"({"error":"not implemented"})", 501},
        {Silent, "The server did not answer in time. Please try again later."},
        {Dropping, "Please connect to the Internet and try again."},
        {Nobody, "Please connect to the Internet and try again."},
    };
    const QString bases[] = {rest.base(), QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()),
                             dropping.url(QString()), unreached};
    LocalTestEnv::writeConfig(QByteArray());
    // The time-outs every login applies, cut to a second.
    KVXLocalServerInfo::getInstance()->proxy.requestTimeout = 1000;
    KVXLocalServerInfo::getInstance()->proxy.connectTimeout = 1000;
    for (const auto& c : cases) {
        if (c.answer)
            rest.answer("/api/client-authenticate", c.status, c.answer);
        LocalTestEnv::setServerUrl(bases[c.server]);
        LocalTestEnv::freshLoginManager();
        KVXLoginFrame page;
        page.userEdit()->setText("dave@example.com");
        page.passwordEdit()->setText("wrong-pw");
        page.loginSlot();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isWaiting(); }, 60000)) << c.says;
        EXPECT_EQ(page.errorText()->text(), QString::fromUtf8(c.says));
        EXPECT_FALSE(page.errorText()->isHidden()) << c.says;
    }
    EXPECT_EQ(rest.requestsTo("/api/client-authenticate").size(), 3u);
    QCoreApplication::removeTranslator(&english);
    LocalTestEnv::writeConfig(QByteArray());
    KVXNetwork::getInstance()->setProxy(KVXNetworkProxy());
}

TEST(LocalEndToEnd, SentinelSecretsStayOutOfLogsAndFiles)
{
    const QString password = QStringLiteral("Sentinel#Pw-4c1e");
    const QString token = QStringLiteral("SentinelToken-77a0");
    RestFake rest;
    rest.answer("/api/client-authenticate", 200, R"({"code":0})");
    rest.answer("/api/check-authenticate", 200, R"({"id":"u-1"})");
    rest.answer("/v3/api/oauth2/login", 200, R"({"code":11101})");
    rest.answer("/varnelzuvoauth-v1/oauth/token", 200, "{\"access_token\":\"" + token.toStdString() + "\"}");
    rest.answer("/varnelzuvoauth-v1/api/user-admin-account", 200, R"({"Name":"A","companyAccount":"B"})");
    LocalTestEnv::setServerUrl(rest.base());
    LocalTestEnv::writeConfig("[Cloud]\nhost=" + rest.base().toUtf8() + "\n");
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava")).setValue("Account/BaseUrl", rest.base());
    auto* login = static_cast<KVXLocalCWLoginImpl*>(LocalTestEnv::freshLoginManager());
    ASSERT_NE(login, nullptr);

    login->setProxy({}, {}, 0, QString(), 0, "proxy-user", password);
    EXPECT_EQ(login->login("alice", password, KVXCWLogin::LoginPassword), KVX_ERROR_SUCCESS);
    EXPECT_EQ(login->login("alice", password, KVXCWLogin::LoginToken), KVX_ERROR_SUCCESS);
    EXPECT_EQ(login->loginAccount("alice", password, {}, {}, {}), KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD);
    EXPECT_EQ(login->loginByType("alice", password, KVXCWLogin::LoginPassword),
              KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD);
    EXPECT_EQ(login->oauthLogin("alice", password, {}, {}, {}), KVX_ERROR_SUCCESS);
    // The requests really carried the secrets, so their absence below means something.
    EXPECT_NE(rest.requestsTo("/api/client-authenticate")[0].body.find(password.toStdString()),
              std::string::npos);

    const QString networkLog = KVXServiceLog::fileOf("KVXNetworkLog");
    ASSERT_FALSE(networkLog.isEmpty());
    QFile log(networkLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("client-authenticate"));
    EXPECT_FALSE(logged.contains(password.toUtf8()));
    EXPECT_FALSE(logged.contains(QUrl::toPercentEncoding(password)));
    EXPECT_FALSE(logged.contains(token.toUtf8()));
    EXPECT_TRUE(LocalTestEnv::filesContaining(password.toUtf8()).isEmpty())
        << qPrintable(LocalTestEnv::filesContaining(password.toUtf8()).join(", "));
    EXPECT_TRUE(LocalTestEnv::filesContaining(QUrl::toPercentEncoding(password)).isEmpty());
    for (const QString& file : LocalTestEnv::filesContaining(token.toUtf8()))
        EXPECT_FALSE(file.endsWith(".log")) << qPrintable(file);
}
