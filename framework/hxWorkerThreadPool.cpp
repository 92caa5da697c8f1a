/*
 * Bounds the number of worker threads and tracks the running workers in m_running. shutdown()
 * first waits, then drops the queue, cancels what runs and waits once more. delInstance() deletes
 * the pool only when no worker is left.
 */
#include "hxWorkerThreadPool.h"

#include "KVXLog.h"
#include "VNLRegistry.h"
#include "VNLStrings.h"
#include "hxBaseWorker.h"

#include <QThread>

template <> void IKVXSingleton<hxWorkerThreadPool>::delInstance()
{
    if (!m_pInstance.load(std::memory_order_acquire))
        return;
    // The pointer is read again under the lock, as another thread may have deleted the pool since
    // the first look.
    QMutexLocker lock(&m_cMutex);
    hxWorkerThreadPool* pool = m_pInstance.load(std::memory_order_relaxed);
    if (!pool)
        return;
    if (pool->activeThreadCount() > 0 && !pool->shutdown().isEmpty()) {
        KVXLog::logError(QStringLiteral("[Worker]: the pool is kept: workers are still running."));
        return;
    }
    m_pInstance.store(nullptr, std::memory_order_release);
    delete pool;
}

template class IKVXSingleton<hxWorkerThreadPool>;

hxWorkerThreadPool::hxWorkerThreadPool() : QThreadPool(nullptr)
{
    setMaxThreadCount(QThread::idealThreadCount() + 1);
}

hxWorkerThreadPool::~hxWorkerThreadPool()
{
    // Waits without limit, since m_mutex and m_running are destroyed before the base class could
    // do its own waiting.
    waitForDone(-1);
}

int hxWorkerThreadPool::shutdownTimeoutMs()
{
    const int value = strToIntDef(
        VNLRegistry::readString(QStringLiteral("Workers"), QStringLiteral("ShutdownTimeoutMs"), QString()),
        -1);
    // A setting of 0 is kept and means cancelling without a first wait.
    return value < 0 ? 30000 : value;
}

QStringList hxWorkerThreadPool::shutdown()
{
    return shutdown(m_bShutDown ? 0 : shutdownTimeoutMs());
}

QStringList hxWorkerThreadPool::shutdown(int timeoutMs)
{
    KVXLog::logInfo(QStringLiteral("[Worker]: waiting for %1 active pool threads.").arg(activeThreadCount()));
    if (waitForDone(timeoutMs))
        return QStringList();
    // Queued workers would never start now; the pool deletes them.
    clear();
    {
        // Under the lock a worker cannot finish and be deleted while it is asked to stop.
        QMutexLocker lock(&m_mutex);
        for (hxBaseWorker* worker : qAsConst(m_running))
            worker->cancel();
    }
    // The lock is released by now: a finishing worker needs it in workerFinished(). With the
    // defaults the two waits add up to 31 seconds at most.
    waitForDone(kCancelGraceMs);
    // Also set when the last workers end within the grace period; a shut-down that succeeded in
    // its first wait leaves it false.
    m_bShutDown = true;
    const QStringList left = runningWorkers();
    for (const QString& name : left)
        KVXLog::logError(QStringLiteral("[Worker]: %1 still running at shut-down.").arg(name));
    return left;
}

QStringList hxWorkerThreadPool::runningWorkers() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (hxBaseWorker* worker : m_running)
        names << worker->workerName();
    // A QSet has no fixed order; sorting makes the list repeatable.
    names.sort();
    return names;
}

void hxWorkerThreadPool::workerStarted(hxBaseWorker* worker)
{
    QMutexLocker lock(&m_mutex);
    m_running.insert(worker);
}

// Must be called before the worker is deleted, because shutdown() and runningWorkers() use the
// stored pointers.
void hxWorkerThreadPool::workerFinished(hxBaseWorker* worker)
{
    QMutexLocker lock(&m_mutex);
    m_running.remove(worker);
}
