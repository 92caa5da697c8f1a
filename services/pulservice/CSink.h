#pragma once

#include "KVXPULServiceExport.h"

#include <QVariantList>

#include <string>

// Receives the cloud-message server's events by dispatch id. Not reference counted: its owner deletes it.
class KVXPULSERVICE_EXPORT CSink
{
public:
    enum DispatchId : int
    {
        ConnectionStatusChanged = 1,
        LocalMessage = 2,
        ServerMessage = 3,
        UserMessage = 4,
    };

    virtual ~CSink();
    // Always 0 (success); an unknown id writes "Invalid interface." to the wide console stream.
    long Invoke(int dispId, const QVariantList& arguments);

    virtual void onLocalMessage(const std::string& clientId, const std::string& userId,
                                const std::string& msg);
    virtual void onUserMessage(const std::string& userId, const std::string& msg);
    virtual void onServerMessage(const std::string& msg);
    virtual void onConnectionStatusChanged(long status);
};
