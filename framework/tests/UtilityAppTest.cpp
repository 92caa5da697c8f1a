/*
 * Checks the facts the application object reports about its installation, its last run, its server
 * address and its user, and that a second instance is noticed. The tests share one application
 * object and one registry, so a value stored by one, or fixed by a first call, is still there for
 * the next. Whether an instance is running can be judged only across processes, so the last test
 * starts a helper program and compares its answers with those of this process.
 */
#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXSystem.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"
#include "hxUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace FrameworkTestEnv;

namespace {

// Turns the registry path into the settings group, without the hive and SOFTWARE:
// "Harlo/CONTRAVA/2.1".
QString installGroup()
{
    return VNLRegistry::groupOf(app()->appRegPath());
}

// Runs the helper to its end and returns what it printed. "timeout" also comes back when the
// helper could not be started, and matches no expected answer.
QString runHelper(const QString& mode)
{
    QProcess helper;
    helper.start(QStringLiteral(KVX_INSTANCE_HELPER), {mode});
    if (!helper.waitForFinished(60000))
        return "timeout";
    return QString::fromLatin1(helper.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(UtilityAppTest, IdentityAndInstallationFacts)
{
    TestUtilityApp* a = app();
    EXPECT_EQ(a->appRegPath(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\Harlo\\CONTRAVA\\2.1");
    EXPECT_EQ(installGroup(), "Harlo/CONTRAVA/2.1");
    EXPECT_EQ(a->appName(), "CONTRAVA");
    EXPECT_EQ(a->windowTitle(), "Harlo CONTRAVA");
    EXPECT_EQ(a->appVersion(), "2.1.0.0");
    EXPECT_EQ(a->logFile(), KVXAppInfo::getInstance()->appInfoData(AppDataPath) + "log.txt");
    EXPECT_EQ(a->logErrorFile(), KVXAppInfo::getInstance()->appInfoData(AppDataPath) + "log_error.txt");
    EXPECT_EQ(a->logNetworkFileDir(), getCommonDocumentsPath() + "/Metrivo/KVX SC/Client/log");
    EXPECT_FALSE(a->isSupportLog() || a->isSupportQA() || a->isSupportPUL());
    // Starts at the opposite value, so NoCollector below proves that the call set it.
    KVXCollector::CollectorType type = KVXCollector::AllCollectorType;
    EXPECT_FALSE(a->isSupportCollection(type));
    EXPECT_EQ(type, KVXCollector::NoCollector);
    EXPECT_EQ(a->GATrackingId(), "");

    EXPECT_EQ(a->getUtmSource(), "unknown");
    EXPECT_EQ(a->getInstallerId(), "");
    VNLRegistry::writeValue(installGroup(), "UTMSource", "dealer");
    // A list where a string belongs reads as if nothing were stored. The source changes from
    // "unknown" to "dealer", so it is read afresh at each of these calls.
    VNLRegistry::writeValue(installGroup(), "InstallerID", QStringList{"wrong", "type"});
    EXPECT_EQ(a->getUtmSource(), "dealer");
    EXPECT_EQ(a->getInstallerId(), "");
}

// A run counts as clean when there is no log, or when the last line reports exactly 0 errors. "10
// errors" guards against matching the final digit alone, and an earlier end line does not count
// once more text follows it.
TEST(UtilityAppTest, HasLogErrorReadsTheLastLine)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no file
        bool expected;
    } cases[] = {
        {"no file", nullptr, false},
        {"count 0", "a\n[CONTRAVA-2.1.0.0 end with 0 errors]\n", false},
        {"count 3", "a\n[CONTRAVA-2.1.0.0 end with 3 errors]\n", true},
        {"count 10", "a\n[CONTRAVA-2.1.0.0 end with 10 errors]\n", true},
        {"no end line", "a\n[CONTRAVA-2.1.0.0 end with 0 errors]\nstill running\n", true},
        {"empty file", "", true},
        {"no newline at end", "[x end with 0 errors]", false},
    };
    const QString log = app()->logFile();
    for (const Case& c : cases) {
        QFile::remove(log);
        if (c.content)
            writeFile(log, c.content);
        EXPECT_EQ(app()->hasLogError(), c.expected) << c.name;
    }
    // The file from the last case has to go, or the folder of the same name could not be made.
    QFile::remove(log);
    ASSERT_TRUE(QDir().mkpath(log)); // a folder where the log should be cannot be read: an unclean end
    EXPECT_TRUE(app()->hasLogError());
    QDir().rmdir(log);
}

TEST(UtilityAppTest, RunFirstlyAnswersOnce)
{
    EXPECT_FALSE(app()->isRunFirstly());
    VNLRegistry::writeValue(installGroup(), "RunFirstly", "true");
    EXPECT_TRUE(app()->isRunFirstly());
    EXPECT_FALSE(app()->isRunFirstly());
    // The default passed is true, so false can only come from a stored value: the first answer
    // wrote the flag back.
    EXPECT_FALSE(VNLRegistry::readBool(installGroup(), "RunFirstly", true));
    VNLRegistry::writeValue(installGroup(), "RunFirstly", "perhaps");
    EXPECT_FALSE(app()->isRunFirstly());
}

TEST(UtilityAppTest, ServerAddressPrecedence)
{
    QString url;
    EXPECT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, KVXUtilityApp::defaultServerUrl());
    // The .invalid domain is reserved and never resolves, so the built-in default reaches no real
    // server.
    EXPECT_TRUE(url.contains(".invalid"));

    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), "https://server.example");
    EXPECT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, "https://server.example");

    app()->setServerUrl("https://override.example");
    EXPECT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, "https://override.example");
    app()->setServerUrl(QString());

    // A setting of the wrong type is passed over, and the default answers again.
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), QStringList{"a", "b"});
    EXPECT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, KVXUtilityApp::defaultServerUrl());
}

