/*
 * Drives the hit collector against a loopback server and checks the form-encoded body, the queue's
 * order and limit, the stored client id and the effect of stop and start. Hits are sent by a queue
 * thread, so a test has to wait for the server before it reads a body. Tests about the queue first
 * hold one hit in the server; while that exchange is open, later hits pile up in a known order.
 */
#include "GACollector.h"
#include "HitServer.h"
#include "TestSettings.h"
#include "VNLRegistry.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QString kKey = "HKEY_CURRENT_USER\\Software\\Harlo\\Usage";

} // namespace

TEST(GACollectorHits, ScreenViewBodyAndUserAgent)
{
    HitServer server;
    ga::GACollector collector("UA-1", kKey, "cid", "Contrava", "1.2.3");
    collector.setEndpoint(server.endpoint());
    collector.setUserId("ann@example.com");
    collector.sendScreenView("Start");
    ASSERT_TRUE(server.waitFor(1));
    const QByteArray body = server.bodies().first();
    // The prefix ends at cid= because the client id that follows is generated and differs between
    // settings stores.
    EXPECT_TRUE(body.startsWith("t=screenview&cd=Start&v=1&tid=UA-1&cid=")) << body.constData();
    EXPECT_TRUE(body.contains("&ul=zh-cn")) << body.constData();
    EXPECT_FALSE(body.contains("aid=")) << body.constData();
    EXPECT_EQ(param(body, "an"), "Contrava");
    // The version given to the constructor, 1.2.3, becomes the version after Mozilla/, both in the
    // body's ua field and in the request header.
    EXPECT_EQ(param(body, "ua"), "Mozilla/1.2.3 (Windows Unknown)");
    EXPECT_EQ(server.userAgents().first(), "Mozilla/1.2.3 (Windows Unknown)");
    // The user's e-mail never reaches the endpoint.
    EXPECT_FALSE(body.contains("example")) << body.constData();
    // The uid field is the SHA-256 of the user id in hex, 64 characters, computed here
    // independently of the collector.
    EXPECT_EQ(param(body, "uid"),
              QCryptographicHash::hash("ann@example.com", QCryptographicHash::Sha256).toHex());
}

TEST(GACollectorHits, EventHasNoLabelAndPageViewHasReferrer)
{
    HitServer server;
    ga::GACollector collector("UA-1", kKey, "cid");
    collector.setEndpoint(server.endpoint());
    collector.setInstallerId("inst 9&x");
    collector.sendEvent("Tool", "Zoom in");
    // The first hit must have arrived before the second is sent: the queue is worked off newest
    // first, so two waiting hits could arrive in reverse and at(0) would be the page view.
    ASSERT_TRUE(server.waitFor(1));
    collector.sendPageView("utm_source=mail");
    ASSERT_TRUE(server.waitFor(2));
    const QByteArray event = server.bodies().at(0);
    // A space is sent as %20, not as a plus sign.
    EXPECT_TRUE(event.startsWith("t=event&ec=Tool&ea=Zoom%20in&v=1")) << event.constData();
    EXPECT_FALSE(event.contains("el=")) << event.constData();
    // Reading back the full text shows that the ampersand was escaped; a bare one would end the
    // field at "inst 9".
    EXPECT_EQ(param(event, "aiid"), "inst 9&x");
    const QByteArray page = server.bodies().at(1);
    EXPECT_TRUE(page.startsWith("t=pageview&dr=utm_source%3Dmail&v=1")) << page.constData();
}

TEST(GACollectorHits, QueueIsWorkedOffNewestFirst)
{
    HitServer server;
    server.holdFirst();
    ga::GACollector collector("UA-1", kKey, "cid");
    collector.setEndpoint(server.endpoint());
    collector.sendScreenView("busy");
    // Waits until "busy" is inside the server. Were it still queued, the later names would be
    // taken before it and the expected order would not hold.
    ASSERT_TRUE(server.firstArrived());
    for (const char* name : {"A", "B", "C"})
        collector.sendScreenView(name);
    server.release();
    ASSERT_TRUE(server.waitFor(4));
    QStringList order;
    for (const QByteArray& body : server.bodies())
        order << param(body, "cd");
    // A, B and C were queued while "busy" was held, so they leave from the newest end: C, B, A.
    EXPECT_EQ(order, (QStringList{"busy", "C", "B", "A"}));
}

