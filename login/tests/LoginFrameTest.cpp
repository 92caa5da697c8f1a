/*
 * Tests the login page by itself against a scripted back end. Typically a test picks the kind of
 * server, fills the script with result codes, stores server or proxy values in the ini file and
 * only then builds the page. The login runs on another thread, so its end is awaited with qWaitFor
 * and the script's records are read under its mutex. Results are compared on three sides: the
 * page's message and waiting state, the calls the script recorded, and the logins the engine was
 * told of.
 */
#include "IniFile.h"
#include "KVXErrorCode.h"
#include "KVXLineEdit.h"
#include "KVXLoginFrame.h"
#include "KVXLoginProxySetting.h"
#include "LoginTestEnv.h"
#include "hxUserSettingManager.h"

#include <QCheckBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class LoginFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoginTestEnv::clearIni();
        LoginTestEnv::engine()->loginFinished.clear();
    }
    LoginScript* use(KVXCollaborator::CollaborationServer kind)
    {
        LoginScript* script = LoginTestEnv::useKind(kind);
        EXPECT_NE(script, nullptr);
        return script;
    }
    void setLogin(const QString& key, const QString& value)
    {
        IniFile(LoginTestEnv::loginIni()).setValue("Login", key, value);
    }
    // Runs one login through the page and waits until it ends.
    void login(KVXLoginFrame& page, const QString& user, const QString& password)
    {
        page.userEdit()->setText(user);
        page.passwordEdit()->setText(password);
        page.loginSlot();
        // A failed login ends the waiting state, a successful one is noted by the engine; either
        // ends the wait. loginSlot sets the waiting state before it returns when a request is
        // sent, so the first condition does not hold too early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isWaiting() || finished(); }, 30000));
    }
    bool finished() const { return !LoginTestEnv::engine()->loginFinished.isEmpty(); }
};

} // namespace

// Tries input that must be stopped before any request, then one that is sent. Three blanks count
// as no user name, and the NetServer row fails because SetUp cleared the ini file and no host is
// saved.
TEST_F(LoginFrameTest, InputTable)
{
    const struct
    {
        KVXCollaborator::CollaborationServer kind;
        const char* user;
        const char* password;
        bool hostKnown;
        int code; // 0: the request is sent
    } cases[] = {
        {KVXCollaborator::LocalServer, "   ", "pw", false, 224},
        {KVXCollaborator::LocalServer, "user@example.com", "", false, 225},
        {KVXCollaborator::NetServer, "user@example.com", "pw", false, 2},
        {KVXCollaborator::LocalServer, "user@example.com", "pw", false, 0},
    };
    for (const auto& c : cases) {
        LoginScript* script = use(c.kind);
        KVXLoginFrame page;
        QSignalSpy request(&page, &KVXLoginFrame::loginSig);
        page.userEdit()->setText(c.user);
        page.passwordEdit()->setText(c.password);
        page.loginSlot();
        if (c.code == 0) {
            EXPECT_EQ(request.count(), 1);
            EXPECT_TRUE(page.isWaiting());
            // loginFinished is emptied in SetUp only, so a second row with code 0 would find this
            // true at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return finished(); }, 30000));
            QMutexLocker lock(&script->mutex);
            EXPECT_EQ(script->loginCalls, 1);
        } else {
            EXPECT_EQ(request.count(), 0) << c.code;
            EXPECT_FALSE(page.isWaiting());
            EXPECT_EQ(page.errorText()->text(), ErrorCodeToString(KVXErrorCode(c.code)));
        }
    }
}

