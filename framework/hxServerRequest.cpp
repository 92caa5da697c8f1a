/*
 * Gives the REST workers stateless helpers for the steps they share, from finding the base address
 * to logging a failure.
 */
#include "hxServerRequest.h"

#include "KVXLog.h"
#include "KVXUtilityApp.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

KVXUtilityApp* hxServerRequest::app()
{
    // The cast also yields null when the application object is of another class.
    return qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
}

bool hxServerRequest::baseAddress(QString& base)
{
    KVXUtilityApp* application = app();
    return application && application->getServerRequestUrl(base);
}

QString hxServerRequest::withQuery(const QString& address, const QList<QPair<QString, QString>>& items)
{
    QUrlQuery query;
    // Encoded here: QUrlQuery alone would leave "+" (read as a space by servers) and "&" inside a value.
    for (const auto& item : items)
        query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
    // The "?" is added unconditionally, so the address must not have a query yet. The value "a&b"
    // arrives here as "a%26b" and is not encoded twice.
    return address + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

void hxServerRequest::logRequestFailed(const QString& workerName, int status)
{
    KVXLog::logError(QStringLiteral("%1 request failed, error code is %2").arg(workerName).arg(status));
}
