#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "hxUser.h"
#include "hxUserSettingManager.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace FrameworkTestEnv;

namespace {

// Each case starts on a fresh installation; restart() ends the run's settings as shut-down does.
class UserTest : public ::testing::Test
{
protected:
    // The manager goes before the file: one that is still alive could write its values back after
    // the removal.
    void SetUp() override
    {
        hxUserSettingManager::delInstance();
        QFile::remove(configFile());
    }
    void TearDown() override { hxUserSettingManager::delInstance(); }

    static QString configFile()
    {
        return KVXAppInfo::getInstance()->appInfoData(UserDataPath) + "UserConfig.ini";
    }
    // Ends the current settings and returns a user that reads them anew. Where a test ignores the
    // result, the user is destroyed at once and just the settings restart matters.
    std::unique_ptr<hxUser> restart()
    {
        hxUserSettingManager::delInstance();
        return std::make_unique<hxUser>();
    }
    // A login reply with both fields as strings and no agreeGDPR.
    static QJsonObject reply(const QString& id, const QString& token)
    {
        return QJsonObject{{"id", id}, {"idToken", token}};
    }
};

} // namespace

TEST_F(UserTest, SettingsPersistAcrossARestart)
{
    hxUserSettingManager* settings = hxUserSettingManager::getInstance();
    settings->setValue("LastOpenPath", "/drawings");
    EXPECT_EQ(settings->value("LastOpenPath").toString(), "/drawings");
    // A key that was never written gives back the default passed in.
    EXPECT_EQ(settings->value("Never/Written", 42).toInt(), 42);
    restart();
    EXPECT_EQ(hxUserSettingManager::getInstance()->value("LastOpenPath").toString(), "/drawings");
}

TEST_F(UserTest, FreshInstallationHasTheDefaultAccount)
{
    hxUser user;
    EXPECT_EQ(user.userName(), hxUser::defaultAccountName());
    EXPECT_TRUE(hxUser::defaultAccountName().contains('@'));
    EXPECT_EQ(user.token(), "");
    EXPECT_EQ(user.userId(), "");
    EXPECT_EQ(user.lastLoginTime(), "");
    EXPECT_FALSE(user.agreeGDPR());
}

TEST_F(UserTest, SavedNameSurvivesARestartUnsavedDoesNot)
{
    {
        hxUser user;
        user.setUserName("ann@example.com", true);
        EXPECT_EQ(user.userName(), "ann@example.com");
    }
    EXPECT_EQ(restart()->userName(), "ann@example.com");
    {
        auto user = restart();
        user->setUserName("bob@example.com", false);
        EXPECT_EQ(user->userName(), "bob@example.com");
    }
    // Not bob, who was never saved, but not ann either, although she was stored when that run
    // began: setting a name without saving also withdraws the stored one.
    EXPECT_EQ(restart()->userName(), hxUser::defaultAccountName());
}

TEST_F(UserTest, SameNameKeepsTheLoginOtherNameClearsIt)
{
    hxUser user;
    user.setUserName("ann@example.com", true);
    user.setPassword("secret");
    user.setUserData(reply("u1", "t1"));
    // Setting the name already in use is no change of account, so the password and token stay.
    user.setUserName("ann@example.com", true);
    EXPECT_EQ(user.password(), "secret");
    EXPECT_EQ(user.token(), "t1");

    user.setUserName("bob@example.com", true);
    EXPECT_EQ(user.password(), "");
    EXPECT_EQ(user.token(), ""); // bob has none stored
    // Switching accounts clears the login in memory but not ann's stored token, which stays
    // findable under her name.
    EXPECT_EQ(hxUser::findToken("ann@example.com"), "t1");
    EXPECT_EQ(user.userName(), "bob@example.com");
}

TEST_F(UserTest, LoginReplyIsStoredUnderTheUser)
{
    {
        hxUser user;
        user.setUserName("ann@example.com", true);
        user.setUserData(reply("u1", "t1"));
        EXPECT_EQ(user.userId(), "u1");
        EXPECT_EQ(user.token(), "t1");
        EXPECT_FALSE(user.agreeGDPR());
        EXPECT_TRUE(QDateTime::fromString(user.lastLoginTime(), Qt::TextDate).isValid());
        // The id is a number here and there is no idToken. The wrong type empties the user id,
        // while the missing token leaves "t1" in place, as the check after the restart shows.
        user.setUserData(QJsonObject{{"agreeGDPR", true}, {"id", 5}});
        EXPECT_TRUE(user.agreeGDPR());
        EXPECT_EQ(user.userId(), ""); // not a string
    }
    auto user = restart();
    EXPECT_EQ(user->userName(), "ann@example.com");
    EXPECT_EQ(user->token(), "t1");
    EXPECT_FALSE(user->agreeGDPR()); // memory only
    // The emptied id was stored as well, over the earlier "u1".
    EXPECT_EQ(hxUserSettingManager::getInstance()->value("ann@example.com/UserId").toString(), "");
}

