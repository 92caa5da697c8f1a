// Start-up and shut-down of the application object: the error-log rule, the log lines, the usage
// collector, engine failures, the base run, and the order in which shut-down releases everything.
#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXHttpClient.h"
#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXPULService.h"
#include "KVXQAService.h"
#include "KVXScreenshot.h"
#include "KVXUtilityMainForm.h"
#include "LogCapture.h"
#include "ShellTestSupport.h"
#include "VNLRegistry.h"
#include "hxBaseWorker.h"
#include "hxBizEngine.h"
#include "hxUser.h"
#include "hxWorkerThreadPool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using FrameworkTestEnv::app;
using FrameworkTestEnv::readFile;
using FrameworkTestEnv::writeFile;

namespace {

// The single-instance guard's lock file, as the application names it.
QString guardPath()
{
    // This has to build the same path as the application does, including the fall-back to the
    // temporary folder when there is no data folder; otherwise guardState() would report "free"
    // all the time.
    KVXAppInfo* info = KVXAppInfo::getInstance();
    QString folder = info->appInfoData(AppDataPath);
    if (folder.isEmpty())
        folder = QDir::tempPath() + '/';
    // The two-argument form of arg() replaces both markers in one pass, so a percent sign in the
    // first value is not taken for a marker.
    return folder +
           QStringLiteral("%1_%2.lock").arg(info->appInfoData(ProductNumber), info->appInfoData(AppName));
}

// Called from the destructors below, so that each event tells whether the lock file still existed
// when that object went.
QString guardState()
{
    return QFile::exists(guardPath()) ? QStringLiteral("held") : QStringLiteral("free");
}

// Records its own destruction. With false it makes Execute() fail, which is how a test gets an
// engine that is created but does not run.
class RecordingEngine : public hxBizEngine
{
public:
    explicit RecordingEngine(bool executes = true) : m_executes(executes) {}
    ~RecordingEngine() override { ShellTest::record("engine:" + guardState()); }
    bool Execute() override { return m_executes; }

private:
    bool m_executes;
};

class RecordingUser : public hxUser
{
public:
    ~RecordingUser() override { ShellTest::record("user:" + guardState()); }
};

class RecordingForm : public KVXUtilityMainForm
{
public:
    ~RecordingForm() override { ShellTest::record("main form:" + guardState()); }
};

// Counts itself as started before it sleeps and records its event afterwards. A test can thus tell
// a queued worker from a running one, and a running one from a finished one. It never looks at a
// cancel request.
class SlowWorker : public hxBaseWorker
{
public:
    explicit SlowWorker(int ms = 300) : m_ms(ms) {}
    // Shared by the tests of the process and never reset, so compare it with a value read
    // beforehand.
    static inline std::atomic<int> started{0};
    bool doWork() override
    {
        ++started;
        QThread::msleep(m_ms);
        ShellTest::record("worker");
        return true;
    }

private:
    int m_ms;
};

// A server on 127.0.0.1 that cannot be reached: its queue of one waiting connection is full, so the system
// drops every further connection request and a client's connect hangs as for a host that is down.
class UnreachableServer
{
public:
    // Binding to port 0 lets the system choose a free port, which getsockname() then reads back.
    // The filler connection is never accepted and so keeps the queue full for the lifetime of the
    // object. If a step fails, the port stays 0.
    UnreachableServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_fd, 0) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), size);
    }
    ~UnreachableServer()
    {
        ::close(m_filler);
        ::close(m_fd);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/login").arg(m_port); }
    // True while some client is stuck connecting to it (a socket in SYN-SENT towards its port).
    bool clientConnecting() const
    {
        // This table exists on Linux only. If it cannot be opened the answer is false, and a test
        // waiting for a client runs into its time limit.
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray remote =
            QStringLiteral("0100007F:%1 02 ").arg(m_port, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
        return table.readAll().contains(remote);
    }

private:
    int m_fd = -1;
    int m_filler = -1;
    int m_port = 0;
};

// A worker whose request waits for a server.
class HungRequestWorker : public hxBaseWorker
{
public:
    explicit HungRequestWorker(QString url) : m_url(std::move(url)) {}
    // Stays -1 until send() has returned, so a request that is still waiting can be told from one
    // that ended.
    static inline std::atomic<int> status{-1};
    bool doWork() override
    {
        // The event is recorded after send() returns, whatever the result, so its presence proves
        // that the call was released.
        QByteArray body("{}"), reply;
        status = KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::POST, m_url, {}, body, reply);
        ShellTest::record("request ended");
        return true;
    }

private:
    QString m_url;
};

