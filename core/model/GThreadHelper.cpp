#include "model/GThreadHelper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaType>
#include <QMutex>
#include <QThread>

#include <mutex>

namespace {
QBasicMutex g_instanceLock;
GThreadHelper* g_instance = nullptr;
} // namespace

GThreadHelper* GThreadHelper::instance()
{
    // Process exit without an application object still joins the threads.
    struct Reaper
    {
        ~Reaper() { GThreadHelper::destroyInstance(); }
    };
    static Reaper reaper;

    std::lock_guard<QBasicMutex> locker(g_instanceLock);
    if (!g_instance) {
        g_instance = new GThreadHelper();
        // Join the workers while Qt is still whole, not in static destruction.
        if (QCoreApplication::instance())
            qAddPostRoutine(&GThreadHelper::destroyInstance);
    }
    return g_instance;
}

void GThreadHelper::destroyInstance()
{
    GThreadHelper* helper = nullptr;
    {
        std::lock_guard<QBasicMutex> locker(g_instanceLock);
        helper = g_instance;
        g_instance = nullptr;
    }
    delete helper;
}

GThreadHelper::GThreadHelper() : QObject(nullptr)
{
    qRegisterMetaType<GThreadJob*>("GThreadJob*");
    for (int i = 0; i < 2; ++i) {
        m_threads[i] = new QThread();
        m_threads[i]->setObjectName(QStringLiteral("GThreadHelper worker %1").arg(i + 1));
        m_threads[i]->start(QThread::InheritPriority);
    }
    m_workerContext = new QObject();
    m_workerContext->moveToThread(m_threads[0]);
}

GThreadHelper::~GThreadHelper()
{
    // A job still running is let finish; jobs not started yet are dropped.
    for (QThread* t : m_threads)
        t->quit();
    for (QThread* t : m_threads) {
        t->wait();
        delete t;
    }
    delete m_workerContext;
}

void GThreadHelper::addJob(GThreadJob* job)
{
    if (!job)
        return;
    if (!QCoreApplication::instance()) {
        // Qt delivers no queued call without an application object, so the
        // worker would never start the job and its wait would never end: run
        // it here instead (waitForJob then returns at once).
        job->execute();
        return;
    }
    std::lock_guard<QRecursiveMutex> locker(m_lock);
    m_jobs.append(job);
    m_dispatching.append(job);
    connect(this, &GThreadHelper::startJob, job, &GThreadJob::execute);
    connect(job, &GThreadJob::jobFinished, this, &GThreadHelper::finishJob, Qt::UniqueConnection);
    job->moveToThread(m_threads[0]);
    emit startJob();
    // Each emission starts only the job just added; its queued call still runs.
    disconnect(this, &GThreadHelper::startJob, job, &GThreadJob::execute);
    // Events of one thread run in posting order, so this runs only after the
    // job's execute has fully returned: from then on the worker leaves the job alone.
    QMetaObject::invokeMethod(
        m_workerContext, [this, job] { releaseJob(job); }, Qt::QueuedConnection);
}

void GThreadHelper::finishJob(GThreadJob* job)
{
    {
        std::lock_guard<QRecursiveMutex> locker(m_lock);
        m_jobs.removeOne(job);
    }
    wakeWaiters();
}

void GThreadHelper::releaseJob(GThreadJob* job)
{
    {
        std::lock_guard<QRecursiveMutex> locker(m_lock);
        m_dispatching.removeOne(job);
    }
    m_released.notify_all();
    QMetaObject::invokeMethod(
        this, [this] { wakeWaiters(); }, Qt::QueuedConnection);
}

bool GThreadHelper::isDoneLocked(GThreadJob* job) const
{
    return !m_jobs.contains(job) && !m_dispatching.contains(job);
}

void GThreadHelper::wakeWaiters()
{
    std::lock_guard<QRecursiveMutex> locker(m_lock);
    for (const Wait& w : qAsConst(m_waits)) {
        if (isDoneLocked(w.job))
            w.loop->quit();
    }
}

void GThreadHelper::waitForJob(GThreadJob* job)
{
    std::unique_lock<QRecursiveMutex> locker(m_lock);
    if (isDoneLocked(job))
        return;

    if (QThread::currentThread() != thread() || !QCoreApplication::instance()) {
        // No event loop of the helper's thread to pump here: block until the
        // worker has let go of the job (finishJob follows on the helper's thread).
        m_released.wait(locker, [&] { return !m_dispatching.contains(job); });
        return;
    }
    locker.unlock();

    // Sleep in a local event loop: repaints and queued calls (finishJob) run,
    // mouse and keyboard input stay queued until the wait is over.
    QEventLoop loop;
    m_waits.append(Wait{job, &loop});
    for (;;) {
        {
            std::lock_guard<QRecursiveMutex> relock(m_lock);
            if (isDoneLocked(job))
                break;
        }
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
            // The application is quitting and no event loop of this thread runs
            // any more: block until the worker lets go, then deliver the queued
            // finishJob by hand instead of spinning.
            std::unique_lock<QRecursiveMutex> relock(m_lock);
            m_released.wait(relock, [&] { return !m_dispatching.contains(job); });
            relock.unlock();
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
            break;
        }
    }
    for (int i = 0; i < m_waits.size(); ++i) {
        if (m_waits[i].loop == &loop) {
            m_waits.remove(i);
            break;
        }
    }
}
