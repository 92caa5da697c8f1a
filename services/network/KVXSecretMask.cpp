#include "KVXSecretMask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kMask = QStringLiteral("xxxxx");

QJsonValue maskValue(const QJsonValue& value);

QJsonObject maskObject(QJsonObject object)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = KVXSecretMask::isSecretKey(it.key()) ? QJsonValue(kMask) : maskValue(it.value());
    return object;
}

QJsonValue maskValue(const QJsonValue& value)
{
    if (value.isObject())
        return maskObject(value.toObject());
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            array[i] = maskValue(array.at(i));
        return array;
    }
    return value;
}

bool looksLikeForm(const QByteArray& body)
{
    if (body.isEmpty() || !body.contains('='))
        return false;
    for (char c : body)
        if (c == ' ' || c == '\n' || c == '{' || c == '<')
            return false;
    return true;
}

QString maskQuery(const QString& query, const QString& extraSecret = QString())
{
    QStringList pairs = query.split(QLatin1Char('&'));
    for (QString& pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(pair.left(eq < 0 ? pair.size() : eq).toUtf8());
        if (eq >= 0 && (KVXSecretMask::isSecretKey(key) || key == extraSecret))
            pair = pair.left(eq + 1) + kMask;
    }
    return pairs.join(QLatin1Char('&'));
}

} // namespace

bool KVXSecretMask::isSecretKey(const QString& key)
{
    static const QStringList secrets{QStringLiteral("password"),     QStringLiteral("token"),
                                     QStringLiteral("access_token"), QStringLiteral("refresh_token"),
                                     QStringLiteral("idtoken"),      QStringLiteral("secret")};
    return secrets.contains(key.toLower());
}

QByteArray KVXSecretMask::maskBody(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return QJsonDocument(maskObject(doc.object())).toJson(QJsonDocument::Indented);
    if (error.error == QJsonParseError::NoError && doc.isArray())
        return QJsonDocument(maskValue(doc.array()).toArray()).toJson(QJsonDocument::Indented);
    if (looksLikeForm(body)) {
        // A password grant may carry the password inside "username" too ("user||password").
        const QString form = QString::fromUtf8(body);
        const bool grant = form.split(QLatin1Char('&')).contains(QStringLiteral("grant_type=password"));
        return maskQuery(form, grant ? QStringLiteral("username") : QString()).toUtf8();
    }
    return body;
}

QString KVXSecretMask::maskUrl(const QString& url)
{
    const int q = url.indexOf(QLatin1Char('?'));
    if (q < 0)
        return url;
    const int hash = url.indexOf(QLatin1Char('#'), q);
    const QString query = url.mid(q + 1, hash < 0 ? -1 : hash - q - 1);
    return url.left(q + 1) + maskQuery(query) + (hash < 0 ? QString() : url.mid(hash));
}