// The texts of the application's log, without time stamps and levels.
QStringList logTexts()
{
    // The match is lazy and ends at the first level tag, so only the text after it is left, such
    // as "InitApp finished.". A line without a tag is kept whole.
    static const QRegularExpression prefix(QStringLiteral("^.*?\\[(INFO|ERROR)\\] "));
    QStringList texts;
    // Skipping empty parts keeps the final line break from adding an empty text, which would break
    // the checks on last().
    for (const QString& line : QString::fromUtf8(readFile(app()->logFile())).split('\n', Qt::SkipEmptyParts))
        texts << QString(line).remove(prefix);
    return texts;
}

// The error count is read at the time of the call, so this is to be called after FreeApp(), when
// the count is the one that was logged.
QString endLine()
{
    return QStringLiteral("[CONTRAVA-%1 end with %2 errors]")
        .arg(app()->appVersion())
        .arg(KVXLog::errorCount());
}

// The usage server factory and the log belong to the process and not to a test, so both are reset
// after each one.
class StartStopTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        KVXRhyClient::setServerFactory({});
        KVXLog::closeLog();
    }
};

} // namespace

// The end of the previous log decides. With no end line, or with one that reports errors, that log
// replaces the error log; with "0 errors" the older error log stays. The middle case expects
// exactly the two lines of the previous log, which shows that nothing was appended to the older
// text.
TEST_F(StartStopTest, ErrorLogIsReplacedNeverAppended)
{
    struct Case
    {
        const char* name;
        const char* previousLog;
        const char* expectedErrorLog;
    } cases[] = {
        {"crashed run", "old run\n", "old run\n"},
        {"run with errors", "a\n[CONTRAVA-2.1.0.0 end with 2 errors]\n",
         "a\n[CONTRAVA-2.1.0.0 end with 2 errors]\n"},
        {"clean run", "a\n[CONTRAVA-2.1.0.0 end with 0 errors]\n", "older error log\n"},
    };
    app()->logSupported = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases start the application again without FreeApp() between them, so the log is
        // closed before its file is rewritten.
        KVXLog::closeLog();
        writeFile(app()->logFile(), c.previousLog);
        writeFile(app()->logErrorFile(), "older error log\n");
        ASSERT_TRUE(app()->InitApp());
        EXPECT_EQ(readFile(app()->logErrorFile()), c.expectedErrorLog);
        const QStringList texts = logTexts();
        ASSERT_FALSE(texts.isEmpty());
        // The start line comes first after what the log writes itself when it opens.
        const int start = texts.indexOf("[CONTRAVA-2.1.0.0 start]");
        // indexOf() gives -1 for a missing line. A missing start line fails here, and a missing
        // engine line fails the next check because the start index is at least 0.
        EXPECT_GE(start, 0) << texts.join('\n').toStdString();
        EXPECT_LT(start, texts.indexOf("Init Engine..."));
        EXPECT_TRUE(texts.contains("UiConfig: " + KVXAppInfo::getInstance()->uiConfigFile()));
        EXPECT_EQ(texts.last(), "InitApp finished.");
        EXPECT_FALSE(texts.join('\n').contains("old run"));
    }
    app()->FreeApp();
    EXPECT_EQ(logTexts().last(), endLine());
}

// logSupported is not switched on here. Both files are put into a known state first: one with text
// that must survive, the other absent.
TEST_F(StartStopTest, LoggingOffWritesNothing)
{
    writeFile(app()->logFile(), "previous\n");
    QFile::remove(app()->logErrorFile());
    ASSERT_TRUE(app()->InitApp());
    app()->FreeApp();
    EXPECT_EQ(readFile(app()->logFile()), "previous\n");
    EXPECT_FALSE(QFile::exists(app()->logErrorFile()));
}

TEST_F(StartStopTest, UsageLogCollectorStartsWithoutMeasurementHits)
{
    app()->logSupported = true;
    app()->collectorType = KVXCollector::RhyCollectorType;
    // Written before InitApp(), which has to pick the value up and hand it to the usage client.
    VNLRegistry::writeValue(VNLRegistry::groupOf(app()->appRegPath()), "InstallerID", "inst-7");
    ShellTest::useRecordingRhyServer();
    // The record list is static, so starts from earlier tests have to be cleared before the exact
    // comparison below.
    ShellTest::rhyLog() = {};
    ASSERT_TRUE(app()->InitApp());
    const QStringList texts = logTexts();
    EXPECT_TRUE(texts.contains("Init Collecting : 2...")) << texts.join('\n').toStdString();
    EXPECT_FALSE(texts.contains("Init GACollector"));
    EXPECT_EQ(ShellTest::rhyLog().starts, QStringList{"CONTRAVA 2.1.0.0"});
    EXPECT_EQ(KVXRhyClient::m_strInstallerId, "inst-7");
    app()->FreeApp();
}

