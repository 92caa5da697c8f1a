/*
 * Runs one job thread per document and passes the jobs' reports on as the client's own signals.
 * startOcr admits a batch when an address is set and no job is running, and startJob wires and
 * starts each thread. The jobs' signals are queued to the client's thread, so they arrive while
 * that thread processes events, and m_running falls there. The jobs share one cancel flag.
 */
#include "KVXOCRClientImpl.h"

#include "KVXOcrThread.h"
#include "VNLPaths.h"

#include <QMutex>

namespace {

// <common documents>/Metrivo/KVX SC/Client/cache/, fixed at first use.
QString cacheFolder()
{
    // Jobs come here from their own threads through cachePath, so the first fill needs the lock.
    static QMutex mutex;
    static QString folder;
    QMutexLocker lock(&mutex);
    if (folder.isEmpty())
        folder = getCommonDocumentsPath() + QStringLiteral("/Metrivo/KVX SC/Client/cache/");
    return folder;
}

// A text that becomes part of a path must stay one name inside the cache folder.
bool safeName(const QString& part)
{
    return !part.isEmpty() && !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\')) &&
           !part.contains(QStringLiteral(".."));
}

} // namespace

KVXOCRClientImpl::KVXOCRClientImpl() = default;

KVXOCRClientImpl::~KVXOCRClientImpl()
{
    // Jobs read this client's cancel flag: they end before it goes.
    m_cancel = true;
    for (const QPointer<KVXOcrThread>& job : qAsConst(m_jobs)) {
        // A null pointer is a job that has already deleted itself after its end.
        if (!job)
            continue;
        // The raised flag shortens the job's waits; the delete afterwards also frees the parameter
        // object if onFinished has not run yet.
        job->wait();
        delete job.data();
    }
}

void KVXOCRClientImpl::setServerUrl(const QString& url)
{
    m_serverUrl = url;
}

void KVXOCRClientImpl::setUseCache(bool useCache)
{
    m_useCache = useCache;
}

bool KVXOCRClientImpl::startOcr(QList<KVXOCRParam*> params)
{
    // After a refusal the parameter objects still belong to the caller. An empty list is accepted
    // and starts nothing.
    if (m_serverUrl.isEmpty() || m_running > 0)
        return false;
    for (KVXOCRParam* param : params)
        startJob(param);
    return true;
}

void KVXOCRClientImpl::startJob(KVXOCRParam* param)
{
    m_jobs.removeAll(QPointer<KVXOcrThread>());
    ++m_running;
    // A cancel left from an earlier batch would end the new job at its first check.
    m_cancel = false;
    auto* job = new KVXOcrThread(m_serverUrl, m_useCache, param, this);
    connect(job, &KVXOcrThread::pageOcred, this, &KVXOCRClientImpl::pageOcred);
    connect(job, &KVXOcrThread::ocrFinished, this, &KVXOCRClientImpl::finished);
    connect(job, &KVXOcrThread::ocrError, this, &KVXOCRClientImpl::error);
    connect(job, &KVXOcrThread::ocrWaitingTime, this, &KVXOCRClientImpl::waitingTime);
    connect(job, &KVXOcrThread::ocrUploaded, this, &KVXOCRClient::fileUploaded);
    // The count goes down once per job whether or not it reached its pages; the job's own reports, queued
    // before its end, arrive first.
    connect(job, &QThread::finished, this, &KVXOCRClientImpl::jobEnded);
    connect(job, &QThread::finished, job, &KVXOcrThread::onFinished);
    m_jobs << job;
    job->start(QThread::InheritPriority);
}

void KVXOCRClientImpl::cancel()
{
    m_cancel = true;
}

QString KVXOCRClientImpl::cacheFileName(KVXOCRParam* param, int pageIndex)
{
    return cachePath(param, pageIndex);
}

QString KVXOCRClientImpl::cachePath(KVXOCRParam* param, int pageIndex)
{
    if (!param || pageIndex < 0)
        return QString();
    const QString md5 = param->fileMD5();
    const QString languages = param->languages();
    if (!safeName(md5) || !safeName(languages))
        return QString();
    // The five texts go in together, so a "%1" inside a language name is not replaced again.
    return (cacheFolder() + QStringLiteral("%1/%2/%3_%4.%5"))
        .arg(QStringLiteral("v2"), md5, languages, QString::number(pageIndex), param->exportType());
}

void KVXOCRClientImpl::finished(QString fileName)
{
    // The slot hides the signal of the same name; without the class prefix it would call itself
    // endlessly.
    emit KVXOCRClient::finished(fileName);
}

void KVXOCRClientImpl::error(QString fileName, int pageIndex, QString errorString)
{
    emit KVXOCRClient::error(fileName, pageIndex, errorString);
}

void KVXOCRClientImpl::pageOcred(QString fileName, int pageIndex, QString ocredResultFileName)
{
    emit KVXOCRClient::pageOcred(fileName, pageIndex, ocredResultFileName);
}

void KVXOCRClientImpl::waitingTime(int remain)
{
    emit KVXOCRClient::waitingTime(remain);
}

void KVXOCRClientImpl::jobEnded()
{
    if (m_running > 0)
        --m_running;
}
