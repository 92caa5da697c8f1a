// The engine: its relays and settings, the cloud-message start, and the automatic login end to end against
// a loopback REST server and a collaboration back end in the program folder.
#include "FrameworkTestEnv.h"
#include "IKVXRhyServer.h"
#include "KVXAppInfo.h"
#include "KVXCollaborator.h"
#include "KVXCollector.h"
#include "KVXNetwork.h"
#include "KVXPULService.h"
#include "KVXRhyClient.h"
#include "KVXUiConfig.h"
#include "LogCapture.h"
#include "RestFake.h"
#include "ServiceTestFiles.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"
#include "hxAutoLoginWorker.h"
#include "hxBizEngine.h"
#include "hxUser.h"
#include "hxUserSettingManager.h"
#include "hxWorkerThreadPool.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using FrameworkTestEnv::app;

// Usage records as the collector sends them, from any thread.
class UsageRecorder : public IKVXRhyServer
{
public:
    static std::vector<QJsonObject> records()
    {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }
    static void clear()
    {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
    }
    void start(const QString&, const QString&) override {}
    void logAction(const QString&, const QString& record) override
    {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back(QJsonDocument::fromJson(record.toUtf8()).object());
    }
    void logActCount(const QString&, long) override {}
    void lastAnswer(QString* text, bool* hasText) override
    {
        text->clear();
        *hasText = false;
    }
    void activate() override {}

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<QJsonObject>& store()
    {
        static std::vector<QJsonObject> s;
        return s;
    }
};

// Receives sigLoginFinished as the main window does: on the GUI thread, ignoring the argument.
class LoginReceiver : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    bool onGuiThread = true;
public slots:
    void slotLoginFinished()
    {
        ++calls;
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

void drainPool()
{
    while (!hxWorkerThreadPool::getInstance()->waitForDone(20))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UsageRecorder::clear();
        KVXRhyClient::setServerFactory([] { return new UsageRecorder; });
        KVXCollector::getInstance()->startCollecting("Contrava", "2.1.0", "CONTRAVA",
                                                     KVXCollector::RhyCollectorType);
        QFile::remove(app()->logErrorFile());
        QFile::remove(ServiceTestFiles::storedConfig());
        QDir(app()->logNetworkFileDir()).removeRecursively();
        KVXUiConfig::delInstance();
    }
    void TearDown() override
    {
        drainPool();
        app()->setServerUrl(QString());
        KVXNetwork::delInstance();
        KVXCollector::getInstance()->endCollecting();
        KVXRhyClient::setServerFactory({});
        KVXCollector::delInstance();
        QFile::remove(app()->logErrorFile());
        QFile::remove(ServiceTestFiles::storedConfig());
        KVXUiConfig::delInstance();
    }
    hxBizEngine* engine() { return app()->getBizEngine(); }
    static std::vector<QJsonObject> usage(const QString& action)
    {
        std::vector<QJsonObject> matching;
        for (const QJsonObject& record : UsageRecorder::records())
            if (record.value("fnname").toString() == action)
                matching.push_back(record);
        return matching;
    }

    LogCapture log;
};

TEST_F(EngineTest, LastOpenPath)
{
    EXPECT_EQ(engine()->getLastOpenPath(), exePath() + "Sample");
    EXPECT_EQ(engine()->getLastOpenPath(), KVXAppInfo::getInstance()->appInfoData(AppPath) + "Sample");
    engine()->setLastOpenPath("/data/drawings");
    engine()->setLastOpenPath("");
    EXPECT_EQ(engine()->getLastOpenPath(), "/data/drawings");
    EXPECT_EQ(hxUserSettingManager::getInstance()->stringValue("LastOpenPath"), "/data/drawings");
}