// Both ways an engine can fail must make InitApp() return false with the matching error as the
// last log text. A later run() returns -1 and leaves that text last.
TEST_F(StartStopTest, EngineFailuresStopStartUp)
{
    struct Case
    {
        const char* name;
        std::function<hxBizEngine*()> factory;
        const char* error;
    } cases[] = {
        {"not made", [] { return static_cast<hxBizEngine*>(nullptr); }, "The Engine create failed."},
        {"does not run", [] { return static_cast<hxBizEngine*>(new RecordingEngine(false)); },
         "The Engine execute failed."},
    };
    app()->logSupported = true;
    // A working form factory is supplied on purpose: the missing form then shows that run()
    // stopped early, not that no form could be made.
    app()->mainFormFactory = [] { return new RecordingForm; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app()->engineFactory = c.factory;
        EXPECT_FALSE(app()->InitApp());
        QStringList texts = logTexts();
        EXPECT_EQ(texts.last(), c.error);
        EXPECT_FALSE(texts.contains("InitApp finished."));
        EXPECT_EQ(app()->run(), -1);
        texts = logTexts();
        EXPECT_EQ(texts.last(), c.error);
        EXPECT_EQ(app()->currentMainForm(), nullptr) << "no main form after a failed start";
    }
    app()->FreeApp();
}

// The first run() has no form factory and fails. The second has one, and must show the form and
// return 0 at once instead of waiting in an event loop.
TEST_F(StartStopTest, BaseRunShowsTheFormAndReturnsOutsideTheLoop)
{
    app()->logSupported = true;
    EXPECT_EQ(app()->run(), -1) << "no main form";
    EXPECT_TRUE(logTexts().contains("CreateMainForm failed."));

    app()->mainFormFactory = [] { return new RecordingForm; };
    EXPECT_EQ(app()->run(), 0);
    auto* form = qobject_cast<KVXUtilityMainForm*>(app()->currentMainForm());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->windowTitle(), "Harlo CONTRAVA");
    EXPECT_NE(form->uiFacade(), nullptr);
    app()->FreeApp();
    EXPECT_EQ(app()->currentMainForm(), nullptr);
    EXPECT_EQ(logTexts().last(), endLine());
}

// Nothing was started, yet each call has to get through and write its two closing lines, hence the
// counts of 2. The lines come from LogCapture because the log file is not switched on in this
// test.
TEST_F(StartStopTest, FreeAppTwiceOnAnEmptyApplication)
{
    LogCapture log;
    app()->FreeApp();
    app()->FreeApp();
    const QStringList texts = log.lines();
    EXPECT_EQ(texts.count("FreeApp finished."), 2) << log.text();
    EXPECT_EQ(texts.count(QStringLiteral("[CONTRAVA-2.1.0.0 end with %1 errors]").arg(KVXLog::errorCount())),
              2);
    EXPECT_EQ(texts.last(), endLine());
}

// The request would wait for a five-minute connect time-out: the quit aborts it. A hang check only,
// generous for a loaded machine.
TEST_F(StartStopTest, QuitDoesNotWaitForARequestToAnUnreachableServer)
{
    // Declared first so that it is destroyed last and stays unreachable for the whole test.
    UnreachableServer server;
    ASSERT_TRUE(app()->InitApp());
    KVXNetworkProxy patient;
    // Both limits are ten times the 30 seconds allowed for the quit below, so a shut-down that
    // waited for them would fail the check.
    patient.requestTimeout = 300000;
    patient.connectTimeout = 300000;
    KVXNetwork::getInstance()->setProxy(patient);
    (new HungRequestWorker(server.url()))->runInThread();
    // The quit must meet a request that is already stuck in its connect. Without this wait the
    // worker might still be queued and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.clientConnecting(); }, 30000));
    QElapsedTimer quit;
    quit.start();
    app()->FreeApp();
    EXPECT_LT(quit.elapsed(), 30000);
    EXPECT_TRUE(ShellTest::events().contains("request ended"));
    // The status may be any failure value; only a successful reply is ruled out.
    EXPECT_NE(HungRequestWorker::status, 200);
    EXPECT_TRUE(hxWorkerThreadPool::getInstance()->runningWorkers().isEmpty());
    // A new start talks to servers again.
    ASSERT_TRUE(app()->InitApp());
    // Shut-down aborts transfers for the whole process, so start-up has to lift that again.
    EXPECT_FALSE(KVXHttpClient::transfersAborted());
    app()->FreeApp();
    // The second FreeApp() has aborted transfers again. They are resumed, and the network object
    // with its five-minute limits is dropped, so that later tests are not affected.
    KVXHttpClient::resumeTransfers();
    KVXNetwork::delInstance();
}

