#include "model/GThreadHelper.h"
#include "TestApp.h"
#include "model/GThreadJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <sys/resource.h>

// Asynchronous window-system input, queued the way a platform plug-in queues
// real input. Qt declares it only among its private headers.
class QWindowSystemInterface
{
public:
    struct AsynchronousDelivery;
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString& text = QString(), bool autorep = false, ushort count = 1);
};

namespace {

class FnJob : public GThreadJob
{
public:
    explicit FnJob(std::function<void(FnJob*)> fn) : m_fn(std::move(fn)) {}
    void run() override { m_fn(this); }

private:
    std::function<void(FnJob*)> m_fn;
};

// Blocks the job until the test lets it go; bounded, so that a test failing before it does not hang.
struct Gate
{
    std::atomic<bool> open{false};
    void wait() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!open.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

double threadCpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

class CountingWindow : public QWindow
{
public:
    int keys = 0;
    int updates = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        else if (e->type() == QEvent::UpdateRequest)
            ++updates;
        return QWindow::event(e);
    }
};

} // namespace

TEST(GThreadHelper, WaitForUnknownJobReturnsAtOnce)
{
    testApp();
    FnJob job([](FnJob*) {});
    QElapsedTimer t;
    t.start();
    GThreadHelper::instance()->waitForJob(&job);
    GThreadHelper::instance()->waitForJob(nullptr);
    // A hang check only: a wait for a job that never runs would never end.
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(job.status(), JobStatusNotStarted);
}

TEST(GThreadHelper, JobsRunInOrderOnOneWorkerThread)
{
    testApp();
    GThreadHelper* helper = GThreadHelper::instance();
    QThread* thread1 = nullptr;
    QThread* thread2 = nullptr;
    int statusInRun = -1;
    std::atomic<bool> firstDone{false};
    bool firstDoneWhenSecondStarted = false;

    FnJob first([&](FnJob* self) {
        thread1 = QThread::currentThread();
        statusInRun = self->status();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        firstDone = true;
    });
    FnJob second([&](FnJob*) {
        thread2 = QThread::currentThread();
        firstDoneWhenSecondStarted = firstDone.load();
    });
    EXPECT_EQ(first.status(), JobStatusNotStarted);
    helper->addJob(&first);
    helper->addJob(&second);
    helper->waitForJob(&second);

    EXPECT_EQ(second.status(), JobStatusFinished);
    EXPECT_EQ(first.status(), JobStatusFinished);
    EXPECT_EQ(statusInRun, JobStatusRunning);
    EXPECT_TRUE(firstDoneWhenSecondStarted);
    ASSERT_NE(thread1, nullptr);
    EXPECT_EQ(thread1, thread2);
    EXPECT_NE(thread1, QThread::currentThread());

    // Finished jobs: the wait returns at once.
    helper->waitForJob(&first);
}

TEST(GThreadHelper, WaitSleepsInsteadOfSpinning)
{
    testApp();
    FnJob job([](FnJob*) { std::this_thread::sleep_for(std::chrono::milliseconds(400)); });
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = threadCpuSeconds();
    GThreadHelper::instance()->addJob(&job);
    GThreadHelper::instance()->waitForJob(&job);
    const double cpu = threadCpuSeconds() - cpu0;
    const double waited = wall.elapsed() / 1000.0;
    EXPECT_EQ(job.status(), JobStatusFinished);
    // A busy loop would burn the wait's whole time on this thread; a loaded machine only makes the wait
    // longer, never its share of the processor larger.
    EXPECT_LT(cpu, 0.25 * waited);
}

