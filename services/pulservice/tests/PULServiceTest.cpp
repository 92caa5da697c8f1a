/*
 * Runs the service against a recording server, put in place through PULCom's factory. A test calls
 * the service and reads the recorded calls, or raises an event on the server and follows it
 * through the client to the console, a reply or the signal. The fixture clears the call list and
 * installs the factory before a test and deletes the service afterwards, so no client carries over
 * to the next one.
 */
#include "CSink.h"
#include "KVXPULService.h"
#include "PULCom.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

// A cloud-message server that records its calls and lets the test raise events from any thread.
class FakePULServer : public IPULServer
{
public:
    // Static, so the record outlives the server: a test can still read the final "3" after stop
    // has deleted it. It has no lock of its own; in the two-thread test the entries are added
    // under the service's mutex.
    static QStringList& calls()
    {
        static QStringList list;
        return list;
    }
    static FakePULServer*& last()
    {
        static FakePULServer* server = nullptr;
        return server;
    }
    bool events = true;

    FakePULServer() { last() = this; }
    ~FakePULServer() override
    {
        // A newer server may already have registered itself, and its pointer must stay.
        if (last() == this)
            last() = nullptr;
    }
    void connectClient(const QString& product, const QString& version, const QString& user) override
    {
        calls() << QString("1:%1,%2,%3").arg(product, version, user);
    }
    void activate() override { calls() << "2"; }
    void disconnectClient() override { calls() << "3"; }
    void sendLocalMessage(const QString& target, const QString& message) override
    {
        calls() << "4:" + target;
        lastLocalMessage = message;
    }
    void sendNetMessage(const QString& message) override { calls() << "6:" + message; }
    bool hasConnectionPoint() override { return events; }
    bool advise(CSink* sink, quint32* cookie) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sink = sink;
        *cookie = 77;
        return true;
    }
    void unadvise(quint32 cookie) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cookie == 77)
            m_sink = nullptr;
    }
    // The lock is held while the sink runs, so unadvise waits for an event in progress and none
    // reaches the sink after it returns. Without a sink the result is -1, which the tests tell
    // from the 0 of a delivered event.
    long raise(int dispId, const QVariantList& arguments)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sink ? m_sink->Invoke(dispId, arguments) : -1;
    }
    QString lastLocalMessage;

private:
    std::mutex m_mutex;
    CSink* m_sink = nullptr;
};

// Catches what the client writes to the console.
class ConsoleCapture
{
public:
    ConsoleCapture() : m_out(std::cout.rdbuf(m_text.rdbuf())), m_wout(std::wcout.rdbuf(m_wide.rdbuf())) {}
    // Puts the old buffers back before the members are destroyed; otherwise std::cout would keep
    // pointing at a dead buffer.
    ~ConsoleCapture()
    {
        std::cout.rdbuf(m_out);
        std::wcout.rdbuf(m_wout);
    }
    std::string text() const { return m_text.str(); }
    std::wstring wide() const { return m_wide.str(); }

private:
    std::ostringstream m_text;
    std::wostringstream m_wide;
    std::streambuf* m_out;
    std::wstreambuf* m_wout;
};

class PULServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakePULServer::calls().clear();
        made = 0;
        // The factory holds the fixture's address, so TearDown has to take it out again.
        PULCom::setServerFactory([this](long*) -> IPULServer* {
            ++made;
            return new FakePULServer;
        });
    }
    void TearDown() override
    {
        KVXPULService::delInstance();
        PULCom::setServerFactory({});
    }
    int made = 0;
};

QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

