/*
 * Posts a sign-up request as JSON to the server address the application supplies and turns the
 * answer into an Outcome. run builds the address and body and sends them; judge then sorts the
 * answer by HTTP status, JSON shape and the "code" field. Each way out of run goes through judge,
 * so a failure before sending reads like a request that got no answer.
 */
#include "KVXRegisterRequest.h"

#include "KVXLicense.h"
#include "KVXNetwork.h"
#include "KVXUtilityApp.h"

#include <QCoreApplication>
#include <QJsonDocument>

KVXRegisterRequest::Outcome KVXRegisterRequest::run(const QJsonObject& request)
{
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    QString base;
    if (!app || !app->getServerRequestUrl(base) || base.isEmpty())
        return judge(0, QByteArray());
    // The path added below starts with a slash, so trailing ones go first: "host//" becomes
    // "host".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    QByteArray reply;
    const QMap<QString, QString> headers{
        {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    const int status = KVXNetwork::getInstance()->send(
        KVXNetworkHttpMethod::POST, base + QStringLiteral("/api/cloud-auth/register"), headers, body, reply);
    return judge(status, reply);
}

KVXRegisterRequest::Outcome KVXRegisterRequest::judge(int status, const QByteArray& body)
{
    Outcome outcome;
    KVXLicense* client = KVXLicense::getInstance();
    if (status < 100) {
        outcome.message = client->errorString(-1);
        return outcome;
    }
    if (status != 200) {
        outcome.message =
            QCoreApplication::translate("KVXRegisterForm", "注册服务器出错（HTTP %1），请稍后再试。")
                .arg(status);
        return outcome;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        outcome.message =
            QCoreApplication::translate("KVXRegisterForm", "注册服务器的回复无法识别，请稍后再试。");
        return outcome;
    }
    // Only a number 0 is success: a missing code or a text "0" is not.
    const QJsonValue code = document.object().value(QStringLiteral("code"));
    // The last comparison keeps fractions out: 0.5 cuts to int 0 but is not 0.0.
    if (code.isDouble() && int(code.toDouble()) == 0 && code.toDouble() == 0.0) {
        outcome.success = true;
        return outcome;
    }
    outcome.message = client->errorString(code.isDouble() ? int(code.toDouble()) : 10000);
    return outcome;
}