TEST_F(StartStopTest, ShutDownReleasesInOrder)
{
    app()->logSupported = true;
    app()->collectorType = KVXCollector::RhyCollectorType;
    ShellTest::useRecordingRhyServer();
    app()->engineFactory = [] { return static_cast<hxBizEngine*>(new RecordingEngine); };
    app()->userFactory = [] { return static_cast<hxUser*>(new RecordingUser); };
    app()->mainFormFactory = [] { return new RecordingForm; };
    // The call does more than ask: after it this process holds the lock file, as the next line
    // checks. Without it the engine event would read "free".
    ASSERT_FALSE(app()->IsRuning());
    ASSERT_TRUE(QFile::exists(guardPath())) << guardPath().toStdString();
    ASSERT_TRUE(app()->InitApp());
    // The form and the user are fetched here so that they exist when the shut-down begins; an
    // object that was never made would leave no event.
    ASSERT_NE(app()->getMainForm(), nullptr);
    ASSERT_NE(app()->getUser(), nullptr);
    // These services are not subclassed, so their end is seen through signals. For the last one it
    // is the freed signal, and the object itself is deleted at the end of the test.
    QObject::connect(KVXPULService::getInstance(), &QObject::destroyed, [] { ShellTest::record("PUL"); });
    QObject::connect(KVXScreenshot::getInstance(), &QObject::destroyed,
                     [] { ShellTest::record("screenshot"); });
    QObject::connect(KVXQAService::getInstance(), &KVXQAService::freed, [] { ShellTest::record("QA"); });
    (new SlowWorker)->runInThread();

    app()->FreeApp();
    // The worker's 300 ms are waited for before anything is released. The engine goes while the
    // lock file still exists, the form and the user after it has gone. The collector is last, so
    // it is still there while the others shut down.
    const QStringList expected = {"worker",     "engine:held", "main form:free", "user:free", "PUL",
                                  "screenshot", "QA",          "collector"};
    EXPECT_EQ(ShellTest::events(), expected) << ShellTest::events().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(guardPath()));
    const QStringList texts = logTexts();
    // Guards the index of the last but one line below.
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(texts.size() - 2), "FreeApp finished.");
    EXPECT_EQ(texts.last(), endLine());
    EXPECT_TRUE(texts.contains("Waiting for 1 workers complete...")) << texts.join('\n').toStdString();
    KVXQAService::delInstance();
}

// The shut-down waits 100 ms but the worker sleeps 2500 ms, so FreeApp() returns while it is still
// running. The engine and the user must then be left alone, since a running worker may still use
// them.
TEST_F(StartStopTest, WorkersThatOutliveShutDownKeepTheEngineAndUser)
{
    // A short wait, and a worker that ignores being cancelled.
    VNLRegistry::writeValue("Workers", "ShutdownTimeoutMs", 100);
    app()->logSupported = true;
    // Caught by the factory so that the test can delete the engine itself, as the shut-down leaves
    // it alive here.
    RecordingEngine* engine = nullptr;
    app()->engineFactory = [&engine] { return static_cast<hxBizEngine*>(engine = new RecordingEngine); };
    app()->userFactory = [] { return static_cast<hxUser*>(new RecordingUser); };
    ASSERT_TRUE(app()->InitApp());
    hxUser* user = app()->getUser();
    // The counter may already be above zero from another test, so the wait below looks for an
    // increase.
    const int startedBefore = SlowWorker::started;
    (new SlowWorker(2500))->runInThread();
    // Under way, not still queued: a queued one would not outlive the shut-down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SlowWorker::started > startedBefore; }, 30000));

    app()->FreeApp();
    // An empty list shows two things: neither object was destroyed, and the worker had not
    // finished when FreeApp() returned.
    EXPECT_TRUE(ShellTest::events().isEmpty()) << ShellTest::events().join(", ").toStdString();
    EXPECT_TRUE(logTexts().contains("Workers still run: the engine and the user are kept until exit."));
    EXPECT_EQ(logTexts().last(), endLine());
    // The next start makes its own; these two go once the worker is done.
    hxWorkerThreadPool::getInstance()->waitForDone(-1);
    // Checked before the deletions, because the two destructors add events of their own.
    EXPECT_EQ(ShellTest::events(), QStringList{"worker"});
    // Deleted only after the unlimited wait above, when no worker can be using them any more.
    delete engine;
    delete user;
}
