/*
 * Turns account service calls into status codes and output values. Login, token check, privacy
 * consent and the reachability test go through perform() and the shared KVXHttpClient; captcha and
 * sign-up use a Qt network manager made for the call and wait in exchange(). The shared client is
 * the state that calls have in common: client() hands out a counted reference under a read lock,
 * and setProxy() replaces it under the write lock. Replies are judged by HTTP status first and by
 * the service's own code after that.
 */
#include "KVXLicenseImpl.h"

#include "KVXHttp.h"
#include "KVXHttpClient.h"
#include "KVXHttpRequest.h"
#include "KVXHttpResponse.h"
#include "KVXLicenseSettings.h"
#include "KVXServiceLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

// The account client's own log: no request or response body ever reaches it, only call names, HTTP
// statuses and service codes.
#define KVX_LICENSE_LOG(message)                                                                             \
    KVXServiceLog::info("KVXLicensekLog", QStringLiteral("Server"), QStringLiteral("KVXLicensekLog_"),       \
                        (message), __FILE__, __LINE__, __func__, "%D{%x %X %q}-[%l] [%M] %p %m %n")

namespace {

// Limits the whole exchange of a captcha or sign-up request, in milliseconds. The shared HTTP
// client has its own limits, set through setProxy().
const int kReplyTimeoutMs = 15000;

// The caller owns the returned client. Both callers put it straight into a shared pointer, which
// calls under way rely on.
KVXHttpClient* makeClient(int type, const QString& host, int port, const QString& user,
                          const QString& password, int requestTimeout, int connectTimeout)
{
    KVXHttpClientConfiguration config;
    config.requestTimeoutMs = requestTimeout;
    config.connectTimeoutMs = connectTimeout;
    config.proxyScheme = type == 2 ? KVXHttp::PROXY_SOCKS5 : KVXHttp::PROXY_HTTP;
    config.proxyHost = host;
    config.proxyPort = port;
    config.proxyUserName = user;
    config.proxyPassword = password;
    return KVXHttpClient::create(config);
}

// Joins the two parts as they are, so the path must bring its own leading slash and any "?".
QString apiUrl(const char* path)
{
    return KVXLicenseSettings::baseUrl() + QLatin1String(path);
}

// Form and query values travel percent-encoded, so "&" or "=" in a name cannot add fields.
QByteArray encoded(const QString& value)
{
    return QUrl::toPercentEncoding(value);
}

// The reply as a JSON object; false when it is not one.
bool parseObject(const QByteArray& body, QJsonObject& object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    object = doc.object();
    return true;
}

// Going through QVariant accepts the code as a number or as text: 11101 and "11101" both give
// 11101. A missing code reads as 0, the same value as success.
int serviceCode(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("code")).toVariant().toInt();
}

QString statusText(long status)
{
    return QStringLiteral("status:") + QString::number(status);
}

// Gives for example "status:200 code:11101". The code is left out when the reply has none, so the
// log does not show a 0 that the service never sent.
QString statusAndCode(long status, const QJsonObject& reply)
{
    QString text = statusText(status);
    if (reply.contains(QStringLiteral("code")))
        text += QStringLiteral(" code:") + QString::number(serviceCode(reply));
    return text;
}

// The access token and user id of a code-0 login reply; false when the token is missing.
bool readLogin(const QJsonObject& reply, QString& accessToken, QString& userId)
{
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QString token = data.value(QStringLiteral("oAuth2AccessToken"))
                              .toObject()
                              .value(QStringLiteral("access_token"))
                              .toString();
    // Leaves both outputs untouched, so the caller's old values survive a reply without a token.
    if (token.isEmpty())
        return false;
    accessToken = token;
    // The id passes through a double and is printed with no decimals and no exponent, so 12345678
    // becomes "12345678". Whole numbers stay exact up to 2^53.
    const double id =
        data.value(QStringLiteral("userInfo")).toObject().value(QStringLiteral("id")).toVariant().toDouble();
    userId = QString::number(id, 'f', 0);
    return true;
}