TEST(UtilityAppTest, UserIdIsFixedByItsFirstCall)
{
    VNLRegistry::writeValue("Varnel/ZRD/2.0", "guid", "{device}");
    hxUser* user = app()->getUser();
    const QString first = app()->getUserId();
    // The id is the device id followed by the MD5 of the user name at the first call. A later
    // change of name must not alter it.
    EXPECT_EQ(first, app()->getDeviceId() + KVXSystem::MD5(user->userName()));
    user->setUserName("somebody.else@example.com", false);
    EXPECT_EQ(app()->getUserId(), first);
    VNLRegistry::writeValue("Varnel/ZRD/2.0", "guid", "{changed}");
    // Compared with the new value rather than "{device}", so it also holds when the device id was
    // read before this test.
    EXPECT_NE(app()->getDeviceId(), "{changed}"); // read once
}

TEST(UtilityAppTest, ThreadsGetOneUser)
{
    // Sized before the threads start, and each thread writes its own slot, so the vectors need no
    // lock.
    std::vector<hxUser*> users(8, nullptr);
    std::vector<QString> ids(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            users[i] = app()->getUser();
            ids[i] = app()->getUserId();
        });
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(users[i], users.front());
        EXPECT_EQ(ids[i], ids.front());
    }
    EXPECT_NE(users.front(), nullptr);
}

TEST(UtilityAppTest, SecondInstanceIsRefusedUntilTheFirstIsKilled)
{
    QProcess first;
    first.start(QStringLiteral(KVX_INSTANCE_HELPER), {"hold"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(first.waitForReadyRead(60000));
    // The helper prints this once it holds the instance; checking earlier could find nothing
    // running yet.
    ASSERT_EQ(QString::fromLatin1(first.readLine()).trimmed(), "held");

    EXPECT_EQ(runHelper("check"), "running");
    EXPECT_TRUE(app()->IsRuning());

    first.kill(); // SIGKILL: no clean-up runs in that process
    ASSERT_TRUE(first.waitForFinished(30000));

    EXPECT_EQ(runHelper("check"), "free");
    // Finding no other instance also claims the place for this process. The second call must not
    // mistake that claim for another instance, and the helper then sees it from outside.
    EXPECT_FALSE(app()->IsRuning());
    EXPECT_FALSE(app()->IsRuning()); // still ours
    EXPECT_EQ(runHelper("check"), "running");
}
