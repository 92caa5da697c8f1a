#pragma once

#include <QByteArray>
#include <QString>

// Where the account service lives and how this client identifies itself there. These belong to the
// deployment: settings "Account/BaseUrl", "Account/LoginPageUrl", "Account/AppKey", "Account/AppSecret"
// (organisation "Harlo", application "Contrava"), all empty unless configured.
class KVXLicenseSettings
{
public:
    static QString baseUrl();
    static QString loginPageUrl();
    // "Basic " and the Base64 of key ":" secret.
    static QByteArray basicAuthorization();
};