// Maps a service code other than 0 to the status the caller sees. Code 0 must be handled before
// the call, since here it would fall to Refused.
KVXLicense::StatusCode refusal(int code)
{
    switch (code) {
    case 11101:
        return KVXLicense::WrongPassword;
    case 11103:
        return KVXLicense::NotActivated;
    case 11100:
        return KVXLicense::NoPermission;
    default:
        return KVXLicense::Refused;
    }
}

// Requests through Qt's network access verify the server as the HTTP client does: the system's CAs and,
// when configured, the deployment's own CA file (setting Network/CaFile).
void addConfiguredCa(QNetworkRequest& request)
{
    // The setting is read for each request, so a changed CA file takes effect with the next call.
    const QString caFile = QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
                               .value(QStringLiteral("Network/CaFile"))
                               .toString();
    if (caFile.isEmpty())
        return;
    // Starting from the default configuration keeps the system's CAs; the configured file is added
    // to them and does not replace them.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(caFile);
    request.setSslConfiguration(ssl);
}

QNetworkRequest accountRequest(const QString& url, const QByteArray& contentType)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", contentType);
    request.setRawHeader("Authorization", KVXLicenseSettings::basicAuthorization());
    addConfiguredCa(request);
    return request;
}

// Sends one request and waits for its end in a local event loop, at most kReplyTimeoutMs. Returns the
// finished reply (the caller deletes it), or null after a time-out, the late reply aborted.
QNetworkReply* exchange(QNetworkAccessManager& manager, const QNetworkRequest& request,
                        const QByteArray& verb, const QByteArray& body)
{
    // Verbs other than "GET" are sent as POST; for GET the body is ignored.
    QNetworkReply* reply = verb == "GET" ? manager.get(request) : manager.post(request, body);
    // The local loop keeps handling the calling thread's other events, so code on that thread can
    // be re-entered while a call waits.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early; the limit is a promise to the user.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(kReplyTimeoutMs);
    // A reply that has already finished may not signal again, and the loop would then run until
    // the timer ends it.
    if (!reply->isFinished())
        loop.exec();
    // What decides is the state of the reply, not which signal ended the loop: an answer that
    // arrives together with the time-out is still used.
    if (reply->isFinished()) {
        timer.stop();
        return reply;
    }
    // abort() emits finished() itself, so the loop is disconnected first.
    QObject::disconnect(reply, nullptr, &loop, nullptr);
    reply->abort();
    delete reply;
    return nullptr;
}

} // namespace

// Until setProxy() is called, requests go out without a proxy (the host is empty), with 60 s for a
// request and 30 s for connecting.
KVXLicenseImpl::KVXLicenseImpl() : m_client(makeClient(1, QString(), 0, QString(), QString(), 60000, 30000))
{
}

KVXLicenseImpl::~KVXLicenseImpl() = default;

// The lock covers only the copying of the pointer. The copy keeps the client alive, so a long
// request does not hold up setProxy().
std::shared_ptr<KVXHttpClient> KVXLicenseImpl::client() const
{
    QReadLocker lock(&m_lock);
    return m_client;
}

void KVXLicenseImpl::setProxy(int type, const QString& host, int port, const QString& user,
                              const QString& password, int requestTimeout, int connectTimeout)
{
    // The new client is built before the lock is taken, so other calls do not wait for it. After
    // the swap this pointer holds the old client; being declared before the lock, it is released
    // after the unlock, so destroying the old client does not happen under the lock.
    std::shared_ptr<KVXHttpClient> fresh(
        makeClient(type, host, port, user, password, requestTimeout, connectTimeout));
    QWriteLocker lock(&m_lock);
    // A call under way holds its own reference: the old client goes when the last such call ends.
    m_client.swap(fresh);
}

