/*
 * Checks which of two channels a report takes, action records or measurement hits, for each
 * collector type. The fixture installs an in-memory record server and points the hit collector at
 * a loopback server; a test then starts collecting with one type, sends reports and looks at both
 * ends. The collectors are shared by the whole process, so TearDown has to undo everything SetUp
 * did. The last test stays outside the fixture because it needs a collector that never had
 * initGACollector called.
 */
#include "CollectorTestEnv.h"
#include "GACollector.h"
#include "HitServer.h"
#include "KVXCollector.h"
#include "KVXRhyClient.h"
#include "VNLPaths.h"

#include <QFile>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class CollectorRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingRhyServer::records().clear();
        KVXRhyClient::setServerFactory([] { return new RecordingRhyServer; });
        KVXCollector::initGACollector("UA-9", "HKEY_CURRENT_USER\\Software\\Harlo\\Usage", "cid");
        ga::GACollector::instance()->setEndpoint(server.endpoint());
    }
    void TearDown() override
    {
        // Collecting ends while the recording factory and the endpoint are still in place. The hit
        // server is a fixture member, so it is destroyed only after TearDown has returned and the
        // endpoint is cleared.
        KVXCollector::getInstance()->endCollecting();
        KVXRhyClient::setServerFactory({});
        KVXCollector::delInstance();
        ga::GACollector::instance()->setEndpoint(QString());
    }
    // Every hit before this marker has arrived once the marker has (one queue, one thread).
    QList<QByteArray> hitsUpTo(int expected)
    {
        // EXPECT, because gtest's ASSERT macros can only be used in functions that return void.
        // After a time-out the list can be shorter than expected.
        EXPECT_TRUE(server.waitFor(expected));
        return server.bodies();
    }
    HitServer server;
};

} // namespace

TEST_F(CollectorRouting, ComRecordsOnly)
{
    KVXCollector* c = KVXCollector::getInstance();
    c->startCollecting("Contrava", "1.0", "PC", KVXCollector::RhyCollectorType);
    c->sendScreenView("Start");
    c->sentUtm("mail");
    c->sendEvent("Tool", "Zoomin", {{"a", "1"}}, 0);
    // Three reports but one record: the screen view and the utm value leave none on this channel.
    ASSERT_EQ(RecordingRhyServer::records().size(), 1u);
    const QJsonObject record =
        QJsonDocument::fromJson(RecordingRhyServer::records()[0].text.toUtf8()).object();
    EXPECT_EQ(record.value("fncode").toInt(), 302001); // looked up from a code of 0
    // Absence can only be shown by waiting, so this passes after 300 ms without a hit.
    EXPECT_FALSE(server.waitFor(1, 300));
}

TEST_F(CollectorRouting, HitsOnly)
{
    KVXCollector* c = KVXCollector::getInstance();
    c->startCollecting("Contrava", "2.0", "PC", KVXCollector::GACollectorType);
    c->setGID("ignored");
    c->sendEvent("Tool", "Zoomin", {{"a", "1"}}, 0);
    const QList<QByteArray> hits = hitsUpTo(1);
    EXPECT_TRUE(RecordingRhyServer::records().empty());
    EXPECT_EQ(param(hits.first(), "ec"), "Tool");
    EXPECT_EQ(param(hits.first(), "av"), "2.0");
    // The label map {a: 1} given to sendEvent must show up neither as a label field nor as a field
    // of its own.
    EXPECT_FALSE(hits.first().contains("el=")) << hits.first().constData();
    EXPECT_FALSE(hits.first().contains("a=1")) << hits.first().constData();
}

TEST_F(CollectorRouting, BothAndNothingAfterEnd)
{
    KVXCollector* c = KVXCollector::getInstance();
    c->startCollecting("Contrava", "3.0", "PC", KVXCollector::AllCollectorType);
    c->setUserName("ann@example.com");
    c->sendEvent("Tool", "Rotate", {}, -1);
    ASSERT_TRUE(server.waitFor(1));
    ASSERT_EQ(RecordingRhyServer::records().size(), 1u);
    EXPECT_TRUE(RecordingRhyServer::records()[0].text.contains("ann@example.com"));
    c->endCollecting();
    c->sendEvent("Tool", "Rotate", {}, -1);
    c->sendScreenView("late");
    EXPECT_EQ(RecordingRhyServer::records().size(), 1u);
    // One hit arrived before the end, so a late one would raise the count to 2.
    EXPECT_FALSE(server.waitFor(2, 300));
}

TEST(CollectorSettingsFile, HitsChannelWithoutInitReadsTheFileBesideTheProgram)
{
    QFile ini(exePath() + "KVXCollector.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Four backslashes in the literal put two in the file, which is the escaped form of one in
    // Qt's ini format.
    ini.write("[GACollector]\nGAID=UA-INI\nREG_KEY=HKEY_CURRENT_USER\\\\Software\\\\Harlo\\\\Ini\nREG_SUBKEY="
              "cid\n");
    // Closing flushes the buffered text, so the file is complete before collecting starts.
    ini.close();
    HitServer server;
    KVXCollector* c = KVXCollector::getInstance();
    c->startCollecting("Contrava", "4.0", "PC", KVXCollector::GACollectorType);
    ga::GACollector::instance()->setEndpoint(server.endpoint());
    c->sendScreenView("Start");
    ASSERT_TRUE(server.waitFor(1));
    EXPECT_EQ(param(server.bodies().first(), "tid"), "UA-INI");
    EXPECT_EQ(param(server.bodies().first(), "an"), "Contrava");
    c->endCollecting();
    KVXCollector::delInstance();
}
