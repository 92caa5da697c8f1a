/*
 * Logs a user in at the local server and turns each outcome into one of the KVX_ERROR results.
 * login runs a worker against the REST server, loginAccount and loginByType ask KVXLicense, and
 * oauthLogin fetches a bearer token and then the account data. The first three end in
 * makeCurrentUser when the login is accepted; oauthLogin sets the company account but makes no
 * user. The routes share m_leftCount, m_gid, the user and role pair, and the default headers of
 * KVXNetwork, which oauthLogin sets and login clears.
 */
#include "KVXLocalCWLoginImpl.h"

#include "KVXLicense.h"
#include "KVXLocalServerInfo.h"
#include "KVXLog.h"
#include "KVXNetwork.h"
#include "KVXRole.h"
#include "KVXUser.h"
#include "KVXUtilityApp.h"
#include "VNLRegistry.h"
#include "hxHarloServerCheckTokenWorker.h"
#include "hxHarloServerLoginWorker.h"
#include "hxUser.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>

namespace {

// Both paths are appended to host() as it stands, so a configured host that ends with a slash
// gives a double slash in the address.
const QString kTokenPath = QStringLiteral("/varnelzuvoauth-v1/oauth/token");
const QString kAccountPath = QStringLiteral("/varnelzuvoauth-v1/api/user-admin-account");

// Codes of the REST server's password login.
constexpr int kNoPermission = 11100;
constexpr int kWrongPassword = 11101;
constexpr int kNotActivated = 11103;
// The general "connect to the Internet" result; it has no text of its own.
constexpr int kNoInternet = 212;

// The caller takes ownership of the returned role; makeCurrentUser puts it into a unique_ptr at
// once.
KVXRole* makeUsersRole()
{
    QString name = QStringLiteral("Users");
    auto* role = new KVXRole(name);
    role->setPermission(KVXRole::ExportProject, KVXRole::Read);
    role->setPermission(KVXRole::ExportUnitRate, KVXRole::Read);
    role->setPermission(KVXRole::UploadReportSetting, KVXRole::Read);
    role->setPermission(KVXRole::AllProjectReadWrite, KVXRole::None);
    role->setPermission(KVXRole::ReadWriteRateLibrary, KVXRole::ReadWrite);
    return role;
}

// The local server's own error codes as login results; 0 for a code without a meaning here.
int localServerResult(int code)
{
    switch (code) {
    case 31000:
        return KVX_ERROR_NO_SUCH_ACCOUNT;
    case 31001:
    case 41002:
        return KVX_ERROR_TOO_MANY_TRIES;
    case 31002:
    case 31031:
        return KVX_ERROR_NOT_REGISTERED;
    case 31006:
        return KVX_ERROR_NOT_ACTIVATED;
    case 31007:
        return KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD;
    case 31008:
        return KVX_ERROR_ALREADY_LOGGED_IN;
    case 31009:
        return kNoInternet;
    case 31026:
    case 41001:
        return KVX_ERROR_WRONG_PASSWORD;
    // This value doubles as the mark for an unknown code: passwordReplyResult tests for it and
    // reports KVX_ERROR_LOGIN_REFUSED instead, so a case above that returned it would be taken for
    // unknown.
    default:
        return KVX_ERROR_FAILED;
    }
}

// Encodes the UTF-8 bytes of one form value and leaves "!" as it is, so "a&b!" becomes "a%26b!".
// The result is plain ASCII, which oauthLogin relies on when it converts the body with fromLatin1.
QByteArray formValue(const QString& value)
{
    return QUrl::toPercentEncoding(value, QByteArrayLiteral("!"));
}

} // namespace

KVXLocalCWLoginImpl::KVXLocalCWLoginImpl() = default;
KVXLocalCWLoginImpl::~KVXLocalCWLoginImpl() = default;

QStringList KVXLocalCWLoginImpl::searchServers(int timeoutMs)
{
    // The object travels as a plain void pointer and relaySearchProgress casts it back to this
    // exact class, so the pointer passed here and that cast must change together.
    return KVXNetwork::getInstance()->searchServers(timeoutMs, this,
                                                    &KVXLocalCWLoginImpl::relaySearchProgress);
}

