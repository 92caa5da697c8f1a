/*
 * Posts the sign-up object as it was given and takes status 200 as success. Unlike the login
 * worker it does not look into the reply, so a "code" in it is left to the caller.
 */
#include "hxHarloServerRegistWorker.h"

#include "KVXNetwork.h"
#include "hxServerRequest.h"

hxHarloServerRegistWorker::hxHarloServerRegistWorker(const QJsonObject& request, QJsonObject& reply)
    : m_request(request), m_pReply(&reply)
{
}

bool hxHarloServerRegistWorker::doWork()
{
    QString base;
    if (!hxServerRequest::baseAddress(base))
        return false;
    const QString address = QStringLiteral("%1/api/cloud-auth/register").arg(base);
    const int status =
        KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::POST, address, m_request, *m_pReply);
    if (status == 200)
        return true;
    hxServerRequest::logRequestFailed(workerName(), status);
    return false;
}