TEST_F(EngineTest, PrivacyCheckNeedsExactlyTrue)
{
    EXPECT_FALSE(engine()->isNeedCheckGDPR());
    const struct
    {
        const char* attribute;
        bool expected;
    } cases[] = {{"", false}, {" checkGDPR=\"True\"", false}, {" checkGDPR=\"true\"", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(KVXUiConfig::getInstance()->saveText(
            QStringLiteral("<?xml version=\"1.0\"?><UiConfig version=\"1\"%1/>").arg(c.attribute)));
        KVXUiConfig::delInstance();
        EXPECT_EQ(engine()->isNeedCheckGDPR(), c.expected) << c.attribute;
    }
}

TEST_F(EngineTest, Relays)
{
    QSignalSpy opened(engine(), &hxBizEngine::sigOpenFile);
    QSignalSpy needLogin(engine(), &hxBizEngine::sigNeedLogin);
    engine()->slotOpenFile("/drawings/plan A.dxf");
    engine()->slotNeedLogin();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].toString(), "/drawings/plan A.dxf");
    EXPECT_EQ(needLogin.size(), 1);
    // Through the meta-object as well, as the command line's file arrives.
    EXPECT_TRUE(QMetaObject::invokeMethod(engine(), "slotOpenFile", Q_ARG(QString, "b.dwg")));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(EngineTest, RegistrationIsReportedAndLogged)
{
    QSignalSpy registered(engine(), &hxBizEngine::sigRegistFinished);
    engine()->slotRegistFinished("new@example.com", "secret-pw");
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered[0][0].toString(), "new@example.com");
    EXPECT_EQ(registered[0][1].toString(), "secret-pw");
    const auto records = usage("Register Successful!");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value("username").toString(), "new@example.com");
    EXPECT_EQ(records[0].value("query").toString(), R"({"Email":"new@example.com"})");
    EXPECT_TRUE(log.contains("User: new@example.com regist successful.")) << log.text();
    EXPECT_FALSE(QString::fromStdString(log.text()).contains("secret-pw"));
}

TEST_F(EngineTest, LoginBookkeepingNeedsALoginManager)
{
    QSignalSpy finished(engine(), &hxBizEngine::sigLoginFinished);
    if (KVXCollaborator::getInstance()->setCollaborationServer(KVXCollaborator::NetServer))
        engine()->slotLoginFinished(false);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(usage("Login Successful!").empty());
}

TEST_F(EngineTest, CloudMessagesArriveOnceHoweverOftenStarted)
{
    app()->serverMessages.clear();
    EXPECT_TRUE(app()->startPULService());
    EXPECT_TRUE(app()->startPULService());
    drainPool();
    std::thread([] { KVXPULService::getInstance()->forwardServerMsg("maintenance at 22:00"); }).join();
    EXPECT_TRUE(QTest::qWaitFor([] { return !app()->serverMessages.isEmpty(); }, 30000));
    // A fixed wait on purpose: the message must not arrive a second time.
    QTest::qWait(50);
    EXPECT_EQ(app()->serverMessages, QStringList({"maintenance at 22:00"}));
    EXPECT_TRUE(app()->serverMessagesOnGuiThread);
    EXPECT_EQ(log.lines().count("Start KVXPULService..."), 2);
    KVXPULService::getInstance()->stop();
}

