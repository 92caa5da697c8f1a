/*
 * Puts the e-mail and password into the query of a GET and lets the status alone decide the
 * result. The worker keeps its own copies of both strings.
 */
#include "hxHarloServerCreateUserWorker.h"

#include "KVXNetwork.h"
#include "hxServerRequest.h"

#include <QJsonObject>

hxHarloServerCreateUserWorker::hxHarloServerCreateUserWorker(const QString& email, const QString& password)
    : m_sEmail(email), m_sPassword(password)
{
}

bool hxHarloServerCreateUserWorker::doWork()
{
    QString base;
    if (!hxServerRequest::baseAddress(base))
        return false;
    const QString address = hxServerRequest::withQuery(
        QStringLiteral("%1/api/table-converter-users/create-user").arg(base),
        {{QStringLiteral("email"), m_sEmail}, {QStringLiteral("password"), m_sPassword}});
    // send() needs an object to fill; its content is dropped, so the caller learns only success or
    // failure.
    QJsonObject reply;
    const int status =
        KVXNetwork::getInstance()->send(KVXNetworkHttpMethod::GET, address, {}, QString(), reply);
    if (status == 200)
        return true;
    hxServerRequest::logRequestFailed(workerName(), status);
    return false;
}
