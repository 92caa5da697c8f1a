#pragma once

#include "KVXOCRClient.h"

#include <QList>
#include <QPointer>

#include <atomic>

class KVXOcrThread;

class KVXOCRClientImpl : public KVXOCRClient
{
    Q_OBJECT
public:
    KVXOCRClientImpl();
    ~KVXOCRClientImpl() override;

    void setServerUrl(const QString& url) override;
    void setUseCache(bool useCache) override;
    bool startOcr(QList<KVXOCRParam*> params) override;
    void cancel() override;
    QString cacheFileName(KVXOCRParam* param, int pageIndex) override;

    // Read by the jobs at each of their checks.
    const std::atomic<bool>& cancelFlag() const { return m_cancel; }

    // The cache file of (param, pageIndex): <cache>/v2/<md5>/<languages>_<pageIndex>.<export type>, or empty
    // when a part could leave the cache folder or is missing.
    static QString cachePath(KVXOCRParam* param, int pageIndex);

private slots:
    void finished(QString fileName);
    void error(QString fileName, int pageIndex, QString errorString);
    void pageOcred(QString fileName, int pageIndex, QString ocredResultFileName);
    void waitingTime(int remain);
    // A job's thread has ended, however its work went.
    void jobEnded();

private:
    void startJob(KVXOCRParam* param);

    QString m_serverUrl;
    bool m_useCache = false;
    int m_running = 0;
    std::atomic<bool> m_cancel{false};
    QList<QPointer<KVXOcrThread>> m_jobs;
};
