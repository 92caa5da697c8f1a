#pragma once

#include "IKVXSingleton.h"
#include "KVXFrameworkExport.h"

#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

class hxBaseWorker;
class hxWorkerThreadPool;

// Deleting the pool waits for its threads: a worker that outlived shut-down keeps the pool alive instead.
template <> KVXFRAMEWORK_EXPORT void IKVXSingleton<hxWorkerThreadPool>::delInstance();
extern template class IKVXSingleton<hxWorkerThreadPool>;

// The process-wide pool of the framework's workers: at most idealThreadCount() + 1 run at once, the rest
// wait first in, first out. It knows which workers are running, so that shut-down can be bounded.
class KVXFRAMEWORK_EXPORT hxWorkerThreadPool : public QThreadPool, public IKVXSingleton<hxWorkerThreadPool>
{
    friend class IKVXSingleton<hxWorkerThreadPool>;
    friend class hxBaseWorker;

public:
    // Waits up to timeoutMs for queued and running workers; then drops those still queued, calls
    // cancel() on those still running and waits briefly for them. Returns (and logs) the names of the
    // workers still running afterwards; empty when all ended.
    QStringList shutdown(int timeoutMs);
    // The same with the setting Workers/ShutdownTimeoutMs (default 30000) the first time and no further
    // wait after a shut-down that left workers running.
    QStringList shutdown();
    static int shutdownTimeoutMs();
    // Class names of the workers running now.
    QStringList runningWorkers() const;

    static constexpr int kCancelGraceMs = 1000;

private:
    hxWorkerThreadPool();
    ~hxWorkerThreadPool() override;

    void workerStarted(hxBaseWorker* worker);
    void workerFinished(hxBaseWorker* worker);

    mutable QMutex m_mutex;
    QSet<hxBaseWorker*> m_running;
    bool m_bShutDown = false;
};