TEST_F(LoginFrameTest, ResultTable)
{
    const int listed[] = {5, 204, 205, 206, 207, 215, 216, 217, 221, 234, 236, 237, 239};
    LoginScript* script = use(KVXCollaborator::LocalServer);
    for (int code : listed) {
        // Every code gets a reset script and a new page, so no message can be left over from the
        // one before.
        script->reset();
        script->codes << code;
        KVXLoginFrame page;
        login(page, "user@example.com", "Sentinel#Pw1");
        EXPECT_FALSE(page.isWaiting()) << code;
        EXPECT_EQ(page.errorText()->text(), ErrorCodeToString(KVXErrorCode(code))) << code;
        EXPECT_FALSE(page.errorText()->isHidden());
        EXPECT_FALSE(page.errorText()->text().contains("Sentinel#Pw1"));
    }
    script->reset();
    script->codes << 235;
    // The attempts left come with the server's answer and must show up in the message, here as 2.
    script->leftCount = 2;
    KVXLoginFrame page;
    login(page, "user@example.com", "pw");
    EXPECT_EQ(page.errorText()->text(),
              QString::fromUtf8("输入账号密码错误，您还可以尝试2次，否则账号将被锁定一小时！"));
}

TEST_F(LoginFrameTest, NetServerRetriesOnceThroughHostName)
{
    LoginScript* script = use(KVXCollaborator::NetServer);
    setLogin("HostIP", "10.0.0.5");
    setLogin("HostPort", "11111");
    setLogin("HostName", "server-a");
    // The first login, to the saved IP, gets 999 and the second, to the host name, gets 998. The
    // page must show the second code, since that is the answer it ended with.
    script->codes << 999 << 998;
    {
        KVXLoginFrame page;
        login(page, "user@example.com", "pw");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isWaiting(); }, 30000));
        QMutexLocker lock(&script->mutex);
        ASSERT_EQ(script->proxies.size(), 2);
        EXPECT_EQ(script->proxies[0][0], "10.0.0.5");
        EXPECT_EQ(script->proxies[1][0], "server-a");
        EXPECT_EQ(script->proxies[1][1], script->port);
        EXPECT_EQ(page.loginMode(), 2);
        EXPECT_EQ(page.errorText()->text(), ErrorCodeToString(KVXErrorCode(998)));
    }
    script->reset();
    script->codes << 999;
    // The state of server-a now comes back as failed, so the second login is not sent: one call,
    // and the page shows KVX_ERROR_SERVER_STOPPED.
    script->states.insert("server-a", "fail");
    {
        KVXLoginFrame page;
        login(page, "user@example.com", "pw");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isWaiting(); }, 30000));
        EXPECT_EQ(page.errorText()->text(), ErrorCodeToString(KVX_ERROR_SERVER_STOPPED));
        QMutexLocker lock(&script->mutex);
        EXPECT_EQ(script->loginCalls, 1);
    }
    // The server refused, answered with an error or stayed silent: asked again by its host name it would do
    // the same, so it is not asked.
    for (int code : {KVX_ERROR_LOGIN_REFUSED, KVX_ERROR_SERVER_ERROR, KVX_ERROR_SERVER_TIMEOUT}) {
        script->reset();
        // 998 waits in the queue so that a forbidden second login would show up as a different
        // message.
        script->codes << code << 998;
        KVXLoginFrame page;
        login(page, "user@example.com", "pw");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isWaiting(); }, 30000)) << code;
        EXPECT_EQ(page.errorText()->text(), ErrorCodeToString(KVXErrorCode(code))) << code;
        QMutexLocker lock(&script->mutex);
        EXPECT_EQ(script->loginCalls, 1) << code;
    }
}

