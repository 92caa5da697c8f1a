#pragma once

#include "KVXFrameworkExport.h"

#include <QObject>
#include <QRunnable>

// A background job: subclasses put the work into doWork() and either start it on the shared pool with
// runInThread() (the pool owns and deletes it from then on) or call run() directly when they need the
// result at once (the worker then deletes itself through the event loop of its thread).
class KVXFRAMEWORK_EXPORT hxBaseWorker : public QObject, public QRunnable
{
    Q_OBJECT

public:
    hxBaseWorker();
    ~hxBaseWorker() override;

    // The job: true means success. Runs on a pool thread after runInThread(), else on the caller's.
    virtual bool doWork() = 0;
    // Asks a running job to stop soon; called from another thread during shut-down, so subclasses that
    // support it only set a flag that doWork() reads. The base does nothing.
    virtual void cancel();

    void run() override;
    void runInThread();
    void workDone();
    QString workerName() const;

signals:
    void sigWorkdone();

private:
    bool m_bRunInPool = false;
    QString m_sWorkerName;
};
