#pragma once

#include "KVXOCRParam.h"
#include "KVXOCRSDKExport.h"

#include <QList>
#include <QObject>

// Sends documents to the OCR service and brings back one result file per page. Each document runs as a
// job on a thread of its own; the reports arrive as this object's signals in the thread it lives in.
class KVXOCRSDK_EXPORT KVXOCRClient : public QObject
{
    Q_OBJECT
public:
    // A new client with no parent; the caller deletes it. Deleting a client cancels and waits for its jobs.
    static KVXOCRClient* create();

    KVXOCRClient();
    ~KVXOCRClient() override;

    virtual void setServerUrl(const QString& url) = 0;
    // Whether jobs started afterwards keep and reuse page results in the local cache (off at first).
    virtual void setUseCache(bool useCache) = 0;
    // One job per parameter object, which the jobs take over. False, starting nothing and leaving the
    // objects with the caller, when no address is set or a job of this client still runs.
    virtual bool startOcr(QList<KVXOCRParam*> params) = 0;
    // Every running job stops at its next check.
    virtual void cancel() = 0;
    // The cache file of one page (pageIndex from 0); empty when the document's texts cannot name a file.
    virtual QString cacheFileName(KVXOCRParam* param, int pageIndex) = 0;

signals:
    void pageOcred(QString fileName, int pageIndex, QString ocredResultFileName);
    void finished(QString fileName);
    // pageIndex: the page number, 0 when starting the recognition failed, -1 before the page work.
    void error(QString fileName, int pageIndex, QString errorString);
    void waitingTime(int remain);
    void fileUploaded(QString fileName);
};