TEST_F(LoginFrameTest, ProxyReachesTheBackEndInOrderAndSuccessIsReported)
{
    LoginScript* script = use(KVXCollaborator::LocalServer);
    ASSERT_TRUE(saveLoginProxySetting({2, "10.9.8.7", "1080", "proxyuser", "Sentinel#Pw1"},
                                      LoginTestEnv::loginIni()));
    setLogin("HostIP", "10.0.0.5");
    setLogin("HostPort", "11111");
    KVXLoginFrame page;
    page.keepBox()->setChecked(false);
    QSignalSpy done(&page, &KVXLoginFrame::loginFinishSig);
    login(page, "  user@example.com ", "pw");
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 30000));
    EXPECT_EQ(done.at(0).at(0).toInt(), 1);
    ASSERT_EQ(LoginTestEnv::engine()->loginFinished.size(), 1);
    EXPECT_EQ(LoginTestEnv::engine()->loginFinished[0], qMakePair(false, false));
    QMutexLocker lock(&script->mutex);
    ASSERT_EQ(script->proxies.size(), 1);
    // The order matters: server address and port, then proxy type, address, port, account and
    // password, the last two already deciphered from the ini file.
    EXPECT_EQ(script->proxies[0],
              (QStringList{"10.0.0.5", "11111", "2", "10.9.8.7", "1080", "proxyuser", "Sentinel#Pw1"}));
    EXPECT_EQ(script->logins, QStringList{"user@example.com|1"});
}

TEST_F(LoginFrameTest, EnterIsIgnoredWhileWaiting)
{
    LoginScript* script = use(KVXCollaborator::LocalServer);
    // The delay keeps the page waiting while the second Enter and the direct loginSlot call
    // arrive; both must be dropped.
    script->loginDelayMs = 300;
    KVXLoginFrame page;
    page.userEdit()->setText("user@example.com");
    page.passwordEdit()->setText("pw");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(page.isWaiting());
    QApplication::sendEvent(&page, &enter);
    page.loginSlot();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished(); }, 30000));
    // A fixed wait on purpose: no second login may follow.
    QTest::qWait(100);
    QMutexLocker lock(&script->mutex);
    EXPECT_EQ(script->loginCalls, 1);
}

TEST_F(LoginFrameTest, ClosingDuringALoginDoesNotWait)
{
    LoginScript* script = use(KVXCollaborator::LocalServer);
    {
        QMutexLocker lock(&script->mutex);
        // A held login has started but cannot finish. loginsStarted therefore reaches 1 while
        // loginCalls, which counts finished ones, stays 0.
        script->loginHeld = true;
    }
    {
        KVXLoginFrame page;
        page.userEdit()->setText("user@example.com");
        page.passwordEdit()->setText("pw");
        page.loginSlot();
        // The login must be running before the page goes; otherwise the test would only show the
        // closing of an idle page.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QMutexLocker lock(&script->mutex);
                return script->loginsStarted == 1;
            },
            30000));
    }
    // The page went while its login was still held: it did not wait for it.
    {
        QMutexLocker lock(&script->mutex);
        EXPECT_EQ(script->loginCalls, 0);
        // Released only now: a page whose destructor waited for its login would never have let the
        // test get this far.
        script->loginHeld = false;
    }
    // The abandoned login ends on its own; its answer reaches nobody.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QMutexLocker lock(&script->mutex);
            return script->loginCalls == 1;
        },
        30000));
    // A fixed wait on purpose: the answer must reach nobody.
    QTest::qWait(100);
    EXPECT_TRUE(LoginTestEnv::engine()->loginFinished.isEmpty());
}

TEST_F(LoginFrameTest, CompleterOffersUserGroups)
{
    use(KVXCollaborator::LocalServer);
    hxUserSettingManager* store = hxUserSettingManager::getInstance();
    // Only a name with text on both sides of the at sign is offered, and the one beginning with
    // service is left out although it has that form.
    const struct
    {
        const char* group;
        bool offered;
    } cases[] = {{"a@example.com", true},
                 {"@example.com", false},
                 {"plain", false},
                 {"service@contrava.invalid", false}};
    // All groups are stored and synced before the page is built, because the test reads the
    // completer's list without any later refresh.
    for (const auto& c : cases)
        store->setValue(QStringLiteral("%1/UserId").arg(c.group), 1);
    store->sync();
    KVXLoginFrame page;
    auto* model = qobject_cast<QStringListModel*>(page.completer()->model());
    ASSERT_NE(model, nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(model->stringList().contains(c.group), c.offered) << c.group;
    EXPECT_EQ(page.completer()->caseSensitivity(), Qt::CaseInsensitive);
}
