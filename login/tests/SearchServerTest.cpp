/*
 * Checks the server search dialog against the scripted back end: the automatic search, the manual
 * input and stopping a search. Showing the dialog in automatic mode starts the search on another
 * thread, so a test fills in the script first, shows the dialog, waits for SearchDone and then
 * reads the widgets. Messages of the dialog are collected in g_messages through a hook. Once a
 * search may be running, the script is touched only under its mutex.
 */
#include "IniFile.h"
#include "KVXIpAddrLineEdit.h"
#include "KVXLineEdit.h"
#include "KVXPushButton.h"
#include "KVXSearchServerForm.h"
#include "KVXServerInfoTableWidget.h"
#include "LoginTestEnv.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// At file scope because the hook's lambda captures nothing; SetUp empties it for each test.
QStringList g_messages;

class SearchServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoginTestEnv::clearIni();
        g_messages.clear();
        KVXSearchServerForm::setMessageHook([](const QString& text) { g_messages << text; });
        script = LoginTestEnv::useKind(KVXCollaborator::NetServer);
        // Null means the back end library or its function was not found. A fatal failure in SetUp
        // keeps the test body from running, so no test uses a null script.
        ASSERT_NE(script, nullptr);
        KVXCollaborator::getInstance()->initLoginManager();
    }
    void TearDown() override { KVXSearchServerForm::setMessageHook(nullptr); }
    LoginScript* script = nullptr;
};

} // namespace

TEST_F(SearchServerTest, AutomaticSearchListsFourPartResults)
{
    // Only the first and last entries have four parts, so two rows remain. The empty computer name
    // of srv-b does not count against it.
    script->searchResult =
        QStringList{"srv-a:pc-a:10.0.0.2:11111", "bad:parts:3", "a:b:c:d:e", "srv-b::10.0.0.3:11112"};
    KVXSearchServerForm dialog(LoginTestEnv::loginIni());
    dialog.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog.searchState() == KVXSearchServerForm::SearchDone; }, 30000));
    ASSERT_EQ(dialog.serverList()->rowCount(), 2);
    EXPECT_EQ(dialog.serverList()->item(1, 1)->text(), "srv-b");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // No row has been picked by the test, and OK takes the first server.
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen().hostIP, "10.0.0.2");
    EXPECT_TRUE(dialog.chosen().fromSearch);
    EXPECT_EQ(IniFile(LoginTestEnv::loginIni()).value("Login", "LastSearchMode"), "0");
}

// Servers the back end reports while it searches reach the list from the search's thread, and a server
// reported both ways is listed once.
TEST_F(SearchServerTest, ServersReportedWhileSearchingAreListedOnce)
{
    // In the first case the server is only reported on the way and the final result is empty, yet
    // it stays listed. In the second srv-a comes both ways and gets one row, ahead of srv-b.
    const struct
    {
        QStringList progress;
        QStringList result;
        QStringList listed;
    } cases[] = {
        {{"srv-c:pc-c:10.0.0.4:11113", "two:parts"}, {}, {"srv-c"}},
        {{"srv-a:pc-a:10.0.0.2:11111"},
         {"srv-a:pc-a:10.0.0.2:11111", "srv-b::10.0.0.3:11112"},
         {"srv-a", "srv-b"}},
    };
    for (const auto& c : cases) {
        {
            // The lock must end before the dialog is shown: the search takes the same mutex, and
            // holding it during the wait would keep the search from ever finishing.
            QMutexLocker lock(&script->mutex);
            script->searchProgress = c.progress;
            script->searchResult = c.result;
        }
        KVXSearchServerForm dialog(LoginTestEnv::loginIni());
        dialog.show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog.searchState() == KVXSearchServerForm::SearchDone; }, 30000));
        QStringList listed;
        for (int row = 0; row < dialog.serverList()->rowCount(); ++row)
            listed << dialog.serverList()->item(row, 1)->text();
        EXPECT_EQ(listed, c.listed) << c.progress.join(',').toStdString();
    }
}

