// Workers and the worker pool: log lines, who deletes a worker, the thread limit and bounded shut-down.
#include "LogCapture.h"
#include "VNLRegistry.h"
#include "hxBaseWorker.h"
#include "hxWorkerThreadPool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

// Its false result is what drives the "run failed." line that the first test expects.
class FailingWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    bool doWork() override { return false; }
};

class SucceedingWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    // A null counter means the test does not count deletions. A counter that is passed must
    // outlive the worker, because the destructor writes through the pointer.
    explicit SucceedingWorker(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~SucceedingWorker() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    bool doWork() override { return true; }

private:
    // Atomic because a pool thread may run the destructor while the test's thread owns the
    // counter.
    std::atomic<int>* m_destroyed;
};

// Counts how many of its kind run at once.
class CountingWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    // Static because the test reads these after the pool has deleted the workers.
    static std::atomic<int> running;
    static std::atomic<int> peak;
    static std::atomic<bool> gaveUp;
    bool doWork() override
    {
        // The pre-increment counts this worker too, so a worker running alone sees 1.
        const int now = ++running;
        int seen = peak.load();
        // Raises the peak without losing another thread's higher value: a failed exchange reloads
        // seen. With now 3 and seen 1, a rival storing 2 causes one more try, while a rival
        // storing 4 ends the loop.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        // Each stays until the pool has run two at once, however late a busy machine starts the second;
        // a pool that runs one at a time is waited for once only.
        QElapsedTimer held;
        held.start();
        // gaveUp is shared, so once one worker has waited its 30 seconds the later ones skip the
        // wait.
        while (peak.load() < 2 && !gaveUp) {
            if (held.elapsed() > 30000)
                gaveUp = true;
            QThread::msleep(1);
        }
        // Holds the thread a little longer, so that workers beyond the second can overlap and show
        // up in the peak.
        QThread::msleep(20);
        --running;
        return true;
    }
};
std::atomic<int> CountingWorker::running{0};
std::atomic<int> CountingWorker::peak{0};
std::atomic<bool> CountingWorker::gaveUp{false};

// Ignores cancel() until the test lets it go.
class StubbornWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    // The test and the worker's thread talk only through these three flags, which outlive the
    // worker.
    static std::atomic<bool> release;
    static std::atomic<bool> cancelled;
    static std::atomic<bool> started;
    bool doWork() override
    {
        started = true;
        // Bounded, so that a test failing before it lets go does not hang.
        QElapsedTimer held;
        held.start();
        while (!release && held.elapsed() < 60000)
            QThread::msleep(5);
        return true;
    }
    // Only records the call. doWork() does not look at this flag, so the worker keeps its thread
    // until release is set or its minute is over.
    void cancel() override { cancelled = true; }
};
std::atomic<bool> StubbornWorker::release{false};
std::atomic<bool> StubbornWorker::cancelled{false};
std::atomic<bool> StubbornWorker::started{false};

// Naming the DeferredDelete type makes Qt carry out pending deleteLater() calls here, without an
// event loop having to turn. The null receiver covers all objects of the calling thread.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Worker, FailedRunLogsThreeLinesInOrder)
{
    LogCapture log;
    auto* worker = new FailingWorker;
    worker->run();
    // The "released." line is written on deletion, so the flush must come before the log is
    // compared.
    flushDeferredDeletes();
    EXPECT_EQ(log.text(), "[Worker]: FailingWorker is runing...\n[Worker]: FailingWorker run failed.\n"
                          "[Worker]: FailingWorker released.");
}

TEST(Worker, NeverRunWorkerReleasedWithEmptyName)
{
    LogCapture log;
    // The name in the line is empty because nothing has run or named this worker, hence the two
    // spaces before "released.".
    delete new SucceedingWorker;
    EXPECT_EQ(log.text(), "[Worker]:  released.");
    // Created after the log check, so its own release line cannot disturb it. Asking for the name
    // is enough to get it, without a run.
    SucceedingWorker named;
    EXPECT_EQ(named.workerName(), "SucceedingWorker");
}