TEST(GThreadHelper, UserInputWaitsWhilePaintingGoesOn)
{
    testApp();
    CountingWindow window;
    window.resize(64, 64);
    window.show();

    Gate gate;
    FnJob job([&](FnJob*) { gate.wait(); });
    int keysSeenDuringWait = -1;
    int updatesBeforeKey = 0;

    // During the wait, step by step: ask for a repaint; once it has been
    // delivered queue a key press; give the loop a few more passes; then let
    // the job end. Ordered by events, not by timing.
    int stage = 0;
    int ticks = 0;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        ++ticks;
        if (stage == 0) {
            window.requestUpdate();
            stage = 1;
        } else if (stage == 1 && (window.updates > 0 || ticks > 500)) {
            updatesBeforeKey = window.updates;
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                &window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            stage = 2;
            ticks = 0;
        } else if (stage == 2 && ticks >= 5) {
            keysSeenDuringWait = window.keys;
            gate.open = true;
            driver.stop();
        }
    });
    driver.start();

    GThreadHelper::instance()->addJob(&job);
    GThreadHelper::instance()->waitForJob(&job);

    EXPECT_EQ(keysSeenDuringWait, 0);
    EXPECT_EQ(window.keys, 0);
    EXPECT_GE(updatesBeforeKey, 1);

    // The held key press arrives once the wait is over.
    QElapsedTimer t;
    t.start();
    while (window.keys == 0 && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(window.keys, 1);
}

TEST(GThreadHelper, JobDestroyedRightAfterItsWait)
{
    testApp();
    GThreadHelper* helper = GThreadHelper::instance();
    // The sanitizer reports any touch of a job after its wait returned.
    for (int i = 0; i < 200; ++i) {
        auto* job = new FnJob([](FnJob*) {});
        helper->addJob(job);
        helper->waitForJob(job);
        EXPECT_EQ(job->status(), JobStatusFinished);
        delete job;
    }
}

TEST(GThreadHelper, WaitFromAnotherThreadReturnsAfterExecute)
{
    testApp();
    GThreadHelper* helper = GThreadHelper::instance();
    auto* job = new FnJob([](FnJob*) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    helper->addJob(job);
    int statusAfterWait = -1;
    std::thread waiter([&] {
        helper->waitForJob(job);
        statusAfterWait = job->status();
    });
    waiter.join();
    EXPECT_EQ(statusAfterWait, JobStatusFinished);
    // The helper's own thread still sees the job through to finishJob.
    helper->waitForJob(job);
    delete job;
}

TEST(GThreadHelper, WaitHoldsWhileTheApplicationQuits)
{
    testApp();
    Gate gate;
    FnJob job([&](FnJob*) { gate.wait(); });
    // The job ends only after the application was told to quit.
    QTimer::singleShot(20, QCoreApplication::instance(), [&] {
        QCoreApplication::quit();
        gate.open = true;
    });
    const double cpu0 = threadCpuSeconds();
    GThreadHelper::instance()->addJob(&job);
    GThreadHelper::instance()->waitForJob(&job);
    EXPECT_EQ(job.status(), JobStatusFinished);
    EXPECT_LT(threadCpuSeconds() - cpu0, 0.1);

    // Leave the thread's event loops usable again for the tests that follow.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(GThreadHelper, WorkerThreadsStopWithTheApplication)
{
    testApp();
    QPointer<QThread> worker;
    FnJob job([&](FnJob*) { worker = QThread::currentThread(); });
    GThreadHelper::instance()->addJob(&job);
    GThreadHelper::instance()->waitForJob(&job);
    ASSERT_FALSE(worker.isNull());
    EXPECT_TRUE(worker->isRunning());

    destroyTestApp();
    // Quit, joined and deleted: no thread left running and nothing leaked.
    EXPECT_TRUE(worker.isNull());

    // A new application gets a fresh helper.
    testApp();
    FnJob again([](FnJob*) {});
    GThreadHelper::instance()->addJob(&again);
    GThreadHelper::instance()->waitForJob(&again);
    EXPECT_EQ(again.status(), JobStatusFinished);
}

TEST(GThreadHelperDeathTest, RunsJobsWithoutAnApplication)
{
    // The statement runs in a fresh process, where no application object was made.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(
        {
            if (QCoreApplication::instance())
                std::_Exit(3);
            int runs = 0;
            FnJob job([&](FnJob*) { ++runs; });
            GThreadHelper::instance()->addJob(&job);
            GThreadHelper::instance()->waitForJob(&job);
            // Exit also joins the worker threads; a leak would change the code.
            std::exit(job.status() == JobStatusFinished && runs == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
