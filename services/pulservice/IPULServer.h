#pragma once

#include "KVXPULServiceExport.h"

#include <QString>

#include <functional>

class CSink;

// The cloud-message server as this program uses it: its operations numbered as the server numbers them,
// and its event connection point.
class KVXPULSERVICE_EXPORT IPULServer
{
public:
    virtual ~IPULServer();
    // 1: announces this client.
    virtual void connectClient(const QString& productCode, const QString& appVersion,
                               const QString& userName) = 0;
    // 2: called right after the announcement.
    virtual void activate() = 0;
    // 3: this client leaves.
    virtual void disconnectClient() = 0;
    // 4: a message to another local client.
    virtual void sendLocalMessage(const QString& targetClientId, const QString& message) = 0;
    // 6: a message to the service.
    virtual void sendNetMessage(const QString& message) = 0;

    // False when the server delivers no events at all.
    virtual bool hasConnectionPoint() = 0;
    // Events go to the sink from now on, on a thread the server chooses; false when that is refused.
    virtual bool advise(CSink* sink, quint32* cookie) = 0;
    // No event reaches the sink once this returns.
    virtual void unadvise(quint32 cookie) = 0;
};

// Makes the server, or returns null and sets *result to the failure code. Tests replace it.
using PULServerFactory = std::function<IPULServer*(long* result)>;

// The class-not-registered code a missing server reports.
constexpr long kPULServerNotRegistered = -2147221164L;
