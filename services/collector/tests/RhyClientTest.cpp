/*
 * Tests the record client on its own, with the recording server in place of the real one. The
 * client has static members only, so the fixture starts it afresh for each test and stops it
 * afterwards. A record's path is: category and action are looked up as a code, the code and the
 * stored identity are written as JSON, and the server gets the text. Tests read that JSON back, or
 * compare it whole.
 */
#include "CollectorTestEnv.h"
#include "KVXRhyClient.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include <new>

namespace {

class RhyClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingRhyServer::records().clear();
        // The lists outlive each test, and start() itself adds calls, so they are cleared before
        // it runs.
        RecordingRhyServer::calls().clear();
        KVXRhyClient::setServerFactory([] { return new RecordingRhyServer; });
        KVXRhyClient::setGID("G-1");
        KVXRhyClient::setUserName("ann@example.com");
        KVXRhyClient::setAppInstallerId("inst-9");
        KVXRhyClient::start("Contrava", "1.2.3", "PC-7");
    }
    void TearDown() override
    {
        // The client is stopped while the recording factory is still installed; only then does the
        // default come back.
        KVXRhyClient::stop();
        KVXRhyClient::setServerFactory({});
    }
    static QJsonObject lastRecord()
    {
        // back() needs at least one record, so call this only after something was logged.
        return QJsonDocument::fromJson(RecordingRhyServer::records().back().text.toUtf8()).object();
    }
};

} // namespace

TEST_F(RhyClientTest, StartAnnouncesThenActivates)
{
    // Comparing the whole list also shows that start() makes no further calls on the server.
    EXPECT_EQ(RecordingRhyServer::calls(), (QStringList{"1:Contrava/1.2.3", "10"}));
    // The lookup goes by exact text: this spelling is the registered key, and the other one has no
    // code and gives 0.
    EXPECT_EQ(KVXRhyClient::GetFNCode("Option", "Vietnanese"), 401105);
    EXPECT_EQ(KVXRhyClient::GetFNCode("Option", "Vietnamese"), 0);
}

TEST_F(RhyClientTest, KnownPairSendsTheExactRecord)
{
    // A code of -1 asks for the lookup, which finds 302001; a duration of -1 leaves that field
    // out.
    KVXRhyClient::LogAction("Tool", "Zoomin", {}, -1, -1);
    ASSERT_EQ(RecordingRhyServer::records().size(), 1u);
    EXPECT_EQ(RecordingRhyServer::records().back().category, "Tool");
    // The time differs on every run, so it is taken from the record, checked to be a date and put
    // into the expected text.
    const QString optime = lastRecord().value("optime").toString();
    EXPECT_TRUE(QDateTime::fromString(optime, Qt::TextDate).isValid()) << qPrintable(optime);
    // QJsonObject writes its keys in sorted order, so the fields are alphabetical whatever order
    // they were set in. The application name appears with the prefix Harlo- in vername.
    const QString expected =
        QString("{\"debug\":\"false\",\"fncode\":302001,\"fngroup\":\"Tool\",\"fnname\":\"Zoomin\","
                "\"gid\":\"G-1\",\"instid\":\"inst-9\",\"optime\":\"%1\",\"pcode\":\"PC-7\","
                "\"username\":\"ann@example.com\",\"usetype\":\"Normal\",\"ver\":\"1.2.3\","
                "\"ver2\":\"\",\"vername\":\"Harlo-Contrava\"}")
            .arg(optime);
    EXPECT_EQ(RecordingRhyServer::records().back().text, expected);
    EXPECT_EQ(RecordingRhyServer::calls().last(), "5"); // the answer is fetched after each record
}

TEST_F(RhyClientTest, UnknownPairSendsNothing)
{
    // Both -1 and 0 ask for a lookup, and a pair without a code is dropped.
    KVXRhyClient::LogAction("Tool", "Juggle", {}, -1, -1);
    KVXRhyClient::LogAction("Tool", "Juggle", {}, 0, 5);
    EXPECT_TRUE(RecordingRhyServer::records().empty());
    KVXRhyClient::LogAction("Tool", "Juggle", {}, 12, -1); // a code given outright is sent
    EXPECT_EQ(lastRecord().value("fncode").toInt(), 12);
}

