#pragma once

#include "HarlLibExport.h"
#include "model/GThreadJob.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QVector>

#include <condition_variable>

class QEventLoop;
class QThread;

// Runs jobs one after another on one worker thread, process-wide.
//
// The helper lives in the thread that first asks for it (normally the GUI
// thread); waitForJob is meant for that thread and keeps its windows painted
// while user input waits. The worker threads are stopped and joined when the
// application object goes away (or at process exit when there is none).
class HARLLIB_EXPORT GThreadHelper : public QObject
{
    Q_OBJECT

public:
    static GThreadHelper* instance();

    // Starts the job on the worker thread and returns at once; call it on the
    // thread the job lives in (the job is moved to the worker). The caller keeps
    // ownership and must not delete the job before waitForJob has returned for it.
    // Without an application object no thread runs queued calls: the job then
    // runs on the calling thread before addJob returns.
    void addJob(GThreadJob* job);
    // Returns once the job has finished and the worker thread has let go of it:
    // the caller may delete the job right after. Returns at once for a job that
    // was never added or has finished already.
    void waitForJob(GThreadJob* job);

signals:
    void startJob();

protected slots:
    void finishJob(GThreadJob* job);

private:
    GThreadHelper();
    ~GThreadHelper() override;
    static void destroyInstance();

    bool isDoneLocked(GThreadJob* job) const;
    // Runs on the worker thread after the job's execute has returned.
    void releaseJob(GThreadJob* job);
    // Helper thread: ends the local event loops whose jobs are done.
    void wakeWaiters();

    struct Wait
    {
        GThreadJob* job;
        QEventLoop* loop;
    };

    QThread* m_threads[2] = {nullptr, nullptr};
    mutable QRecursiveMutex m_lock;
    std::condition_variable_any m_released;
    // Jobs added whose finishJob has not run yet, in order of addition.
    QVector<GThreadJob*> m_jobs;
    // Jobs whose execute may still be running on the worker thread.
    QVector<GThreadJob*> m_dispatching;
    // Lives on the first worker thread; its queued calls run behind the jobs.
    QObject* m_workerContext = nullptr;
    // Nested waits of the helper's thread; touched only on that thread.
    QVector<Wait> m_waits;
};
