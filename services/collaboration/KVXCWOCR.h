#pragma once

#include "KVXCollaborationExport.h"

#include <QList>
#include <QObject>

class KVXCWOCRParams;

// The OCR service a back end may provide.
class KVXCOLLABORATION_EXPORT KVXCWOCR : public QObject
{
    Q_OBJECT
public:
    explicit KVXCWOCR(QObject* parent = nullptr);
    ~KVXCWOCR() override;

    // Takes ownership of the jobs.
    virtual bool startOcr(QList<KVXCWOCRParams*> jobs) = 0;
    virtual void cancel() = 0;

signals:
    void pageOcred(QString fileName, int pageIndex, QString ocredResultFileName);
    void finished(QString fileName);
    void error(QString fileName, int pageIndex, QString errorString);
    void remainTime(int remain);
};