TEST_F(RhyClientTest, LabelsAndDuration)
{
    KVXRhyClient::LogAction("Tool", "Rotate", {{"a", "1"}}, -1, 0);
    // The labels travel as a string that itself holds JSON, not as a nested object.
    EXPECT_EQ(lastRecord().value("query").toString(), "{\"a\":\"1\"}");
    // The default of -1 tells a missing field from a real duration of 0, which must be sent.
    EXPECT_EQ(lastRecord().value("duration").toInt(-1), 0);
    KVXRhyClient::LogAction("Tool", "Rotate", {}, -1, -1);
    EXPECT_FALSE(lastRecord().contains("query"));
    EXPECT_FALSE(lastRecord().contains("duration"));
}

TEST_F(RhyClientTest, BoundActionAndButtonLogTheirOwnTexts)
{
    QAction action("Tool");
    // With empty category and action, the action's text serves as the category and its tooltip as
    // the action, here Tool and Zoomout.
    action.setToolTip("Zoomout");
    KVXRhyClient::bindAction(&action, QString(), QString());
    KVXRhyClient::bindAction(&action, QString(), QString()); // bound once
    action.trigger();
    ASSERT_EQ(RecordingRhyServer::records().size(), 1u);
    EXPECT_EQ(lastRecord().value("fncode").toInt(), 302002);

    // Names given to bindAction win over the button's own text.
    QPushButton button("ignored");
    KVXRhyClient::bindAction(&button, "About", "Website");
    button.click();
    EXPECT_EQ(lastRecord().value("fncode").toInt(), 501001);
    EXPECT_EQ(RecordingRhyServer::records().size(), 2u);
}

TEST_F(RhyClientTest, ObjectAtAReusedAddressBindsAgain)
{
    // Both actions are built in the same aligned buffer, so the second is certain to get the first
    // one's address, which the heap would not guarantee.
    alignas(QAction) unsigned char storage[sizeof(QAction)];
    auto* first = new (storage) QAction("Tool");
    first->setToolTip("Rotate");
    KVXRhyClient::bindAction(first, QString(), QString());
    // Ends the object without freeing the buffer. Its QPointer in the bound list becomes null, so
    // the address no longer counts as bound.
    first->~QAction();
    auto* second = new (storage) QAction("Tool");
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    second->setToolTip("Capture");
    KVXRhyClient::bindAction(second, QString(), QString());
    second->trigger();
    ASSERT_EQ(RecordingRhyServer::records().size(), 1u);
    // 303001 belongs to Capture, so the record comes from the second action's tooltip and not from
    // the first one's Rotate.
    EXPECT_EQ(lastRecord().value("fncode").toInt(), 303001);
    // Placement new has no matching delete here; the destructor must be called by hand.
    second->~QAction();
}

TEST(RhyClientNoServer, StartReturnsAndNothingIsSent)
{
    RecordingRhyServer::records().clear();
    int made = 0;
    // The return type is written out because a lambda returning nullptr would otherwise yield
    // nullptr_t. The counter is captured by reference, so this factory must be replaced before the
    // test returns.
    KVXRhyClient::setServerFactory([&made]() -> IKVXRhyServer* {
        ++made;
        return nullptr;
    });
    KVXRhyClient::start("Contrava", "1", "PC");
    EXPECT_EQ(made, 2); // two attempts
    EXPECT_EQ(KVXRhyClient::InitRhyClient(), 0);
    // The pair is a known one, so only the lack of a server can stop the record.
    KVXRhyClient::LogAction("Tool", "Zoomin", {}, -1, -1);
    KVXRhyClient::LogActCount("x", 1);
    EXPECT_TRUE(RecordingRhyServer::records().empty());
    KVXRhyClient::stop();
    KVXRhyClient::setServerFactory({});
    // The default server takes records and drops them.
    KVXRhyClient::start("Contrava", "1", "PC");
    EXPECT_EQ(KVXRhyClient::InitRhyClient(), 1);
    KVXRhyClient::LogAction("Tool", "Zoomin", {}, -1, -1);
    KVXRhyClient::stop();
}
