#pragma once

#include "KVXFrameworkExport.h"
#include "hxBaseWorker.h"

// Creates a user at the family server; true on status 200. The server takes the e-mail and the password
// as query values of a GET; the network service's log masks the password.
class KVXFRAMEWORK_EXPORT hxHarloServerCreateUserWorker : public hxBaseWorker
{
    Q_OBJECT
public:
    hxHarloServerCreateUserWorker(const QString& email, const QString& password);
    bool doWork() override;

private:
    QString m_sEmail;
    QString m_sPassword;
};
