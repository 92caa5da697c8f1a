#pragma once

#include "KVXPULServiceExport.h"
#include "PULCom.h"

#include <QString>

class KVXPULService;

// This program's reactions to the server's events: answers the local upgrade helper and passes server
// messages on to the service.
class KVXPULSERVICE_EXPORT KVXPULImpl : public PULCom
{
public:
    KVXPULImpl(KVXPULService* service, const std::string& productCode, const std::string& appVersion,
               const std::string& userName);

    void setAppVersion(const QString& version) { m_strAppVersion = version; }
    // Sends a request of the given kind with this program's version to the local upgrade helper.
    void sendUpgradeRequest(int type, const QString& version);

    void onLocalMessage(const std::string& clientId, const std::string& userId,
                        const std::string& msg) override;
    void onServerMessage(const std::string& msg) override;

private:
    KVXPULService* m_service;
    QString m_strAppVersion;
};