TEST_F(PULServiceTest, SameUserOnceAnotherUserRestarts)
{
    KVXPULService* service = KVXPULService::getInstance();
    service->start("PC", "1.0", "ann");
    service->start("PC", "1.0", "ann");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(FakePULServer::calls(), (QStringList{"1:PC,1.0,ann", "2"}));
    // Another user goes through stopLocked first, which is why "3" for ann comes before "1" for
    // bob.
    service->start("PC", "1.0", "bob");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(FakePULServer::calls(), (QStringList{"1:PC,1.0,ann", "2", "3", "1:PC,1.0,bob", "2"}));
    service->sendNetMsg("hi");
    EXPECT_EQ(FakePULServer::calls().last(), "6:hi");
    service->stop();
    EXPECT_EQ(FakePULServer::calls().last(), "3");
    EXPECT_EQ(FakePULServer::last(), nullptr);
}

TEST_F(PULServiceTest, CheckUpgradeNeedsAStart)
{
    KVXPULService* service = KVXPULService::getInstance();
    service->checkUpgrade("2.0");
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(FakePULServer::calls().isEmpty());
    service->start("PC", "1.0", "ann");
    service->checkUpgrade("2.0");
    EXPECT_EQ(FakePULServer::calls().last(), "4:LRMV");
    const QJsonObject request = json(FakePULServer::last()->lastLocalMessage);
    // Type 2 is the number checkUpgrade passes to sendUpgradeRequest, and the version is its
    // argument, not the 1.0 given to start.
    EXPECT_EQ(request, (QJsonObject{{"type", 2}, {"bits", 32}, {"version", "2.0"}}));
    EXPECT_TRUE(FakePULServer::last()->lastLocalMessage.contains("\n    ")); // indented
}

TEST_F(PULServiceTest, UpgradeHelperRules)
{
    KVXPULService* service = KVXPULService::getInstance();
    service->start("PC", "3.1", "ann");
    FakePULServer* server = FakePULServer::last();
    const QString canUpdate = "{\"type\": 1, \"can_update\": \"1\"}";
    struct Case
    {
        QString client;
        QString message;
        bool answers;
    };
    // Only the first case is answered. The others each break one condition: the place of "type",
    // the value of can_update, or the exact, case-sensitive match of the client id.
    const Case cases[] = {
        {"LRMV", canUpdate, true},
        {"LRMV", "type: \"can_update\": \"1\"", false}, // "type" at position 0
        {"LRMV", "{\"type\": 1, \"can_update\": \"0\"}", false},
        {"LRMVX", canUpdate, false},
        {"lrmv", canUpdate, false},
    };
    for (const Case& c : cases) {
        FakePULServer::calls().clear();
        ConsoleCapture console;
        EXPECT_EQ(server->raise(CSink::LocalMessage, {c.client, "u1", c.message}), 0);
        EXPECT_EQ(FakePULServer::calls().contains("4:LRMV"), c.answers)
            << qPrintable(c.client + " " + c.message);
        EXPECT_NE(console.text().find("Recv Local Msg:" + c.client.toStdString() + "\nClientId="),
                  std::string::npos);
        EXPECT_NE(console.text().find("UserId=u1\nMsg=" + c.message.toStdString() + "\n"), std::string::npos);
    }
    FakePULServer::calls().clear();
    // The reply to an event has type 4 and takes its version from start, here 3.1.
    server->raise(CSink::LocalMessage, {"LRMV", "u1", canUpdate});
    EXPECT_EQ(json(server->lastLocalMessage), (QJsonObject{{"type", 4}, {"bits", 32}, {"version", "3.1"}}));
}

TEST_F(PULServiceTest, ConsoleLinesAndUnknownDispatchIds)
{
    KVXPULService::getInstance()->start("PC", "1.0", "ann");
    FakePULServer* server = FakePULServer::last();
    ConsoleCapture console;
    // An id with no handler still returns 0; its trace is the line on the wide stream, which is
    // why both streams are captured.
    EXPECT_EQ(server->raise(7, {}), 0);
    EXPECT_EQ(server->raise(CSink::ConnectionStatusChanged, {0}), 0);
    EXPECT_EQ(server->raise(CSink::ConnectionStatusChanged, {3}), 0);
    EXPECT_EQ(server->raise(CSink::UserMessage, {"u2", "hello"}), 0);
    EXPECT_EQ(server->raise(CSink::ServerMessage, {}), 0); // missing arguments read as empty
    EXPECT_EQ(console.wide(), L"Invalid interface.\n");
    EXPECT_EQ(console.text(), "Connection status changed: offline\nConnection status changed: online\n"
                              "Recv User Msg:\nUserId=u2\nMsg=hello\nRecv Server Msg=\n");
}