void KVXLocalCWLoginImpl::relaySearchProgress(void* client, QString& text, int position, int total)
{
    // The discovery's own end report (an empty text) names no server.
    if (!text.isEmpty())
        emit static_cast<KVXLocalCWLoginImpl*>(client)->searchServerProgress(text, position, total);
}

void KVXLocalCWLoginImpl::stopSearchServer()
{
    KVXNetwork::getInstance()->stopSearchServer();
}

QString KVXLocalCWLoginImpl::serverPort(const QString&)
{
    return QString();
}

QString KVXLocalCWLoginImpl::serverState(const QString&)
{
    return QString();
}

bool KVXLocalCWLoginImpl::canLogin(const QVariant&)
{
    return true;
}

int KVXLocalCWLoginImpl::setProxy(const QVariant&, const QVariant&, int type, const QString& host, int port,
                                  const QString& user, const QString& password)
{
    KVXNetworkProxy& proxy = KVXLocalServerInfo::getInstance()->proxy;
    proxy.type = type;
    proxy.host = host;
    proxy.port = port;
    proxy.user = user;
    proxy.password = password;
    // Passed on only after the last field is set, so the network client gets a complete record and
    // not a mix of old and new values.
    KVXNetwork::getInstance()->setProxy(proxy);
    return 0;
}

int KVXLocalCWLoginImpl::passwordReplyResult(const QJsonObject& reply)
{
    // A missing "code" gives an undefined value, so an empty reply leaves through the next check
    // as KVX_ERROR_FAILED, just like the text "0".
    const QJsonValue code = reply.value(QStringLiteral("code"));
    // Text, true or null are no success: only the number 0 is.
    if (!code.isDouble())
        return KVX_ERROR_FAILED;
    // Compared before the cut to int: a code of 0.5 would become 0 there and pass as success, but
    // here it goes on and ends as KVX_ERROR_LOGIN_REFUSED.
    if (code.toDouble() == 0.0)
        return KVX_ERROR_SUCCESS;
    switch (int(code.toDouble())) {
    // Reported as too many tries, the same pairing accountResult uses for
    // KVXLicense::NoPermission.
    case kNoPermission:
        return KVX_ERROR_TOO_MANY_TRIES;
    case kWrongPassword:
        return KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD;
    case kNotActivated:
        return KVX_ERROR_NOT_ACTIVATED;
    default:
        break;
    }
    // The server answered and said no: that is a refusal, with its reason where the code has one here, and
    // never the "connect to the Internet" of a login that reached nobody.
    const int known = localServerResult(int(code.toDouble()));
    // For example, 31007 gives KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD through the table, while 99999
    // is not in it and gives KVX_ERROR_LOGIN_REFUSED.
    return known != KVX_ERROR_FAILED ? known : KVX_ERROR_LOGIN_REFUSED;
}

