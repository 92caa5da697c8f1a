#pragma once

#include "KVXLoginExport.h"

#include <QJsonObject>
#include <QString>

// One sign-up post to the family REST server's "/api/cloud-auth/register", blocking; run it off the GUI
// thread. The outcome is the message to show, or success.
class KVXLOGIN_EXPORT KVXRegisterRequest
{
public:
    struct Outcome
    {
        bool success = false;
        QString message;
    };

    static Outcome run(const QJsonObject& request);
    // The outcome of an answer: status (HTTP, or below 100 when nothing came back) and body.
    static Outcome judge(int status, const QByteArray& body);
};
