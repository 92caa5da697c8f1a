#pragma once

#include "CSink.h"
#include "IPULServer.h"
#include "KVXPULServiceExport.h"

#include <memory>
#include <string>

// The connection to the cloud-message server, made by the constructor; every failure is written to the
// console and leaves the client without server or without events.
class KVXPULSERVICE_EXPORT PULCom : public CSink
{
public:
    PULCom(const std::string& productCode, const std::string& appVersion, const std::string& userName);
    ~PULCom() override;

    // How servers are made; an empty factory restores the default (no server installed).
    static void setServerFactory(PULServerFactory factory);

    const std::string& userName() const { return m_userName; }
    IPULServer* server() const { return m_server.get(); }
    // Leaves the server: operation 3, then the events end and the server is released.
    void disconnect();

    void onLocalMessage(const std::string& clientId, const std::string& userId,
                        const std::string& msg) override;
    void onUserMessage(const std::string& userId, const std::string& msg) override;
    void onServerMessage(const std::string& msg) override;
    void onConnectionStatusChanged(long status) override;

protected:
    std::string m_productCode;
    std::string m_userName;
    std::string m_appVersion;
    quint32 m_cookie = 0;
    bool m_advised = false;
    std::unique_ptr<IPULServer> m_server;
};