TEST(GACollectorHits, SlowEndpointKeepsOnlyTheNewestHitsAndCountsTheRest)
{
    // The limit takes effect while the collector is constructed, so the setting is needed only
    // around that line and is removed at once to leave other tests unaffected.
    testSettings().setValue("Usage/MaxQueuedHits", 3);
    HitServer server;
    server.holdFirst();
    ga::GACollector collector("UA-1", kKey, "cid");
    testSettings().remove("Usage/MaxQueuedHits");
    collector.setEndpoint(server.endpoint());
    collector.sendScreenView("busy");
    ASSERT_TRUE(server.firstArrived());
    for (const char* name : {"A", "B", "C", "D", "E"})
        collector.sendScreenView(name);
    // Five hits meet a queue of three: D pushes out A and E pushes out B, which makes 2. "busy" is
    // already in flight and takes no place. The count is exact right after the last send, with no
    // waiting.
    EXPECT_EQ(collector.droppedHits(), 2);
    server.release();
    ASSERT_TRUE(server.waitFor(4));
    QStringList order;
    for (const QByteArray& body : server.bodies())
        order << param(body, "cd");
    EXPECT_EQ(order, (QStringList{"busy", "E", "D", "C"}));
    // The count survives a restart of the queue thread.
    collector.stop();
    collector.start();
    EXPECT_EQ(collector.droppedHits(), 2);
}

TEST(GACollectorHits, ClientIdIsBracelessAndKept)
{
    // The inner scope destroys the first collector, so the second can get the same id only from
    // the stored value.
    QString first;
    {
        ga::GACollector collector("UA-1", kKey, "kept");
        first = collector.clientId();
    }
    // A UUID has 32 hex digits and 4 hyphens, 36 characters; braces would make it 38.
    EXPECT_EQ(first.size(), 36);
    EXPECT_FALSE(first.contains('{'));
    ga::GACollector again("UA-1", kKey, "kept");
    EXPECT_EQ(again.clientId(), first);
    const QString group = VNLRegistry::groupOf(kKey);
    // The stored form keeps the braces that clientId() leaves out.
    EXPECT_EQ(VNLRegistry::readString(group, "kept", QString()), "{" + first + "}");
    // A value that is no UUID is replaced.
    VNLRegistry::writeValue(group, "broken", "not-a-uuid");
    ga::GACollector fresh("UA-1", kKey, "broken");
    EXPECT_EQ(fresh.clientId().size(), 36);
}

TEST(GACollectorHits, NothingIsQueuedWithoutEndpointOrAfterStop)
{
    HitServer server;
    ga::GACollector collector("UA-1", kKey, "cid");
    // With an empty endpoint the hit is discarded rather than kept; otherwise it could be
    // delivered once the endpoint is set below.
    collector.setEndpoint(QString());
    collector.sendScreenView("nowhere");
    collector.setEndpoint(server.endpoint());
    collector.stop();
    for (int i = 0; i < 3; ++i)
        collector.sendEvent("Tool", "Zoomin");
    EXPECT_FALSE(server.waitFor(1, 300));
    // A stopped collector can be started again and keeps the endpoint it was given.
    collector.start();
    collector.sendScreenView("again");
    ASSERT_TRUE(server.waitFor(1));
    EXPECT_EQ(param(server.bodies().first(), "cd"), "again");
}

TEST(GACollectorHits, ClosedPortNeverBlocksTheCaller)
{
    ga::GACollector collector("UA-1", kKey, "cid");
    collector.setEndpoint(QString("http://127.0.0.1:%1").arg(deadPort()));
    // No report waits for the wire. Hang checks only, generous for a loaded machine: reports that waited for
    // their exchanges, one after another, would take far longer.
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < 2000; ++i)
        collector.sendEvent("Tool", QString::number(i));
    // 60000 ms for 2000 events leaves 30 ms a call on average.
    EXPECT_LT(total.elapsed(), 60000);
    QElapsedTimer stopping;
    stopping.start();
    collector.stop(); // drops and frees what is queued
    EXPECT_LT(stopping.elapsed(), 30000);
}