// The automatic login around a REST server: a user, the error log of the previous run and network logs.
class AutoLoginTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        rest.answer("/api/check-authenticate", 200, R"({"id":"u-17","idToken":"tok-1","agreeGDPR":true})");
        rest.answer("/api/uploadLog", 200, "{}");
        rest.answer("/api/client-config/hasConfig", 200, R"({"newConfig":true})");
        rest.answer("/api/client-config/download-config", 200, ServiceTestFiles::configDocument("9.1"),
                    "application/xml");
        rest.answer("/probe", 200, "{}");
        other.answer("/probe", 200, "{}");
        app()->setServerUrl(rest.base());
        VNLRegistry::writeValue("Varnel/ZRD/2.0", "guid", "{device-1}");
        VNLRegistry::writeValue(VNLRegistry::groupOf(app()->appRegPath()), "InstallerID", "inst-9");
        FrameworkTestEnv::writeFile(app()->logErrorFile(), "[CONTRAVA-2.1.0 start]\nno end line\n");
        networkLogs = ServiceTestFiles::writeNetworkLogs(app()->logNetworkFileDir());
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        KVXPULService::getInstance()->stop();
        ServiceTestFiles::removeSetting("Varnel/ZRD/2.0/guid");
        ServiceTestFiles::removeSetting(VNLRegistry::groupOf(app()->appRegPath()) + "/InstallerID");
        // The back end's managers belong to the collaborator, which keeps them to the end of the process.
        KVXCollaborator::getInstance()->resetAll(false);
    }
    void setUser(const QString& name, const QString& token)
    {
        app()->getUser()->setUserName(name, true);
        if (!token.isEmpty())
            hxUserSettingManager::getInstance()->setValue(name + "/Token", token);
    }
    // The collaboration back end of the program folder; false when another kind was loaded before.
    static bool installBackEnd()
    {
        const QString target = exePath() + KVXCollaborator::libraryFileName(KVXCollaborator::LocalServer);
        if (!QFile::exists(target) && !QFile::copy(KVX_TOKEN_BACKEND, target))
            return false;
        KVXCollaborator::getInstance()->setCollaborationServer(KVXCollaborator::LocalServer);
        return KVXCollaborator::getInstance()->getCollaborationServer() == KVXCollaborator::LocalServer;
    }
    // Runs the automatic login as start-up does and waits for it and the workers it starts.
    void runAutoLogin()
    {
        QObject::connect(engine(), &hxBizEngine::sigLoginFinished, &receiver,
                         &LoginReceiver::slotLoginFinished, Qt::UniqueConnection);
        (new hxAutoLoginWorker)->runInThread();
        drainPool();
    }
    QStringList uploadedEntries() const
    {
        const auto uploads = rest.requestsTo("/api/uploadLog");
        if (uploads.size() != 1 || !uploads[0].files.count("dataPart"))
            return {};
        return ServiceTestFiles::unzip(uploads[0].files.find("dataPart")->second.content).keys();
    }
    // The updates that arrived, as the next start will read them.
    QString storedVersion()
    {
        KVXUiConfig::delInstance();
        return KVXUiConfig::getInstance()->version();
    }

    RestFake rest;
    RestFake other;
    LoginReceiver receiver;
    QStringList networkLogs;
};

TEST_F(AutoLoginTest, MainRoad)
{
    ASSERT_TRUE(installBackEnd());
    setUser("ann+qa@localhost", "tok-1");
    app()->pulSupported = true;
    runAutoLogin();
    app()->pulSupported = false;

    // The login: by token, answered on the GUI thread.
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(receiver.onGuiThread);
    const auto checks = rest.requestsTo("/api/check-authenticate");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(checks[0].target, "/api/check-authenticate?email=ann%2Bqa%40localhost");
    EXPECT_EQ(app()->getUser()->userId(), "u-17");
    // The cloud-message service starts again under the logged-in user.
    EXPECT_TRUE(log.contains("Start KVXPULService...")) << log.text();
    EXPECT_TRUE(log.contains("[Worker]: KVXPULWorker run successful.")) << log.text();

    // Every later request to the family server carries the login; other hosts get none of it.
    QJsonObject reply;
    EXPECT_EQ(KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::GET, rest.base() + "/probe", {},
                                              QString(), reply),
              200);
    EXPECT_EQ(KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::GET, other.base() + "/probe", {},
                                              QString(), reply),
              200);
    const auto probe = rest.requestsTo("/probe");
    ASSERT_EQ(probe.size(), 1u);
    EXPECT_EQ(probe[0].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(probe[0].header("UserId"), "u-17");
    // The device id is read once per process: an earlier test may have fixed it.
    EXPECT_EQ(probe[0].header("DeviceId"), app()->getDeviceId().toStdString());
    EXPECT_FALSE(probe[0].header("DeviceId").empty());
    EXPECT_EQ(probe[0].header("InstallerId"), "inst-9");
    const auto elsewhere = other.requestsTo("/probe");
    ASSERT_EQ(elsewhere.size(), 1u);
    for (const char* header : {"Authorization", "UserId", "DeviceId", "InstallerId"})
        EXPECT_FALSE(elsewhere[0].hasHeader(header)) << header;

    // The error log went up with the three newest network logs (this run's own log may be one of them).
    const auto uploads = rest.requestsTo("/api/uploadLog");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(uploads[0].files.find("dataPart")->second.filename, "CONTRAVA_ann+qa@localhost_log");
    QStringList newest = QDir(app()->logNetworkFileDir())
                             .entryList({"KVXNetworkLog_*.log"}, QDir::Files, QDir::Name | QDir::Reversed)
                             .mid(0, 3);
    QStringList expected = newest + QStringList{"log_error.txt"};
    expected.sort();
    EXPECT_EQ(uploadedEntries(), expected);
    EXPECT_TRUE(newest.contains(networkLogs[4]));
    EXPECT_FALSE(newest.contains(networkLogs[1]));
    EXPECT_FALSE(QFile::exists(app()->logErrorFile()));

    // The configuration check went out encoded, and the announced document is kept for the next start.
    const auto config = rest.requestsTo("/api/client-config/hasConfig");
    ASSERT_EQ(config.size(), 1u);
    EXPECT_NE(config[0].target.find("email=ann%2Bqa%40localhost"), std::string::npos) << config[0].target;
    EXPECT_EQ(ServiceTestFiles::storedEntries(), QStringList({"UiConfig.xml"}));
    EXPECT_EQ(storedVersion(), "9.1");

    // The usage collector heard of the login.
    const auto records = usage("Login Successful!");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value("username").toString(), "ann+qa@localhost");
    EXPECT_EQ(records[0].value("gid").toString(), "gid-ann+qa@localhost");
    EXPECT_EQ(records[0].value("query").toString(), R"({"User":"ann+qa@localhost"})");
    EXPECT_TRUE(log.contains("Auto login...user: ann+qa@localhost")) << log.text();
    EXPECT_TRUE(log.contains("The request url is " + rest.base())) << log.text();
}