// Runs one request on the current client and returns its status and body. The code is 0 when the
// client returns no response, which callers treat like any status other than 200.
KVXLicenseImpl::Reply KVXLicenseImpl::perform(KVXHttpRequest& request, const QByteArray& form)
{
    Reply reply;
    // The client writes straight into reply.body through this buffer. The request keeps pointers
    // to both buffers, so they must live until the call below has returned.
    QBuffer responseBody(&reply.body);
    responseBody.open(QIODevice::ReadWrite);
    request.setResponseBody(&responseBody);
    // QBuffer needs a modifiable byte array, hence the copy of the const parameter.
    QByteArray formBytes = form;
    QBuffer requestBody(&formBytes);
    if (!form.isEmpty()) {
        requestBody.open(QIODevice::ReadOnly);
        request.setRequestBody(&requestBody);
    }
    // This reference is held for the whole call, so a setProxy() on another thread cannot destroy
    // the client in the middle of it.
    const std::shared_ptr<KVXHttpClient> http = client();
    const std::unique_ptr<KVXHttpResponse> response(http->perform(&request));
    reply.code = response ? response->getResponseCode() : 0;
    return reply;
}

// Writes accessToken and userId only on success and leftCount only for a wrong password; in other
// cases the caller's values stay, so they should be initialised first.
KVXLicense::StatusCode KVXLicenseImpl::getAccountToken(QString user, QString password, QString& accessToken,
                                                       int& leftCount, QString& userId)
{
    KVX_LICENSE_LOG(QStringLiteral("[getAccountToken] "));
    KVXHttpRequest request(apiUrl("/v3/api/oauth2/login?"), KVXHttp::HTTP_POST);
    request.addHeader(QLatin1String(KVXHttp::AUTHORIZATION_HEADER),
                      QString::fromLatin1(KVXLicenseSettings::basicAuthorization()));
    request.addHeader(QLatin1String(KVXHttp::CONTENT_TYPE_HEADER),
                      QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray form =
        "grant_type=password&username=" + encoded(user) + "&password=" + encoded(password);
    const Reply reply = perform(request, form);
    QJsonObject object;
    // The body is parsed only for status 200. Otherwise the object stays empty and the log line
    // below shows the status alone.
    const bool json = reply.code == 200 && parseObject(reply.body, object);
    KVX_LICENSE_LOG(QStringLiteral("[getAccountToken] ") + statusAndCode(reply.code, object));
    if (!json)
        return NoAnswer;
    const int code = serviceCode(object);
    // A code of 0 without a token is of no use to the caller, so it counts as no answer.
    if (code == 0)
        return readLogin(object, accessToken, userId) ? Success : NoAnswer;
    // For {"code":11101,"data":{"leftCount":2}} the caller gets WrongPassword and leftCount 2.
    // Absent or null data gives -1, and data without that field leaves leftCount as it was.
    if (code == 11101) {
        const QJsonValue data = object.value(QStringLiteral("data"));
        if (data.isUndefined() || data.isNull())
            leftCount = -1;
        else if (data.toObject().contains(QStringLiteral("leftCount")))
            leftCount = data.toObject().value(QStringLiteral("leftCount")).toVariant().toInt();
    }
    return refusal(code);
}

// A transport failure, another HTTP status or an unreadable reply also gives 11, so 11 alone does
// not prove that the service rejected the token.
int KVXLicenseImpl::checkToken(const QString& token)
{
    KVXHttpRequest request(apiUrl("/v3/api/oauth2/check_token?token=") + QString::fromLatin1(encoded(token)),
                           KVXHttp::HTTP_POST);
    request.addHeader(QLatin1String(KVXHttp::AUTHORIZATION_HEADER),
                      QString::fromLatin1(KVXLicenseSettings::basicAuthorization()));
    const Reply reply = perform(request, QByteArray());
    QJsonObject object;
    // The presence of the code is checked separately because a missing one would read as 0, the
    // accepting value.
    const bool accepted = reply.code == 200 && parseObject(reply.body, object) &&
                          object.contains(QStringLiteral("code")) && serviceCode(object) == 0;
    return accepted ? 1 : 11;
}

// Asks for the login page without an Authorization header and looks only at the status, so any
// page served with 200 passes.
bool KVXLicenseImpl::testProxy()
{
    KVX_LICENSE_LOG(QStringLiteral("[testProxy] "));
    KVXHttpRequest request(KVXLicenseSettings::loginPageUrl(), KVXHttp::HTTP_GET);
    const Reply reply = perform(request, QByteArray());
    KVX_LICENSE_LOG(QStringLiteral("[testProxy] ") + statusText(reply.code));
    return reply.code == 200;
}

KVXLicense::StatusCode KVXLicenseImpl::updatePrivacyStatus(const QString& identity)
{
    KVX_LICENSE_LOG(QStringLiteral("[updatePrivacyStatus] "));
    KVXHttpRequest request(apiUrl("/v3/api/updatePrivacyStatus"), KVXHttp::HTTP_POST);
    request.addHeader(QLatin1String(KVXHttp::AUTHORIZATION_HEADER),
                      QString::fromLatin1(KVXLicenseSettings::basicAuthorization()));
    request.addHeader(QLatin1String(KVXHttp::CONTENT_TYPE_HEADER),
                      QStringLiteral("application/x-www-form-urlencoded"));
    // The status is fixed to true: consent can be given through this call but not withdrawn.
    const Reply reply = perform(request, "identity=" + encoded(identity) + "&status=true");
    QJsonObject object;
    const bool json = reply.code == 200 && parseObject(reply.body, object);
    KVX_LICENSE_LOG(QStringLiteral("[updatePrivacyStatus] ") + statusAndCode(reply.code, object));
    if (!json)
        return NoAnswer;
    // The special codes that login tells apart are not mapped here; any code other than 0 is
    // Refused.
    return serviceCode(object) == 0 ? Success : Refused;
}

// Reports through the entity alone: status 0 with picture and key, 4 after a time-out, or Qt's own
// network error number. On failure the picture and key are left as they were.
void KVXLicenseImpl::getCaptcha(CaptchaEntity& captcha)
{
    // A QNetworkAccessManager may be used only on the thread that made it, and calls may come from
    // any thread, so each call makes its own.
    QNetworkAccessManager manager;
    const QNetworkRequest request =
        accountRequest(apiUrl("/v3/api/captcha"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = exchange(manager, request, QByteArrayLiteral("GET"), QByteArray());
    if (!reply) {
        captcha.setStatusCode(4);
        // Negative codes select the network time-out text in errorString(); passing 4 would give
        // the shorter text of its table.
        captcha.setErrorMsg(errorString(-1));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        captcha.setStatusCode(reply->error());
        captcha.setErrorMsg(reply->errorString());
    } else {
        captcha.setStatusCode(0);
        captcha.setImageByte(reply->readAll());
        // The key arrives in a header beside the picture, and signup() sends it back in a header
        // of the same name so that the service can match the typed text to the picture.
        captcha.setCaptchaKey(QString::fromLatin1(reply->rawHeader("Signup-Key")));
    }
    delete reply;
}

// Sends the user's data as JSON and records the outcome in the user object as well as in the
// result. A 406 reply carries the service's reason: {"code":604} sets status 604 with the text
// "This email is already registered" and returns Refused.
KVXLicense::StatusCode KVXLicenseImpl::signup(UserRegist& user)
{
    QNetworkAccessManager manager;
    QNetworkRequest request = accountRequest(apiUrl("/v3/api/signup"), QByteArrayLiteral("application/json"));
    request.setRawHeader("Signup-Key", user.getCaptchaKey().toLocal8Bit());
    const QByteArray body = QJsonDocument(user.convertToJson()).toJson(QJsonDocument::Indented);
    QNetworkReply* reply = exchange(manager, request, QByteArrayLiteral("POST"), body);
    if (!reply) {
        user.setStatusCode(4);
        user.setErrorMsg(errorString(-1));
        return Refused;
    }
    QJsonObject object;
    // Success is judged by the absence of a network or HTTP error; the body of such a reply is not
    // read.
    if (reply->error() == QNetworkReply::NoError) {
        user.setStatusCode(0);
    } else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 406) {
        // A refusal names its reason; one that cannot be read is still a refusal.
        const int code = parseObject(reply->readAll(), object) ? serviceCode(object) : 10000;
        user.setStatusCode(code);
        user.setErrorMsg(errorString(code));
    } else {
        user.setStatusCode(4);
        user.setErrorMsg(errorString(-1));
    }
    delete reply;
    return user.getStatusCode() == 0 ? Success : Refused;
}

// Looks the code up in a fixed table and translates the text found. Unlisted codes of 0 or more
// give "Unknown error".
QString KVXLicenseImpl::errorString(int code)
{
    // QT_TRANSLATE_NOOP only marks a text for the translation tools. Its context must match the
    // one passed to translate() at the end, or the translation is not found.
    static const struct
    {
        int code;
        const char* text;
    } texts[] = {
        {0, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Success")},
        {4, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Time out error")},
        {601, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Verification code not match")},
        {602, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Password is not valid")},
        {603, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Email is not valid")},
        {604, QT_TRANSLATE_NOOP("VarnelCloudAPI", "This email is already registered")},
        {632, QT_TRANSLATE_NOOP("VarnelCloudAPI", "The verification code is incorrect or expired")},
        {699, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Other constraint is violated")},
        {10000, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Unknown error")},
        {10002, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Parameter error")},
        {11001, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Unknown exception occurred in User Center Server")},
        {11008, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Account does not exist")},
        {11009, QT_TRANSLATE_NOOP("VarnelCloudAPI", "The number of invitations sent in one day has exceeded "
                                                    "the limitation of single product")},
        {11010, QT_TRANSLATE_NOOP("VarnelCloudAPI", "The number of invitations can be sent one time has "
                                                    "exceeded the limitation of single product")},
        {11011, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Verification code error")},
        {11012, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Password error")},
        {11013, QT_TRANSLATE_NOOP("VarnelCloudAPI", "This account is already registered")},
        {11014, QT_TRANSLATE_NOOP("VarnelCloudAPI", "This account is already activated")},
        {11100, QT_TRANSLATE_NOOP("VarnelCloudAPI", "No access permission granted")},
        {11101, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Account or password error")},
        {11102, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Mobile phone verification code is invalid")},
        {11103, QT_TRANSLATE_NOOP("VarnelCloudAPI", "Account is not activated")},
        {11104, QT_TRANSLATE_NOOP("VarnelCloudAPI", "The number of messages sent by this phone number today "
                                                    "has exceeded the maximum number")},
        {11105, QT_TRANSLATE_NOOP("VarnelCloudAPI", "The number of messages sent by this phone number within "
                                                    "the last 1 hour has exceeded the maximum number")},
        {11106, QT_TRANSLATE_NOOP("VarnelCloudAPI", "The number of messages sent by this phone number within "
                                                    "the last 1 minute has exceeded the maximum number")},
    };
    // This text equals the entry for 10000, which is marked for translation, so the fallback is
    // translated too.
    const char* text = "Unknown error";
    if (code < 0)
        text = QT_TRANSLATE_NOOP("VarnelCloudAPI", "Network connection timed out. Please check your network");
    // The table holds no negative code, so the time-out text chosen above is not overwritten here.
    for (const auto& entry : texts)
        if (entry.code == code)
            text = entry.text;
    return QCoreApplication::translate("VarnelCloudAPI", text);
}