TEST_F(UserTest, FirstLoginOfTheDay)
{
    hxUser user;
    user.setUserName("ann@example.com", true);
    // Written in the text format in which the login time is stored, so that it can be parsed back.
    const QString yesterday = QDateTime::currentDateTime().addDays(-1).toString(Qt::TextDate);
    hxUserSettingManager::getInstance()->setValue("ann@example.com/LoginTime", yesterday);
    // The stored time is compared with today before the new one replaces it: yesterday gives true,
    // and the second reply then finds today's time and gives false.
    user.setUserData(reply("u1", "t1"));
    EXPECT_TRUE(user.isFirstLoginToday());
    user.setUserData(reply("u1", "t2"));
    EXPECT_FALSE(user.isFirstLoginToday());

    // A stored time that cannot be parsed counts as no login today.
    hxUserSettingManager::getInstance()->setValue("ann@example.com/LoginTime", "not a time");
    user.setUserData(reply("u1", "t3"));
    EXPECT_TRUE(user.isFirstLoginToday());
}

TEST_F(UserTest, WrongTypedSettingsReadAsDefaults)
{
    hxUserSettingManager::delInstance();
    // In an INI file QSettings reads an unquoted comma as a list separator, so both values arrive
    // as string lists. Keys under [General] have no prefix, while the other section yields
    // "a/Token".
    writeFile(configFile(), "[General]\nCurrentUser=a, b\n\n[a]\nToken=x, y\n");
    hxUser user;
    EXPECT_EQ(user.userName(), hxUser::defaultAccountName());
    EXPECT_EQ(hxUser::findToken("a"), "");
}

TEST_F(UserTest, TokenFileIsOwnerOnly)
{
    hxUser user;
    // Reading the name is enough to create the file.
    user.userName();
    EXPECT_EQ(fileMode(configFile()), 0600); // from seeding
    // Opens the file to other users so that the next write has something to correct; the 0600
    // below cannot be left over from creation.
    QFile::setPermissions(configFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    user.setUserName("ann@example.com", true);
    user.setUserData(reply("u1", "t1"));
    EXPECT_EQ(fileMode(configFile()), 0600);
    EXPECT_TRUE(readFile(configFile()).contains("t1"));

    QFile::setPermissions(configFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // This write goes straight to the manager, without hxUser, and must restore the mode too.
    hxUserSettingManager::getInstance()->setValue("LoginUi/Remember", true);
    EXPECT_EQ(fileMode(configFile()), 0600);
}

TEST_F(UserTest, UnseededFileIsOwnerOnlyToo)
{
    const QString seed = programDir() + "/Config.ini";
    const QByteArray content = readFile(seed);
    // Without the seed in the program folder, the settings file first comes into being through the
    // user's own write. The seed is put back straight after, because other tests use the same
    // folder.
    QFile::remove(seed);
    hxUser user;
    user.setUserName("ann@example.com", true);
    writeFile(seed, content);
    EXPECT_EQ(fileMode(configFile()), 0600);
    EXPECT_TRUE(readFile(configFile()).contains("ann@example.com"));
}

TEST_F(UserTest, ThreadsShareOneUserSafely)
{
    hxUser user;
    user.setUserName("ann@example.com", true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&user, t] {
            for (int i = 0; i < 20; ++i) {
                // The four odd threads store tokens t1, t3, t5 and t7, while all eight set
                // passwords and read.
                if (t % 2)
                    user.setUserData(QJsonObject{{"idToken", QString("t%1").arg(t)}});
                user.setPassword(QString("p%1").arg(t));
                EXPECT_FALSE(user.userName().isEmpty());
                user.token();
                user.password();
            }
        });
    for (auto& th : threads)
        th.join();
    // Which thread wrote last is open, so just the prefix is checked. The next line needs memory
    // and file to agree: if the two were not updated together, one could hold t3 and the other t5.
    EXPECT_TRUE(user.token().startsWith('t'));
    EXPECT_EQ(hxUser::findToken("ann@example.com"), user.token());
}

// The auto-login writes the settings on a pool thread while the window thread reads and writes them (the
// last folder, the account list): all through one lock, nothing lost, the file whole afterwards.
TEST_F(UserTest, LoginThreadAndWindowThreadShareTheSettingsFile)
{
    hxUser user;
    user.setUserName("ann@example.com", true);
    hxUserSettingManager* store = hxUserSettingManager::getInstance();
    constexpr int kRounds = 50;
    std::atomic<bool> loginDone{false};
    std::thread login([&] {
        for (int i = 0; i < kRounds; ++i)
            user.setUserData(reply(QString("u%1").arg(i), QString("t%1").arg(i)));
        loginDone = true;
    });
    int reads = 0;
    // Runs for at least kRounds rounds and on until the login thread is done, so the two overlap
    // however fast either is.
    for (int i = 0; !loginDone || i < kRounds; ++i) {
        store->setValue("LastOpenPath", QString("/drawings/%1").arg(i));
        EXPECT_TRUE(store->stringValue("LastOpenPath").startsWith("/drawings/"));
        // The login frame lists the stored accounts.
        reads += store->childGroups().contains("ann@example.com");
    }
    login.join();
    EXPECT_GT(reads, 0);
    // The number of rounds varies from run to run, so the last path is taken from the store before
    // the restart for comparison after it.
    const QString lastPath = store->stringValue("LastOpenPath");
    restart();
    // The login thread's last round has i = 49, so "t49" must be what the file holds.
    EXPECT_EQ(hxUser::findToken("ann@example.com"), QString("t%1").arg(kRounds - 1));
    EXPECT_EQ(hxUserSettingManager::getInstance()->stringValue("LastOpenPath"), lastPath);
}
