// LAN server discovery against UDP responders on loopback addresses: the broadcast address and port are
// pointed at a responder on 127.0.0.1, host names resolve through the test's own table.
#include "KVXLanDiscovery.h"
#include "KVXNetwork.h"
#include "TestSettings.h"
#include "UdpResponder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

class LanDiscovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testSettings().setValue(QStringLiteral("LAN/BroadcastAddress"), QStringLiteral("127.0.0.1"));
        KVXLanDiscovery::setResolver([](const QString& host) {
            QList<QHostAddress> addresses;
            for (const QString& part : host.split(QLatin1Char(',')))
                addresses << QHostAddress(part);
            return addresses;
        });
    }
    void TearDown() override
    {
        KVXLanDiscovery::setResolver(nullptr);
        KVXNetwork::delInstance();
    }
    // Serves on 127.0.0.1 at the LAN port.
    std::unique_ptr<UdpResponder> serve(const char* ip, UdpResponder::Script script)
    {
        auto responder = std::make_unique<UdpResponder>(ip, 0, std::move(script));
        testSettings().setValue(QStringLiteral("LAN/Port"), responder->port());
        return responder;
    }

    KVXNetwork* net = KVXNetwork::getInstance();
};

struct Reports
{
    QStringList texts;
    QList<int> positions;
    static void record(void* client, QString& text, int position, int total)
    {
        auto* self = static_cast<Reports*>(client);
        self->texts << text;
        self->positions << position;
        EXPECT_EQ(total, 100);
    }
};

TEST_F(LanDiscovery, SearchCollectsThreeFieldAnswersInArrivalOrder)
{
    auto responder = serve("127.0.0.1", [](UdpResponder&, const QByteArray& query, const sockaddr_in& from) {
        if (query != "serverInfo")
            return;
        UdpResponder::replyFrom("127.0.0.2", "A:x:5432", from);
        UdpResponder::replyFrom("127.0.0.4", "fail", from);
        UdpResponder::replyFrom("127.0.0.4", "C:5434", from);
        UdpResponder::replyFrom("127.0.0.4", QByteArray(600, 'z') + "::", from);
        UdpResponder::replyFrom("127.0.0.3", "B:y:5433", from);
        UdpResponder::replyFrom("127.0.0.4", "\xff\xfe:garbage", from);
    });
    Reports reports;
    const QStringList found = net->searchServers(400, &reports, &Reports::record);
    EXPECT_EQ(found, QStringList({QStringLiteral("A:127.0.0.2:127.0.0.2:5432"),
                                  QStringLiteral("B:127.0.0.3:127.0.0.3:5433")}));
    EXPECT_EQ(reports.texts, found);
    for (int position : reports.positions)
        EXPECT_TRUE(position >= 0 && position <= 100) << position;
}

TEST_F(LanDiscovery, NegativeTimeOutEndsAtOnce)
{
    auto responder = serve("127.0.0.1", [](UdpResponder&, const QByteArray&, const sockaddr_in&) {});
    Reports reports;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(net->searchServers(-1, &reports, &Reports::record).isEmpty());
    // A hang check only, generous for a loaded machine; that it asked nobody shows below.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(reports.texts, QStringList({QString()}));
    EXPECT_EQ(reports.positions, QList<int>({100}));
    EXPECT_EQ(responder->queries(), 0);
}

TEST_F(LanDiscovery, StopFromAnotherThreadEndsEverySearch)
{
    std::atomic<int> replies{0};
    auto responder = serve("127.0.0.1", [&](UdpResponder&, const QByteArray&, const sockaddr_in& from) {
        UdpResponder::replyFrom("127.0.0.2", "A:x:5432", from);
        ++replies;
    });
    QStringList first, second;
    // Searches of 90 s: one the stop did not end outlasts the generous bounds below by far.
    std::unique_ptr<QThread> one(
        QThread::create([&] { first = net->searchServers(90000, nullptr, nullptr); }));
    std::unique_ptr<QThread> two(
        QThread::create([&] { second = net->searchServers(90000, nullptr, nullptr); }));
    QElapsedTimer clock;
    clock.start();
    one->start();
    two->start();
    // Both searches have sent their query (and so are waiting) once the responder saw two; the answers
    // lie in their sockets once sent (loopback hands a datagram over at once).
    while (replies < 2 && clock.elapsed() < 30000)
        QThread::msleep(5);
    net->stopSearchServer();
    const bool ended = one->wait(45000) && two->wait(15000);
    EXPECT_TRUE(ended) << "the searches ran on after the stop";
    one->wait();
    two->wait();
    EXPECT_EQ(first, QStringList({QStringLiteral("A:127.0.0.2:127.0.0.2:5432")}));
    EXPECT_EQ(second, first);
}

TEST_F(LanDiscovery, PortFromTheSecondAddressAfterTheFirstStaysSilent)
{
    auto responder =
        serve("127.0.0.6", [](UdpResponder& self, const QByteArray& query, const sockaddr_in& from) {
            if (query == "port")
                self.reply("8080", from);
        });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(net->serverPort(QStringLiteral("127.0.0.5,127.0.0.6")), QStringLiteral("8080"));
    // The silent first address had its 3 s; the upper bound is a hang check, generous for a loaded machine.
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(LanDiscovery, PortSkipsFailAndStateReturnsItAsIs)
{
    auto responder =
        serve("127.0.0.1", [](UdpResponder& self, const QByteArray& query, const sockaddr_in& from) {
            self.reply(query == "port" ? QByteArray("fail") : QByteArray("fail"), from);
        });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(net->serverPort(QStringLiteral("127.0.0.1")), QString());
    EXPECT_EQ(net->serverState(QStringLiteral("127.0.0.1")), QStringLiteral("fail"));
    // A hang check only, generous for a loaded machine.
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(LanDiscovery, OnlyTheQueriedAddressIsHeard)
{
    // A stranger answers first, then an oversized datagram from the right address, then the real answer.
    auto responder =
        serve("127.0.0.1", [](UdpResponder& self, const QByteArray& query, const sockaddr_in& from) {
            UdpResponder::replyFrom("127.0.0.9", query == "port" ? "1" : "running-elsewhere", from);
            self.reply(QByteArray(513, 'x'), from);
            self.reply(query == "port" ? "5432" : "running", from);
        });
    EXPECT_EQ(net->serverPort(QStringLiteral("127.0.0.1")), QStringLiteral("5432"));
    EXPECT_EQ(net->serverState(QStringLiteral("127.0.0.1")), QStringLiteral("running"));
}

TEST_F(LanDiscovery, StrangersAloneGiveNoAnswer)
{
    auto responder = serve("127.0.0.1", [](UdpResponder&, const QByteArray&, const sockaddr_in& from) {
        UdpResponder::replyFrom("127.0.0.9", "installed", from);
    });
    EXPECT_EQ(net->serverState(QStringLiteral("127.0.0.1")), QStringLiteral("uninstalled"));
}

TEST_F(LanDiscovery, HostWithoutIPv4AddressesAnswersAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(net->serverPort(QStringLiteral("::1")), QString());
    EXPECT_EQ(net->serverState(QStringLiteral("::1")), QStringLiteral("uninstalled"));
    // A hang check only, generous for a loaded machine.
    EXPECT_LT(clock.elapsed(), 30000);
}

} // namespace
