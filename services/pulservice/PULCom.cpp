/*
 * Makes a server through an exchangeable factory, signs itself up for its events and prints the
 * events it gets. The constructor stops at the first step that fails, so m_server and m_advised
 * tell the later calls what there is to undo. The same factory serves every client in the process.
 */
#include "PULCom.h"

#include <iostream>

namespace {

// A local static is built at first use, so a factory can be set from other static initialisers.
PULServerFactory& serverFactory()
{
    static PULServerFactory factory;
    return factory;
}

IPULServer* makeServer(long* result)
{
    if (serverFactory())
        return serverFactory()(result);
    *result = kPULServerNotRegistered;
    return nullptr;
}

} // namespace

IPULServer::~IPULServer() = default;

void PULCom::setServerFactory(PULServerFactory factory)
{
    serverFactory() = std::move(factory);
}

PULCom::PULCom(const std::string& productCode, const std::string& appVersion, const std::string& userName)
    : m_productCode(productCode), m_userName(userName), m_appVersion(appVersion)
{
    long result = 0;
    m_server.reset(makeServer(&result));
    if (!m_server) {
        std::cout << "Failed to create server instance. HR = " << result << std::endl;
        return;
    }
    if (!m_server->hasConnectionPoint()) {
        std::cout << "connection point not supported." << std::endl;
        return;
    }
    m_advised = m_server->advise(this, &m_cookie);
    if (!m_advised)
        std::cout << "connect point failed." << std::endl;
}

PULCom::~PULCom()
{
    if (m_server && m_advised)
        m_server->unadvise(m_cookie);
}

// The client is signed off before the events end, and both steps need the server, which goes last.
// A second call, or the destructor afterwards, finds m_server null and does nothing.
void PULCom::disconnect()
{
    if (!m_server)
        return;
    m_server->disconnectClient();
    if (m_advised)
        m_server->unadvise(m_cookie);
    m_advised = false;
    m_server.reset();
}

void PULCom::onLocalMessage(const std::string& clientId, const std::string& userId, const std::string& msg)
{
    std::cout << "Recv Local Msg:" << clientId << std::endl;
    std::cout << "ClientId=" << clientId << std::endl;
    std::cout << "UserId=" << userId << std::endl;
    std::cout << "Msg=" << msg << std::endl;
}

void PULCom::onUserMessage(const std::string& userId, const std::string& msg)
{
    std::cout << "Recv User Msg:" << std::endl;
    std::cout << "UserId=" << userId << std::endl;
    std::cout << "Msg=" << msg << std::endl;
}

void PULCom::onServerMessage(const std::string& msg)
{
    std::cout << "Recv Server Msg=" << msg << std::endl;
}

// Any non-zero status counts as online: 3 prints online, 0 offline.
void PULCom::onConnectionStatusChanged(long status)
{
    std::cout << "Connection status changed: " << (status != 0 ? "online" : "offline") << std::endl;
}
