#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

#include <QJsonObject>

// Logs in with the request's account data at the family server ("username", "password", ...);
// true when the server answers 200 with an object whose "code" is 0.
// The caller's reply object must live until run() has returned; the network service fills it only on
// status 200 with a JSON object. status() then tells whether the server answered at all.
class KVXFRAMEWORK_EXPORT hxHarloServerLoginWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    hxHarloServerLoginWorker(const QJsonObject& request, QJsonObject& reply);
    bool doWork() override;
    // The server's HTTP status, or the transfer's error code (below 100); 0 when nothing was sent.
    int status() const { return m_status; }

private:
    QJsonObject m_request;
    QJsonObject* m_pReply;
    int m_status = 0;
};