TEST_F(PULServiceTest, WithoutServerTheClientStillCountsAsStarted)
{
    PULCom::setServerFactory({});
    ConsoleCapture console;
    KVXPULService* service = KVXPULService::getInstance();
    service->start("PC", "1.0", "ann");
    // The client is kept although it has no server, so this start returns at the user check and
    // the failure is printed once.
    service->start("PC", "1.0", "ann");
    service->checkUpgrade("2.0");
    service->sendNetMsg("x");
    EXPECT_EQ(console.text(), "Failed to create server instance. HR = -2147221164\n");
    service->stop();
}

TEST_F(PULServiceTest, ServerWithoutEventsIsStillAnnounced)
{
    PULCom::setServerFactory([](long*) -> IPULServer* {
        auto* server = new FakePULServer;
        server->events = false;
        return server;
    });
    ConsoleCapture console;
    KVXPULService::getInstance()->start("PC", "1.0", "ann");
    EXPECT_EQ(console.text(), "connection point not supported.\n");
    EXPECT_EQ(FakePULServer::calls(), (QStringList{"1:PC,1.0,ann", "2"}));
    // Without a connection point the constructor does not reach advise, so the server has no sink
    // and raise gives -1.
    EXPECT_EQ(FakePULServer::last()->raise(CSink::ServerMessage, {"x"}), -1);
}

namespace {

// Notes the text and the thread it arrived on. connect takes onMessage as a member pointer, so the
// class needs no Q_OBJECT.
class Receiver : public QObject
{
public:
    QString message;
    QThread* thread = nullptr;
    void onMessage(const QString& msg)
    {
        message = msg;
        thread = QThread::currentThread();
    }
};

} // namespace

TEST_F(PULServiceTest, ServerMessageFromForeignThreadArrivesQueued)
{
    KVXPULService* service = KVXPULService::getInstance();
    Receiver receiver;
    QObject::connect(service, &KVXPULService::sigReceivedServerMsg, &receiver, &Receiver::onMessage);
    service->start("PC", "1.0", "ann");
    FakePULServer* server = FakePULServer::last();
    ConsoleCapture console;
    std::thread foreign([server] { server->raise(CSink::ServerMessage, {QString::fromUtf8("新版本")}); });
    // Joining first means the signal has already been emitted, so an empty message below shows
    // that it is queued and not merely late.
    foreign.join();
    EXPECT_TRUE(receiver.message.isEmpty()); // not delivered on the server's thread
    QElapsedTimer timer;
    timer.start();
    // The queued call runs only when this thread handles events; the 30 second limit ends the wait
    // if it does not come.
    while (receiver.message.isEmpty() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(receiver.message, QString::fromUtf8("新版本"));
    EXPECT_EQ(receiver.thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(console.text(), "Recv Server Msg=新版本\n");
}

TEST_F(PULServiceTest, StartAndStopFromTwoThreads)
{
    KVXPULService* service = KVXPULService::getInstance();
    std::thread worker([service] {
        // Even passes start bob and odd ones ann, so no two starts in a row name the same user and
        // each has to build a client.
        for (int i = 0; i < 200; ++i)
            service->start("PC", "1.0", i % 2 ? "ann" : "bob");
    });
    for (int i = 0; i < 200; ++i) {
        service->stop();
        service->checkUpgrade("2.0");
    }
    worker.join();
    // The worker's last start may have come after the last stop of the loop, so one more is needed
    // once it has ended.
    service->stop();
    EXPECT_EQ(FakePULServer::last(), nullptr);
}