TEST_F(SearchServerTest, NoServerFoundLeavesOkOffUntilManual)
{
    KVXSearchServerForm dialog(LoginTestEnv::loginIni());
    dialog.show();
    EXPECT_EQ(dialog.searchState(), KVXSearchServerForm::Searching);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog.searchState() == KVXSearchServerForm::SearchDone; }, 30000));
    EXPECT_FALSE(dialog.statusLabel()->text().isEmpty());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    // Manual mode turns OK on although nothing is filled in; the input is checked only when OK is
    // clicked.
    dialog.manualRadio()->click();
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(SearchServerTest, ManualInputTable)
{
    // With mode 1 saved, the dialog opens on manual input and is in SearchDone at once, without a
    // wait.
    IniFile(LoginTestEnv::loginIni()).setValue("Login", "LastSearchMode", "1");
    const struct
    {
        const char* ip;
        const char* port;
        bool accepted;
        const char* message;
    } cases[] = {
        {"10.0.0.9", "", false, "端口不能为空。"},
        {"10.0..9", "11111", false, "您输入的IP不完整，已经将空白的位设置为0，请确认IP输入的正确性。"},
        {"", "11111", false, "您输入的IP不完整，已经将空白的位设置为0，请确认IP输入的正确性。"},
        {"10.0.0.9", "11111", true, ""},
    };
    for (const auto& c : cases) {
        g_messages.clear();
        KVXSearchServerForm dialog(LoginTestEnv::loginIni());
        dialog.show();
        EXPECT_EQ(dialog.searchState(), KVXSearchServerForm::SearchDone);
        EXPECT_TRUE(dialog.manualRadio()->isChecked());
        dialog.ipField()->setIpText(c.ip, false);
        dialog.portField()->setText(c.port);
        dialog.okButton()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.ip << ":" << c.port;
        if (c.accepted) {
            EXPECT_EQ(dialog.chosen().hostIP, c.ip);
            EXPECT_FALSE(dialog.chosen().fromSearch);
        } else {
            // Exactly one message per refused input. A missing part and a wholly empty address
            // give the same text.
            EXPECT_EQ(g_messages, QStringList{QString::fromUtf8(c.message)}) << c.ip;
        }
    }
}

TEST_F(SearchServerTest, PortAboveMaximumIsCutWithAMessage)
{
    KVXSearchServerForm dialog(LoginTestEnv::loginIni());
    KVXServerInfo preset;
    // 70000 is cut to 65535, with one message for it.
    preset.hostPort = "70000";
    dialog.presetManual(preset);
    EXPECT_EQ(dialog.portField()->text(), "65535");
    EXPECT_EQ(g_messages.size(), 1);
    int pos = 0;
    QString typed = "0";
    // A port of 0 may not pass as finished input.
    EXPECT_NE(dialog.portField()->validator()->validate(typed, pos), QValidator::Acceptable);
}

TEST_F(SearchServerTest, StoppingABlockedSearchIsBounded)
{
    // Longer than the waits below, so the search cannot reach SearchDone in time without being
    // stopped.
    script->searchDelayMs = 60000;
    KVXSearchServerForm dialog(LoginTestEnv::loginIni());
    dialog.show();
    // The click has to come after the search has entered the back end. searchServers clears
    // searchStopped as it starts, so an earlier stop would be lost.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QMutexLocker lock(&script->mutex);
            return script->searchesStarted == 1;
        },
        30000));
    ASSERT_EQ(dialog.searchState(), KVXSearchServerForm::Searching);
    QElapsedTimer timer;
    timer.start();
    // During a search this button stops it instead of starting another.
    dialog.searchButton()->click();
    // A hang check only, generous for a loaded machine: a click that waited for the search would take its
    // minute.
    EXPECT_LT(timer.elapsed(), 30000);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog.searchState() == KVXSearchServerForm::SearchDone; }, 30000));
    // Declared after the dialog, so the mutex is free again before the dialog is destroyed.
    QMutexLocker lock(&script->mutex);
    EXPECT_EQ(script->stopCalls, 1);
}
