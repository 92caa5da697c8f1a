#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

#include <QJsonObject>

// Signs a user up at the family server with the request object; true on status 200.
// The caller's reply object must live until run() has returned; the network service fills it only on
// status 200 with a JSON object.
class KVXFRAMEWORK_EXPORT hxHarloServerRegistWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    hxHarloServerRegistWorker(const QJsonObject& request, QJsonObject& reply);
    bool doWork() override;

private:
    QJsonObject m_request;
    QJsonObject* m_pReply;
};
