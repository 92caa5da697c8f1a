#pragma once

#include "KVXFrameworkExport.h"

#include <QString>
#include <QUrl>

// Pages of the account web site that the login windows link to. The site belongs to the deployment:
// setting "Account/WebUrl" (organisation "Harlo", application "Contrava").
class KVXFRAMEWORK_EXPORT KVXAccountWeb
{
public:
    static QString webUrlSetting() { return QStringLiteral("Account/WebUrl"); }
    static QString defaultWebUrl() { return QStringLiteral("https://accounts.contrava.invalid"); }
    static QString webUrl();
    static QUrl privacyPolicyUrl();
    static QUrl forgotPasswordUrl();
    // "<a style='color: #1c8ff1; text-decoration: none' href="...">text</a>" with the address quoted.
    static QString privacyPolicyLink(const QString& text);
};
