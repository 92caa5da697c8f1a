#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

#include <QJsonObject>

// Checks the request's "token" (of the user "userName", when given) at the family server; true on
// status 200. An empty token sends nothing.
// The caller's reply object must live until run() has returned; the network service fills it only on
// status 200 with a JSON object.
class KVXFRAMEWORK_EXPORT hxHarloServerCheckTokenWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    hxHarloServerCheckTokenWorker(const QJsonObject& request, QJsonObject& reply);
    bool doWork() override;

private:
    QJsonObject m_request;
    QJsonObject* m_pReply;
};
