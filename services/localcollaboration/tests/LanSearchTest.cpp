// The back end's server search asks the local network through the network client; a responder on
// 127.0.0.1 plays the servers (the broadcast address and port are pointed at it).
#include "KVXCWLogin.h"
#include "KVXSearcheServer.h"
#include "LocalTestEnv.h"
#include "UdpResponder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

class LanSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        responder = std::make_unique<UdpResponder>(
            "127.0.0.1", 0, [this](UdpResponder&, const QByteArray& query, const sockaddr_in& from) {
                if (query != "serverInfo")
                    return;
                UdpResponder::replyFrom("127.0.0.2", "srv-a:x:11111", from);
                UdpResponder::replyFrom("127.0.0.3", "fail", from);
                UdpResponder::replyFrom("127.0.0.4", "srv-b:y:11112", from);
                ++answered;
            });
        QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
        settings.setValue(QStringLiteral("LAN/BroadcastAddress"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("LAN/Port"), responder->port());
        settings.sync();
        login = LocalTestEnv::freshLoginManager();
        ASSERT_NE(login, nullptr);
    }
    void TearDown() override
    {
        QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
        settings.remove(QStringLiteral("LAN"));
    }

    const QStringList servers{QStringLiteral("srv-a:127.0.0.2:127.0.0.2:11111"),
                              QStringLiteral("srv-b:127.0.0.4:127.0.0.4:11112")};
    std::atomic<int> answered{0};
    std::unique_ptr<UdpResponder> responder;
    KVXCWLogin* login = nullptr;
};

} // namespace

TEST_F(LanSearchTest, FindsTheServersThatAnswerAndReportsEach)
{
    QStringList reported;
    QObject::connect(login, &KVXCWLogin::searchServerProgress, [&](const QString& text, int, int total) {
        EXPECT_EQ(total, 100);
        reported << text;
    });
    EXPECT_EQ(login->searchServers(400), servers);
    EXPECT_EQ(reported, servers);
}

TEST_F(LanSearchTest, StopEndsTheWaitWithTheAnswersSoFar)
{
    QStringList found;
    // A search of 90 s: one the stop did not end outlasts the generous bound below by far.
    std::unique_ptr<QThread> search(QThread::create([&] { found = login->searchServers(90000); }));
    search->start();
    // Loopback hands the answers over at once: they lie in the search's socket once sent.
    const bool answers = QTest::qWaitFor([&] { return answered > 0; }, 30000);
    login->stopSearchServer();
    const bool ended = search->wait(45000);
    EXPECT_TRUE(answers);
    EXPECT_TRUE(ended) << "the stop did not end the search";
    search->wait();
    EXPECT_EQ(found, servers);
}

// The login window's search controller lists what the back end finds, each server once.
TEST_F(LanSearchTest, SearchControllerListsTheLanServers)
{
    KVXSearcheServer controller;
    QStringList listed;
    QObject::connect(&controller, &KVXSearcheServer::sendServerInfo,
                     [&](KVXServerInfo server) { listed << server.hostName + "@" + server.hostIP; });
    QSignalSpy ended(&controller, &KVXSearcheServer::sendSearchEnd);
    controller.startSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 30000));
    EXPECT_EQ(listed, QStringList({QStringLiteral("srv-a@127.0.0.2"), QStringLiteral("srv-b@127.0.0.4")}));
}