KVXErrorCode KVXLocalCWLoginImpl::login(const QString& user, const QString& secret, LoginType type)
{
    // Checked before the default headers are cleared, so a call without a user name leaves the
    // present authorization in place.
    if (user.isEmpty())
        return KVX_ERROR_FAILED;
    // An authorization of an earlier login must not travel with this one.
    KVXNetwork::getInstance()->setDefaultHeaders(QMap<QString, QString>(), QString());
    QJsonObject reply;
    if (type == LoginPassword) {
        const QJsonObject request{{QStringLiteral("username"), user},
                                  {QStringLiteral("password"), secret},
                                  {QStringLiteral("rememberMe"), true}};
        hxHarloServerLoginWorker worker(request, reply);
        // The worker is a local variable and run() is called directly, so only the end of this
        // block may destroy it, and its status and the reply are read after run() has returned.
        worker.setAutoDelete(false);
        worker.run();
        // A server that answered with an error status was reached: it is no lack of a connection.
        if (worker.status() >= 100 && worker.status() != 200) {
            // The result code cannot carry the number, so a status such as 503 is kept here before
            // returning.
            m_serverErrorStatus = worker.status();
            return KVX_ERROR_SERVER_ERROR;
        }
        // Nor is a server that took the request and stayed silent until the network service gave up on it.
        if (worker.status() == CURLE_OPERATION_TIMEDOUT)
            return KVX_ERROR_SERVER_TIMEOUT;
        // Reached with status 200, or with a value below 100 other than the timeout; if the reply
        // stayed empty in that case, the result is KVX_ERROR_FAILED.
        const int result = passwordReplyResult(reply);
        if (result != KVX_ERROR_SUCCESS)
            return KVXErrorCode(result);
    } else if (type == LoginToken) {
        // The key is "userName" here but "username" in the password request; JSON keys are
        // case-sensitive, so the two requests cannot share one spelling.
        const QJsonObject request{{QStringLiteral("userName"), user}, {QStringLiteral("token"), secret}};
        hxHarloServerCheckTokenWorker worker(request, reply);
        worker.setAutoDelete(false);
        worker.run();
        if (reply.isEmpty())
            return KVX_ERROR_FAILED;
    } else {
        // A login the server never checked would make anybody the user.
        KVXLog::logError(QStringLiteral("Local server login: login type %1 refused").arg(int(type)));
        return KVX_ERROR_FAILED;
    }
    // Each failure has returned by now, so a failed login leaves the former user and role
    // untouched.
    makeCurrentUser(user);
    updateApplicationUser(user, secret, reply);
    return KVX_ERROR_SUCCESS;
}

KVXErrorCode KVXLocalCWLoginImpl::accountResult(int status, int leftCount)
{
    switch (status) {
    case KVXLicense::Success:
    // An account that is not activated still logs in on this route, whereas passwordReplyResult
    // reports kNotActivated as an error.
    case KVXLicense::NotActivated:
        return KVX_ERROR_SUCCESS;
    case KVXLicense::WrongPassword:
        // A count of -1 means none was given. 0 is a real count and still yields
        // KVX_ERROR_TRIES_LEFT, and leftLoginCount() then returns the number.
        return leftCount >= 0 ? KVX_ERROR_TRIES_LEFT : KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD;
    case KVXLicense::NoPermission:
        return KVX_ERROR_TOO_MANY_TRIES;
    case KVXLicense::Refused:
        return KVX_ERROR_LOGIN_REFUSED;
    default:
        return KVX_ERROR_FAILED;
    }
}

KVXErrorCode KVXLocalCWLoginImpl::loginAccount(const QString& user, const QString& password, const QVariant&,
                                               const QVariant&, const QVariant&)
{
    QString token;
    // Reset before the call, or a count left from an earlier attempt could turn a plain wrong
    // password into KVX_ERROR_TRIES_LEFT.
    m_leftCount = -1;
    const KVXLicense::StatusCode status =
        KVXLicense::getInstance()->getAccountToken(user, password, token, m_leftCount, m_gid);
    const KVXErrorCode result = accountResult(status, m_leftCount);
    // Only an accepted login makes a user.
    if (result == KVX_ERROR_SUCCESS) {
        makeCurrentUser(user);
        // Must follow makeCurrentUser, which replaces m_user; set earlier, the password would go
        // to the former user or through a null pointer.
        m_user->setPassword(password);
    }
    return result;
}

int KVXLocalCWLoginImpl::loginByType(const QString& user, const QString& secret, int type)
{
    if (user.isEmpty())
        return KVX_ERROR_FAILED;
    // Starts as failed, so an unknown type drops through to the end without making a user.
    int result = KVX_ERROR_FAILED;
    if (type == LoginPassword) {
        QString userId;
        m_leftCount = -1;
        const KVXLicense::StatusCode status =
            KVXLicense::getInstance()->getAccountToken(user, secret, m_accessToken, m_leftCount, userId);
        m_gid = userId;
        result = accountResult(status, m_leftCount);
    } else if (type == LoginToken) {
        // Only Success counts for a token; NotActivated, which accountResult accepts for a
        // password, fails here.
        result = KVXLicense::getInstance()->checkToken(secret) == KVXLicense::Success ? KVX_ERROR_SUCCESS
                                                                                      : KVX_ERROR_FAILED;
    } else {
        KVXLog::logError(QStringLiteral("Local server login: login type %1 refused").arg(type));
    }
    if (result == KVX_ERROR_SUCCESS) {
        makeCurrentUser(user);
        m_user->setPassword(secret);
    }
    return result;
}

