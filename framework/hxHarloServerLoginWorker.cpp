/*
 * Posts the request object and judges the answer in two stages: first the transfer, by status and
 * a non-empty reply, then the "code" inside the reply.
 */
#include "hxHarloServerLoginWorker.h"

#include "KVXLog.h"
#include "KVXNetwork.h"
#include "hxServerRequest.h"

hxHarloServerLoginWorker::hxHarloServerLoginWorker(const QJsonObject& request, QJsonObject& reply)
    : m_request(request), m_pReply(&reply)
{
}

bool hxHarloServerLoginWorker::doWork()
{
    QString base;
    if (!hxServerRequest::baseAddress(base))
        return false;
    const QString address = QStringLiteral("%1/api/client-authenticate").arg(base);
    m_status = KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::POST, address, m_request, *m_pReply);
    // The empty reply has to be caught here: a missing "code" reads as 0 below and would pass for
    // a login.
    if (m_status != 200 || m_pReply->isEmpty()) {
        hxServerRequest::logRequestFailed(workerName(), m_status);
        return false;
    }
    const int code = int(m_pReply->value(QStringLiteral("code")).toDouble(0));
    if (code != 0) {
        KVXLog::logError(QStringLiteral("Login faild, error code is %1").arg(code));
        return false;
    }
    return true;
}
