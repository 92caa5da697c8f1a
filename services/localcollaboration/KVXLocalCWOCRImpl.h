#pragma once

#include "KVXCWOCR.h"
#include "KVXLocalCollaborationExport.h"

class KVXCWOCRParams;
class KVXOCRClient;
class KVXOCRParam;

// The OCR manager of the local-server back end: one OCR client on the local OCR service; jobs are sent in
// the name of the logged-in user and company, and the client's reports come back as this object's signals.
class KVXLOCALCOLLABORATION_EXPORT KVXLocalCWOCRImpl : public KVXCWOCR
{
    Q_OBJECT

public:
    KVXLocalCWOCRImpl();
    ~KVXLocalCWOCRImpl() override;

    // Takes the jobs and frees them whatever the outcome; false without a logged-in user.
    bool startOcr(QList<KVXCWOCRParams*> jobs) override;
    void cancel() override;

    KVXOCRClient* client() const { return m_client; }
    // One client job for a job of the front, sent as the given user and company (both lower-cased).
    static KVXOCRParam* toOcrParam(const KVXCWOCRParams& job, const QString& user, const QString& company);

private:
    KVXOCRClient* m_client;
};
