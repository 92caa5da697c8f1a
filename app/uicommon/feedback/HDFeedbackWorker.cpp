#include "feedback/HDFeedbackWorker.h"

#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXUtilityApp.h"
#include "hxUser.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <curl/curl.h>

namespace {

// A JSON text of one value (a QJsonObject would sort the keys; the server gets them in our order).
QByteArray jsonValue(const QJsonValue& value)
{
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

} // namespace

HDFeedbackWorker::HDFeedbackWorker(const QString& comment) : m_comment(comment) {}

QByteArray HDFeedbackWorker::requestBody(const QString& userName, const QString& comment)
{
    return "{\"email\":" + jsonValue(userName) +
           ",\"satisfy\":false,\"help\":true,\"comment\":" + jsonValue(comment) + ",\"md5\":\"\"}";
}

bool HDFeedbackWorker::doWork()
{
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    QString url;
    if (!app || !app->getServerRequestUrl(url) || url.isEmpty())
        return fail(tr("No feedback server is configured."));
    const QString userName = app->getUser() ? app->getUser()->userName() : QString();
    QByteArray body = requestBody(userName, m_comment);
    QByteArray reply;
    const QMap<QString, QString> headers{
        {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    const int status = KVXNetwork::getInstance()->send(
        KVXNetworkHttpMethod::POST, url + QStringLiteral("/api/feedbacks"), headers, body, reply);
    if (status >= 200 && status < 300) {
        emit feedbackFinished(true, QString());
        return true;
    }
    KVXLog::logError(QStringLiteral("%1 request failed, error code is %2").arg(workerName()).arg(status));
    return fail(failureText(status));
}

QString HDFeedbackWorker::failureText(int status)
{
    // The network service's time-outs, the same a login has, end with this code a transfer whose server took
    // the post and went silent; a connect that ran out of time fails as a refused one.
    if (status == CURLE_OPERATION_TIMEDOUT)
        return tr("The feedback server did not answer in time.");
    if (status < 100)
        return tr("The feedback server could not be reached.");
    return tr("The feedback server refused the feedback (HTTP %1).").arg(status);
}

bool HDFeedbackWorker::fail(const QString& message)
{
    emit feedbackFinished(false, message);
    return false;
}
