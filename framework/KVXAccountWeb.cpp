/*
 * Builds the addresses of the account pages by appending fixed paths to one base address, which is
 * read from the settings on each call.
 */
#include "KVXAccountWeb.h"

#include <QSettings>

QString KVXAccountWeb::webUrl()
{
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    QString url = settings.value(webUrlSetting(), defaultWebUrl()).toString().trimmed();
    // Removing all trailing slashes leaves exactly one at each join; a value made only of slashes
    // becomes empty and gives the default.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url.isEmpty() ? defaultWebUrl() : url;
}

QUrl KVXAccountWeb::privacyPolicyUrl()
{
    return QUrl(webUrl() + QStringLiteral("/newPrivacy"));
}

QUrl KVXAccountWeb::forgotPasswordUrl()
{
    return QUrl(webUrl() + QStringLiteral("/forgetInit"));
}

QString KVXAccountWeb::privacyPolicyLink(const QString& text)
{
    // Both values go into one arg call: with chained calls, an escape such as %20 in the encoded
    // address could be taken for a place marker.
    return QStringLiteral("<a style='color: #1c8ff1; text-decoration: none' href=\"%1\">%2</a>")
        .arg(privacyPolicyUrl().toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped());
}