QByteArray KVXLocalCWLoginImpl::oauthBody(const QString& user, const QString& password)
{
    // The user name field carries name and password joined by "||". For user "Ann" and password
    // "a&b" the body ends in username=Ann%7C%7Ca%26b&password=a%26b.
    return QByteArrayLiteral("grant_type=password&username=") +
           formValue(user + QStringLiteral("||") + password) + QByteArrayLiteral("&password=") +
           formValue(password);
}

int KVXLocalCWLoginImpl::oauthLogin(const QString& user, const QString& password, const QVariant&,
                                    const QVariant&, const QVariant&)
{
    const QString base = KVXLocalServerInfo::getInstance()->host();
    VNLRegistry::warnIfReadableByOthers();
    // The value goes behind "Basic " unchanged, so the setting has to hold the Base64 text
    // already.
    const QString client = QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"))
                               .value(oauthClientSetting(), defaultOAuthClient())
                               .toString();
    const QMap<QString, QString> headers{
        {QStringLiteral("content-type"), QStringLiteral("application/x-www-form-urlencoded")},
        {QStringLiteral("Authorization"), QStringLiteral("Basic ") + client}};
    KVXNetwork* network = KVXNetwork::getInstance();
    QJsonObject reply;
    const int status = network->send(KVXNetworkHttpMethod::POST, base + kTokenPath, headers,
                                     QString::fromLatin1(oauthBody(user, password)), reply);
    if (status == 401)
        return KVX_ERROR_NOT_IN_CLOUD;
    const QString token = reply.value(QStringLiteral("access_token")).toString();
    if (status != 200 || token.isEmpty())
        return KVX_ERROR_FAILED;
    // Only requests to this server carry the token.
    network->setDefaultHeaders({{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}}, base);

    QJsonObject account;
    // No headers are passed because the authorization comes from the defaults set just above; sent
    // before them, this request would carry no token.
    if (network->send(KVXNetworkHttpMethod::GET, base + kAccountPath, QMap<QString, QString>(), QString(),
                      account) != 200)
        return KVX_ERROR_FAILED;
    const QString name = account.value(QStringLiteral("Name")).toString();
    setCompanyAccount(account.value(QStringLiteral("companyAccount")).toString());
    return !name.isEmpty() && !companyAccount().isEmpty() ? KVX_ERROR_SUCCESS : KVX_ERROR_FAILED;
}

int KVXLocalCWLoginImpl::toErrorCode(const int& code)
{
    return localServerResult(code);
}

void KVXLocalCWLoginImpl::makeCurrentUser(const QString& user)
{
    QString name = user.toLower();
    // Name and email are the same lower-cased text; KVXLocalCWOCRImpl::startOcr later sends this
    // email as the user of its jobs.
    QString email = name;
    // The role owns its user: replacing the role frees the former pair.
    std::unique_ptr<KVXRole> role(makeUsersRole());
    auto* made = new KVXUser(name, email);
    made->setRole(role.get());
    // This assignment frees the former role and its user, so m_user dangles until the next line,
    // and pointers handed out earlier by currentUser() are no longer valid.
    m_role = std::move(role);
    m_user = made;
}

void KVXLocalCWLoginImpl::updateApplicationUser(const QString& user, const QString& secret,
                                                const QJsonObject& data)
{
    // The cast gives null when the application is of another class, and the update is then skipped
    // without affecting the login result.
    auto* app = qobject_cast<KVXUtilityApp*>(QCoreApplication::instance());
    hxUser* appUser = app ? app->getUser() : nullptr;
    if (!appUser)
        return;
    appUser->setUserName(user, true);
    appUser->setPassword(secret);
    appUser->setUserData(data);
}