TEST(Worker, DirectRunStaysAliveUntilTheEventLoopTurns)
{
    LogCapture log;
    // QPointer turns null when the object is destroyed, which lets the test watch the deletion
    // without touching freed memory.
    QPointer<SucceedingWorker> worker = new SucceedingWorker;
    QSignalSpy done(worker.data(), &hxBaseWorker::sigWorkdone);
    worker->run();
    ASSERT_FALSE(worker.isNull());
    EXPECT_EQ(done.count(), 1);
    flushDeferredDeletes();
    EXPECT_TRUE(worker.isNull());
    EXPECT_TRUE(log.contains("[Worker]: SucceedingWorker run successful."));
}

TEST(Worker, PoolWorkerIsDeletedByThePoolWithoutWorkDone)
{
    std::atomic<int> destroyed{0};
    auto* worker = new SucceedingWorker(&destroyed);
    int workDone = 0;
    // With no context object the lambda would run in whichever thread emits the signal. The plain
    // int is therefore read only after waitForDone().
    QObject::connect(worker, &hxBaseWorker::sigWorkdone, [&workDone] { ++workDone; });
    worker->runInThread();
    ASSERT_TRUE(hxWorkerThreadPool::getInstance()->waitForDone(30000));
    // No flush is needed here, unlike after a direct run: the worker must be gone by the time the
    // wait returns.
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(workDone, 0);
}

TEST(WorkerPool, RunsAtMostIdealThreadCountPlusOne)
{
    hxWorkerThreadPool* pool = hxWorkerThreadPool::getInstance();
    const int limit = QThread::idealThreadCount() + 1;
    EXPECT_EQ(pool->maxThreadCount(), limit);
    CountingWorker::peak = 0;
    // Three more workers than threads, so some have to queue: with 8 ideal threads the limit is 9
    // and 12 workers are started.
    for (int i = 0; i < limit + 3; ++i)
        (new CountingWorker)->runInThread();
    ASSERT_TRUE(pool->waitForDone(60000));
    EXPECT_LE(CountingWorker::peak.load(), limit);
    // The lower bound shows that workers really overlapped; without it a pool running one at a
    // time would pass the check above.
    EXPECT_GE(CountingWorker::peak.load(), std::min(limit, 2));
}

TEST(WorkerPool, ShutdownWithNeverEndingWorkerReturnsAfterTheDeadline)
{
    LogCapture log;
    hxWorkerThreadPool* pool = hxWorkerThreadPool::getInstance();
    (new StubbornWorker)->runInThread();
    // Shut-down must meet a running worker, not a queued one, or the test would not exercise the
    // deadline.
    ASSERT_TRUE(QTest::qWaitFor([] { return StubbornWorker::started.load(); }, 30000));
    QElapsedTimer clock;
    clock.start();
    const QStringList left = pool->shutdown(200);
    const qint64 took = clock.elapsed();
    EXPECT_EQ(left, QStringList({"StubbornWorker"}));
    EXPECT_TRUE(StubbornWorker::cancelled.load());
    EXPECT_GE(took, 200);
    // A hang check only: the worker would hold the shut-down for its full minute.
    EXPECT_LT(took, 200 + hxWorkerThreadPool::kCancelGraceMs + 30000);
    EXPECT_TRUE(log.contains("[Worker]: StubbornWorker still running at shut-down."));
    // Must come before the wait: the worker could otherwise hold its thread for up to 60 seconds,
    // longer than the 30 allowed below. The pool is one shared instance, so it is emptied before
    // the test ends.
    StubbornWorker::release = true;
    ASSERT_TRUE(pool->waitForDone(30000));
    EXPECT_TRUE(pool->runningWorkers().isEmpty());
    EXPECT_TRUE(pool->shutdown(0).isEmpty());
}

// Missing, non-numeric and negative settings all give the default of 30000 ms; 1500 is taken as it
// is.
TEST(WorkerPool, ShutdownTimeoutComesFromTheSetting)
{
    EXPECT_EQ(hxWorkerThreadPool::shutdownTimeoutMs(), 30000);
    VNLRegistry::writeValue("Workers", "ShutdownTimeoutMs", 1500);
    EXPECT_EQ(hxWorkerThreadPool::shutdownTimeoutMs(), 1500);
    VNLRegistry::writeValue("Workers", "ShutdownTimeoutMs", "soon");
    EXPECT_EQ(hxWorkerThreadPool::shutdownTimeoutMs(), 30000);
    VNLRegistry::writeValue("Workers", "ShutdownTimeoutMs", -5);
    EXPECT_EQ(hxWorkerThreadPool::shutdownTimeoutMs(), 30000);
}

} // namespace

#include "WorkerTest.moc"
