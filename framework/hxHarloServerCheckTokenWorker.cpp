/*
 * Sends a GET with the token as a bearer header and reduces the answer to true or false by its
 * status. The request is copied at construction, whereas the reply is only pointed to and filled
 * by the network call.
 */
#include "hxHarloServerCheckTokenWorker.h"

#include "KVXNetwork.h"
#include "hxServerRequest.h"

hxHarloServerCheckTokenWorker::hxHarloServerCheckTokenWorker(const QJsonObject& request, QJsonObject& reply)
    : m_request(request), m_pReply(&reply)
{
}

bool hxHarloServerCheckTokenWorker::doWork()
{
    QString base;
    if (!hxServerRequest::baseAddress(base))
        return false;
    QString address = QStringLiteral("%1/api/check-authenticate").arg(base);
    const QString user = m_request.value(QStringLiteral("userName")).toString();
    const QString token = m_request.value(QStringLiteral("token")).toString();
    if (token.isEmpty())
        return false;
    // The user name is optional: "a+b" gives the query "?email=a%2Bb", and without a name the
    // address stays bare.
    if (!user.isEmpty())
        address = hxServerRequest::withQuery(address, {{QStringLiteral("email"), user}});
    const QMap<QString, QString> headers{
        {QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}};
    const int status =
        KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::GET, address, headers, QString(), *m_pReply);
    if (status == 200)
        return true;
    hxServerRequest::logRequestFailed(workerName(), status);
    return false;
}
