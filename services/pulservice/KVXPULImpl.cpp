/*
 * Adds two reactions to PULCom's event handlers: a local message from the upgrade helper may
 * trigger a request back to it, and a server message is forwarded to the service. Each override
 * then passes the event on to the base class.
 */
#include "KVXPULImpl.h"

#include "KVXPULService.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUpgradeClient = QStringLiteral("LRMV");

} // namespace

// appVersion goes only to PULCom; m_strAppVersion stays empty until setAppVersion() is called.
KVXPULImpl::KVXPULImpl(KVXPULService* service, const std::string& productCode, const std::string& appVersion,
                       const std::string& userName)
    : PULCom(productCode, appVersion, userName), m_service(service)
{
}

void KVXPULImpl::sendUpgradeRequest(int type, const QString& version)
{
    if (!m_server)
        return;
    const QJsonObject request{
        {QStringLiteral("type"), type}, {QStringLiteral("bits"), 32}, {QStringLiteral("version"), version}};
    m_server->sendLocalMessage(kUpgradeClient,
                               QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Indented)));
}

void KVXPULImpl::onLocalMessage(const std::string& clientId, const std::string& userId,
                                const std::string& msg)
{
    if (clientId == kUpgradeClient.toStdString()) {
        const QString text = QString::fromStdString(msg);
        // Plain text matching, not JSON parsing: the pattern needs one space after the colon and a
        // quoted 1, so a compact "can_update":"1" sends nothing.
        if (text.indexOf(QLatin1String("type")) >= 1 &&
            text.indexOf(QLatin1String("\"can_update\": \"1\"")) > 0)
            sendUpgradeRequest(4, m_strAppVersion);
    }
    PULCom::onLocalMessage(clientId, userId, msg);
}

void KVXPULImpl::onServerMessage(const std::string& msg)
{
    if (m_service)
        m_service->forwardServerMsg(QString::fromStdString(msg));
    PULCom::onServerMessage(msg);
}