// No stored token: nobody is asked, nothing is signalled, and the upload and update still run.
TEST_F(AutoLoginTest, WithoutStoredToken)
{
    ASSERT_TRUE(installBackEnd());
    setUser("bob@localhost", QString());
    runAutoLogin();
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_TRUE(rest.requestsTo("/api/check-authenticate").empty());
    EXPECT_TRUE(usage("Login Successful!").empty());
    EXPECT_EQ(rest.requestsTo("/api/uploadLog").size(), 1u);
    EXPECT_FALSE(rest.requestsTo("/api/uploadLog")[0].hasHeader("Authorization"));
    EXPECT_FALSE(QFile::exists(app()->logErrorFile()));
    EXPECT_EQ(rest.requestsTo("/api/client-config/hasConfig").size(), 1u);
    EXPECT_EQ(storedVersion(), "9.1");
}

// A stored token the server no longer accepts: the user stays logged out, the rest goes on.
TEST_F(AutoLoginTest, RefusedToken)
{
    ASSERT_TRUE(installBackEnd());
    rest.answer("/api/check-authenticate", 401, R"({"error":"expired"})");
    setUser("carl@localhost", "expired-token");
    runAutoLogin();
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_EQ(rest.requestsTo("/api/check-authenticate").size(), 1u);
    EXPECT_TRUE(usage("Login Successful!").empty());
    EXPECT_EQ(rest.requestsTo("/api/uploadLog").size(), 1u);
    EXPECT_EQ(storedVersion(), "9.1");
}

// No collaboration back end in the program folder: no crash, no login, the rest as usual.
TEST_F(AutoLoginTest, WithoutBackEnd)
{
    if (!KVXCollaborator::getInstance()->setCollaborationServer(KVXCollaborator::NetServer))
        GTEST_SKIP() << "a back end was loaded earlier in this process; this case runs alone under ctest";
    ASSERT_FALSE(QFile::exists(exePath() + KVXCollaborator::libraryFileName(KVXCollaborator::NetServer)));
    setUser("dora@localhost", "tok-4");
    runAutoLogin();
    EXPECT_EQ(receiver.calls, 0);
    EXPECT_TRUE(rest.requestsTo("/api/check-authenticate").empty());
    EXPECT_TRUE(log.contains("Auto login: no login manager, the user stays logged out.")) << log.text();
    EXPECT_EQ(rest.requestsTo("/api/uploadLog").size(), 1u);
    EXPECT_EQ(rest.requestsTo("/api/client-config/hasConfig").size(), 1u);
    EXPECT_EQ(storedVersion(), "9.1");
}

} // namespace

#include "EngineTest.moc"
