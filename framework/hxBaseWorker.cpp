/*
 * Runs a job, logs its outcome and settles who deletes the worker. A pool run reports to the pool
 * before and after doWork(); a direct run ends with workDone(), whose signal schedules the
 * deletion, provided autoDelete() is on.
 */
#include "hxBaseWorker.h"

#include "KVXLog.h"
#include "hxWorkerThreadPool.h"

#include <QDebug>
#include <QThread>

hxBaseWorker::hxBaseWorker() : QObject(nullptr)
{
    connect(this, &hxBaseWorker::sigWorkdone, this, &QObject::deleteLater);
}

hxBaseWorker::~hxBaseWorker()
{
    KVXLog::logInfo(QStringLiteral("[Worker]: %1 released.").arg(m_sWorkerName));
}

void hxBaseWorker::cancel() {}

void hxBaseWorker::run()
{
    // Kept for the destructor's log line: by then the subclass part is gone and metaObject() would
    // name hxBaseWorker.
    m_sWorkerName = QString::fromLatin1(metaObject()->className());
    hxWorkerThreadPool* pool = m_bRunInPool ? hxWorkerThreadPool::getInstance() : nullptr;
    if (pool)
        pool->workerStarted(this);
    KVXLog::logInfo(QStringLiteral("[Worker]: %1 is runing...").arg(m_sWorkerName));
    if (doWork())
        KVXLog::logInfo(QStringLiteral("[Worker]: %1 run successful.").arg(m_sWorkerName));
    else
        KVXLog::logError(QStringLiteral("[Worker]: %1 run failed.").arg(m_sWorkerName));
    // Off the list before the pool deletes it: shut-down never cancels a worker that is gone.
    if (pool)
        pool->workerFinished(this);
    else if (autoDelete())
        workDone();
}

void hxBaseWorker::runInThread()
{
    qDebug() << "hxBaseWorker::runInThread from thread" << QThread::currentThreadId();
    // Must be set before start(), because run() reads it and may begin on a pool thread at once.
    m_bRunInPool = true;
    hxWorkerThreadPool::getInstance()->start(this, 0);
}

void hxBaseWorker::workDone()
{
    emit sigWorkdone();
}

QString hxBaseWorker::workerName() const
{
    return QString::fromLatin1(metaObject()->className());
}
