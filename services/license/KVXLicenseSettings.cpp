/*
 * Reads the account settings afresh on each call, without caching, so a changed value takes effect
 * from the next call on.
 */
#include "KVXLicenseSettings.h"

#include "VNLRegistry.h"

#include <QSettings>

namespace {

QString accountValue(const char* key)
{
    const QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    return settings.value(QStringLiteral("Account/") + QLatin1String(key)).toString();
}

} // namespace

QString KVXLicenseSettings::baseUrl()
{
    QString url = accountValue("BaseUrl");
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString KVXLicenseSettings::loginPageUrl()
{
    return accountValue("LoginPageUrl");
}

QByteArray KVXLicenseSettings::basicAuthorization()
{
    VNLRegistry::warnIfReadableByOthers();
    const QByteArray credential =
        (accountValue("AppKey") + QLatin1Char(':') + accountValue("AppSecret")).toUtf8();
    return QByteArrayLiteral("Basic ") + credential.toBase64();
}
