#include "KVXSecretMask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kMask = QStringLiteral("xxxxx");

// A name that is, or ends with, one of the secret words. The bounded prefix keeps a long text's walk linear.
const QString kSecretName = QStringLiteral(
    "[\\w.-]{0,40}(?:password|passwd|pwd|token|secret|api[_-]?key|app_?key|access_?key(?:_?id)?|private_?key|"
    "credential|signature|authorization)");

const QRegularExpression& secretNameExpression()
{
    static const QRegularExpression expression(QStringLiteral("^%1$").arg(kSecretName),
                                               QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// name = value, name: value, "name": "value" (as in JSON too broken to parse), an HTTP header line.
const QRegularExpression& pairExpression()
{
    static const QRegularExpression expression(
        QStringLiteral("([\"']?)\\b(%1)\\1(\\s*[:=]\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|'[^']*'|"
                       "(?:(?:bearer|basic|digest)\\s+)?[^\\s\"'&,;<>(){}\\[\\]]+)")
            .arg(kSecretName),
        QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// <password>value</password>, as in XML and HTML error pages.
const QRegularExpression& elementExpression()
{
    static const QRegularExpression expression(QStringLiteral("<(%1)>[^<]*</\\1>").arg(kSecretName),
                                               QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// A bare credential scheme without a name before it.
const QRegularExpression& schemeExpression()
{
    static const QRegularExpression expression(QStringLiteral("\\b(bearer|basic)\\s+(?!xxxxx)[\\w.~+/=-]+"),
                                               QRegularExpression::CaseInsensitiveOption);
    return expression;
}

// Quoted values keep their quotes, so a masked JSON-like text still reads as one.
QString maskedValue(const QString& value)
{
    if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))))
        return value.left(1) + kMask + value.right(1);
    return kMask;
}

QString maskText(QString text)
{
    QString out;
    int from = 0;
    auto it = pairExpression().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(from, m.capturedStart(4) - from) + maskedValue(m.captured(4));
        from = m.capturedEnd(4);
    }
    out += text.midRef(from);
    out.replace(elementExpression(), QStringLiteral("<\\1>%1</\\1>").arg(kMask));
    out.replace(schemeExpression(), QStringLiteral("\\1 %1").arg(kMask));
    return out;
}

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
    return secretNameExpression().match(key).hasMatch();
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
    return maskText(QString::fromUtf8(body)).toUtf8();
}

QString KVXSecretMask::errorText(const QByteArray& body, int maxBytes)
{
    // Cut before masking too: a huge body must not cost a long regular-expression walk.
    const QByteArray masked = maskBody(body.left(4 * maxBytes));
    if (body.size() <= maxBytes && masked.size() <= maxBytes)
        return QString::fromUtf8(masked);
    QString text = QString::fromUtf8(masked.left(maxBytes));
    // A character cut in half is dropped rather than shown as a replacement character.
    if (text.endsWith(QChar::ReplacementCharacter))
        text.chop(1);
    return text + QStringLiteral(" ... (%1 bytes)").arg(body.size());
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
