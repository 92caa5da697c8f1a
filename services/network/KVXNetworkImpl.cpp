/*
 * Carries out HTTP calls, file transfers and the JSON service protocol, and passes local-network
 * and object-storage calls on to two members. Each HTTP call builds a request, attaches its body
 * or form and goes through perform(), which takes the current client and collects the answer in
 * memory or in a file. The client, proxy record and default headers are shared between threads
 * under m_lock, which is not held during a transfer. URLs and bodies pass through KVXSecretMask
 * before they are logged.
 */
#include "KVXNetworkImpl.h"

#include "KVXHttpClient.h"
#include "KVXHttpForm.h"
#include "KVXHttpRequest.h"
#include "KVXHttpResponse.h"
#include "KVXSecretMask.h"
#include "KVXServiceLog.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>

#include <memory>

namespace {

const QString kServiceVersion = QStringLiteral("7.0.0");

// The caller owns the returned client; both callers put it straight into a shared pointer.
KVXHttpClient* makeClient(const KVXNetworkProxy& proxy)
{
    KVXHttpClientConfiguration config;
    config.maxConnections = 25;
    config.requestTimeoutMs = proxy.requestTimeout;
    config.connectTimeoutMs = proxy.connectTimeout;
    // The number is cast, not mapped, so the proxy record's type values must stay in step with
    // KVXProxyScheme.
    config.proxyScheme = static_cast<KVXHttp::KVXProxyScheme>(proxy.type);
    config.proxyHost = proxy.host;
    config.proxyPort = proxy.port;
    config.proxyUserName = proxy.user;
    config.proxyPassword = proxy.password;
    return KVXHttpClient::create(config);
}

// scheme://host:port of a URL, with the scheme's default port filled in, lower case.
QString originOf(const QString& url)
{
    // Scheme HTTPS with host Server and no port gives scheme https, host server and port 443,
    // equal to the same URL with 443 written out. A URL that is invalid or has no host gives an
    // empty text.
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return QString();
    const QString scheme = u.scheme().toLower();
    const int port = u.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QStringLiteral("://") + u.host().toLower() + QLatin1Char(':') + QString::number(port);
}

// Uses the log's own byte limit, whereas the error texts put into responses use errorText() with
// its default.
QString logText(const QByteArray& bytes)
{
    return KVXSecretMask::errorText(bytes, KVXSecretMask::kLogBodyBytes);
}

QByteArray indented(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Leaves the target untouched on failure. Valid JSON whose top level is an array also counts as
// failure.
bool parseObject(const QByteArray& bytes, QJsonObject& into)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    into = doc.object();
    return true;
}

// The download target: removed first, its folder made when missing (one level).
void prepareTarget(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
    const QFileInfo info(path);
    if (!info.dir().exists())
        QDir().mkdir(info.absolutePath());
}

// The name a file is uploaded under: its name without the folder, cut before the first dot.
QString uploadName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // "report.v2.pdf" gives "report", and ".config" gives an empty name.
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

KVXNetworkImpl::KVXNetworkImpl()
{
    // The record's own time-outs, the ones every login applies with its proxy: a call made before any
    // login (feedback, the token login at start) gives up on a silent server as soon as a login does.
    m_client.reset(makeClient(m_proxy));
}

KVXNetworkImpl::~KVXNetworkImpl() = default;

// The returned reference keeps the client alive for the whole call, even if setProxy() replaces it
// meanwhile.
std::shared_ptr<KVXHttpClient> KVXNetworkImpl::client() const
{
    QReadLocker lock(&m_lock);
    return m_client;
}

KVXNetworkProxy KVXNetworkImpl::proxy() const
{
    QReadLocker lock(&m_lock);
    return m_proxy;
}

void KVXNetworkImpl::setProxy(const KVXNetworkProxy& proxy)
{
    // Built before the lock is taken, so running calls are not held up while the new client is set
    // up.
    std::shared_ptr<KVXHttpClient> fresh(makeClient(proxy));
    std::shared_ptr<KVXHttpClient> old;
    {
        QWriteLocker lock(&m_lock);
        m_proxy = proxy;
        // The old client moves into a variable that outlives the lock, so if this was its last
        // reference it is destroyed after the lock is released. The proxy and client change under
        // one write lock, so no reader sees m_client empty in between.
        old.swap(m_client);
        m_client = fresh;
    }
    // A call still running keeps its own reference; the old client goes when the last one ends.
}

void KVXNetworkImpl::setDefaultHeaders(const QMap<QString, QString>& headers, const QString& origin)
{
    QWriteLocker lock(&m_lock);
    m_defaultHeaders = headers;
    // An origin that cannot be parsed is stored as empty, which switches the default headers off
    // for every request.
    m_defaultOrigin = originOf(origin);
}

void KVXNetworkImpl::addDefaultHeaders(KVXHttpRequest& request) const
{
    QReadLocker lock(&m_lock);
    // The empty test has to come first: a request URL without a host also has an empty origin and
    // would otherwise match. Comparing whole origins keeps a token meant for one server from going
    // to another host, scheme or port.
    if (m_defaultOrigin.isEmpty() || originOf(request.getUrl()) != m_defaultOrigin)
        return;
    for (auto it = m_defaultHeaders.cbegin(); it != m_defaultHeaders.cend(); ++it)
        request.addHeader(it.key(), it.value());
}

// Runs one request and waits for its outcome. With an empty saveTo the answer's body lands in
// reply.body; otherwise that stays empty. When saved is given it is set on every path, and is true
// only for a file that was committed.
KVXNetworkImpl::Reply KVXNetworkImpl::perform(KVXHttpRequest& request, const QString& saveTo, bool* saved)
{
    Reply reply;
    QBuffer memory(&reply.body);
    QSaveFile file(saveTo);
    QIODevice* target = &memory;
    if (saveTo.isEmpty()) {
        memory.open(QIODevice::ReadWrite);
    } else if (file.open(QIODevice::WriteOnly)) {
        target = &file;
    } else {
        target = nullptr; // no file to write: the body is discarded, the status still counts
    }
    request.setResponseBody(target);
    const std::shared_ptr<KVXHttpClient> http = client();
    // The response comes back as an owned raw pointer and may be null, so callers must look at
    // received before relying on code.
    std::unique_ptr<KVXHttpResponse> response(http->perform(&request));
    if (response) {
        reply.received = true;
        reply.code = response->getResponseCode();
    }
    if (target == &file) {
        // The file appears only whole and only for a successful answer.
        const bool ok = reply.code == 200 && file.commit();
        if (!ok)
            file.cancelWriting();
        if (saved)
            *saved = ok;
    } else if (saved) {
        *saved = false;
    }
    return reply;
}

// The other two overloads end up here. Without a response the result is 0 and reply keeps its old
// content; with one, reply gets the body whatever the status.
int KVXNetworkImpl::send(const KVXNetworkHttpMethod::Method& method, const QString& url,
                         const QMap<QString, QString>& headers, QByteArray& body, QByteArray& reply)
{
    KVX_NETWORK_LOG(QStringLiteral("--->>>>send\n") + KVXSecretMask::maskUrl(url) + QLatin1Char('\n') +
                    logText(body) + QLatin1Char('\n'));
    KVXHttpRequest request(url, KVXNetworkHttpMethod::toHttpMethod(method));
    // The buffer reads body in place rather than from a copy, so the array must stay unchanged
    // until perform() returns.
    QBuffer requestBody(&body);
    requestBody.open(QIODevice::ReadOnly);
    request.setRequestBody(&requestBody);
    addDefaultHeaders(request);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.addHeader(it.key(), it.value());
    // Tested after the default and the caller's headers are in, so either can set another content
    // type.
    if (!request.hasHeader(QStringLiteral("content-type")))
        request.addHeader(QStringLiteral("content-type"), QStringLiteral("application/json"));
    const Reply r = perform(request);
    const int result = r.received ? static_cast<int>(r.code) : 0;
    if (r.received)
        reply = r.body;
    KVX_NETWORK_LOG(QStringLiteral("\nstatus:") + QString::number(result) + logText(r.body) +
                    QStringLiteral("\n<<<<---\n"));
    return result;
}

// On a status other than 200, or a body that is not a JSON object, reply stays as the caller
// passed it. The status is returned either way, so 200 alone does not prove that reply was filled.
int KVXNetworkImpl::send(const KVXNetworkHttpMethod::Method& method, const QString& url,
                         const QMap<QString, QString>& headers, const QString& body, QJsonObject& reply)
{
    QByteArray bytes = body.toUtf8();
    QByteArray answer;
    const int result = send(method, url, headers, bytes, answer);
    if (result == 200)
        parseObject(answer, reply);
    return result;
}

// Passes no headers of its own, so the content type is application/json unless a default header
// sets it.
int KVXNetworkImpl::send(const KVXNetworkHttpMethod::Method& method, const QString& url,
                         const QJsonObject& body, QJsonObject& reply)
{
    return send(method, url, QMap<QString, QString>(), QString::fromUtf8(indented(body)), reply);
}

// Like download(), this sends no default headers; those go with the JSON calls and the service
// protocol.
bool KVXNetworkImpl::upload(const QString& url, const QString& filePath, const QString& fileName,
                            void* client, KVXNetworkProgress progress)
{
    KVX_NETWORK_LOG(QStringLiteral("--->>>>upload\n") + KVXSecretMask::maskUrl(url) + QLatin1Char('\n') +
                    filePath + QLatin1Char('\n'));
    bool ok = false;
    // A path that is missing or names a folder fails here without any request being sent.
    if (QFileInfo(filePath).isFile()) {
        // The request holds the form by address, so the form is declared first and destroyed last.
        KVXHttpForm form;
        form.addFile(QStringLiteral("file"), fileName, filePath);
        KVXHttpRequest request(url, KVXHttp::HTTP_POST);
        request.setHttpForm(&form);
        request.setSendEvent(client, progress);
        const Reply r = perform(request);
        ok = r.received && r.code == 200;
    }
    KVX_NETWORK_LOG(QStringLiteral("\nstatus:") + QString::number(ok ? 1 : 0) + QStringLiteral("<<<<---\n"));
    return ok;
}

bool KVXNetworkImpl::download(const QString& url, const QString& remoteName, const QString& localPath,
                              void* client, KVXNetworkProgress progress)
{
    KVX_NETWORK_LOG(QStringLiteral("--->>>>download\n") + KVXSecretMask::maskUrl(url) + QLatin1Char('\n') +
                    remoteName + QLatin1Char('\n'));
    // Clearing the target before the request means that a failed download leaves no file, not even
    // an earlier one.
    prepareTarget(localPath);
    KVXHttpRequest request(url, KVXHttp::HTTP_GET);
    request.setReceiveEvent(client, progress);
    bool saved = false;
    perform(request, localPath, &saved);
    KVX_NETWORK_LOG(QStringLiteral("\nstatus:") + QString::number(saved ? 1 : 0) +
                    QStringLiteral("<<<<---\n"));
    // Reports the saved file rather than the status: a 200 answer whose file could not be written
    // gives false.
    return saved;
}

// Changes the caller's request: the version is set and the file names are added in a second
// spelling. The result comes from the chosen path, while the details for the caller are in
// response.
bool KVXNetworkImpl::send_v1(const QString& url, QJsonObject& request, QJsonObject& response, void* client,
                             KVXNetworkProgress progress)
{
    request[QStringLiteral("ServiceVersion")] = kServiceVersion;
    // Both spellings are sent to the service. The transfer paths read only the capitalised one, so
    // a caller must set "LocalFileName".
    if (request.contains(QStringLiteral("LocalFileName")))
        request[QStringLiteral("localFileName")] = request.value(QStringLiteral("LocalFileName"));
    if (request.contains(QStringLiteral("FileName")))
        request[QStringLiteral("fileName")] = request.value(QStringLiteral("FileName"));
    KVX_NETWORK_LOG(QStringLiteral("request -- > ") + KVXSecretMask::maskUrl(url) + QLatin1Char('\n') +
                    logText(indented(request)));
    // "Upload" and "upload" are treated alike; an absent or unknown service takes the plain path.
    const QString service = request.value(QStringLiteral("service")).toString().toLower();
    bool result;
    if (service == QLatin1String("upload"))
        result = uploadPath(url, request, response, client, progress);
    else if (service == QLatin1String("download"))
        result = downloadPath(url, request, response, client, progress);
    else
        result = plainPath(url, request, response);
    // Going through a variant reads both the number 1 and the text "1"; QJsonValue::toInt() would
    // give 0 for the text.
    const int statuscode = response.value(QStringLiteral("statuscode")).toVariant().toInt();
    KVX_NETWORK_LOG(QStringLiteral("response -- > ") + request.value(QStringLiteral("service")).toString() +
                    QStringLiteral(" statuscode :") + QString::number(statuscode) + QLatin1Char('\n') +
                    logText(indented(response)));
    return result;
}

namespace {

// Sets no "httpcode", because no status was received.
void noResponse(QJsonObject& response)
{
    response[QStringLiteral("statuscode")] = 0;
    response[QStringLiteral("error")] = QStringLiteral("response is null");
}

} // namespace

// True means status 200 with a JSON object as the body. The service's own "statuscode" in that
// object is passed on without being judged, so it can still report a failure.
bool KVXNetworkImpl::plainPath(const QString& url, const QJsonObject& request, QJsonObject& response)
{
    QByteArray body = indented(request);
    QBuffer device(&body);
    device.open(QIODevice::ReadOnly);
    KVXHttpRequest http(url, KVXHttp::HTTP_POST);
    http.setRequestBody(&device);
    addDefaultHeaders(http);
    http.addHeader(QStringLiteral("content-type"), QStringLiteral("application/json"));
    const Reply r = perform(http);
    if (!r.received) {
        noResponse(response);
        return false;
    }
    bool ok = false;
    if (r.code == 200) {
        ok = parseObject(r.body, response);
    } else {
        response[QStringLiteral("statuscode")] = 0;
        response[QStringLiteral("error")] = KVXSecretMask::errorText(r.body);
    }
    // Must follow parseObject(), which replaces the whole response object and would wipe a value
    // set earlier.
    response[QStringLiteral("httpcode")] = QString::number(r.code);
    return ok;
}

bool KVXNetworkImpl::uploadPath(const QString& url, const QJsonObject& request, QJsonObject& response,
                                void* client, KVXNetworkProgress progress)
{
    const QString file = request.value(QStringLiteral("LocalFileName")).toString();
    // Checked before anything is sent, so a missing file is reported in response without
    // contacting the service.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        response[QStringLiteral("statuscode")] = 0;
        response[QStringLiteral("error")] = QStringLiteral("file not exist");
        return false;
    }
    KVXHttpForm form;
    // The request travels as JSON in one part and the file in the other, so the service gets the
    // fields and the data together.
    form.addPart(QStringLiteral("jsonPart"), indented(request));
    form.addFile(QStringLiteral("dataPart"), uploadName(file), file);
    KVXHttpRequest http(url, KVXHttp::HTTP_POST);
    addDefaultHeaders(http);
    http.setHttpForm(&form);
    http.setSendEvent(client, progress);
    const Reply r = perform(http);
    if (!r.received) {
        noResponse(response);
        return false;
    }
    response[QStringLiteral("httpcode")] = QString::number(r.code);
    const bool ok = r.code == 200;
    if (!ok)
        response[QStringLiteral("error")] = KVXSecretMask::errorText(r.body);
    // Derived from the HTTP status alone: 200 gives 1 and anything else 0. The answer's body is
    // used only as error text.
    response[QStringLiteral("statuscode")] = ok ? 1 : 0;
    return ok;
}

// The request goes out as a JSON POST and the answer's body is written to the file, so response is
// filled from the status and the saved flag, not from the body.
bool KVXNetworkImpl::downloadPath(const QString& url, const QJsonObject& request, QJsonObject& response,
                                  void* client, KVXNetworkProgress progress)
{
    const QString file = request.value(QStringLiteral("LocalFileName")).toString();
    prepareTarget(file);
    QByteArray body = indented(request);
    QBuffer device(&body);
    device.open(QIODevice::ReadOnly);
    KVXHttpRequest http(url, KVXHttp::HTTP_POST);
    http.setRequestBody(&device);
    addDefaultHeaders(http);
    http.addHeader(QStringLiteral("content-type"), QStringLiteral("application/json"));
    http.setReceiveEvent(client, progress);
    bool saved = false;
    const Reply r = perform(http, file, &saved);
    if (!r.received) {
        noResponse(response);
        return false;
    }
    response[QStringLiteral("httpcode")] = QString::number(r.code);
    // Follows the file, not the status: a 200 answer whose file could not be committed gives
    // "httpcode" 200 with "statuscode" 0.
    response[QStringLiteral("statuscode")] = saved ? 1 : 0;
    return saved;
}

namespace {

// A versioned transfer of one file; true when the service answered with statuscode 1.
bool transferV1(KVXNetwork& net, const QString& service, const QString& url, const QString& localFileName,
                const QString& fileName, void* client, KVXNetworkProgress progress)
{
    // Uses the capitalised keys because the transfer paths look up the local file under
    // "LocalFileName".
    QJsonObject request{{QStringLiteral("service"), service},
                        {QStringLiteral("LocalFileName"), localFileName},
                        {QStringLiteral("FileName"), fileName}};
    QJsonObject response;
    net.send_v1(url, request, response, client, progress);
    // Judges by the response rather than by the result of send_v1(); a missing "statuscode" reads
    // as 0 and so gives false.
    return response.value(QStringLiteral("statuscode")).toVariant().toInt() == 1;
}

} // namespace

bool KVXNetworkImpl::upload_v1(const QString& url, const QString& localFileName, const QString& fileName,
                               void* client, KVXNetworkProgress progress)
{
    return transferV1(*this, QStringLiteral("upload"), url, localFileName, fileName, client, progress);
}

bool KVXNetworkImpl::download_v1(const QString& url, const QString& fileName, const QString& localFileName,
                                 void* client, KVXNetworkProgress progress)
{
    // The two names arrive in the opposite order from upload_v1(), but the helper takes the local
    // name first for both.
    return transferV1(*this, QStringLiteral("download"), url, localFileName, fileName, client, progress);
}

QStringList KVXNetworkImpl::searchServers(int timeout, void* client, KVXNetworkSearchCallback callback)
{
    return m_lan.searchServers(timeout, client, callback);
}

QString KVXNetworkImpl::serverPort(const QString& host)
{
    return m_lan.serverPort(host);
}

QString KVXNetworkImpl::serverState(const QString& host)
{
    return m_lan.serverState(host);
}

void KVXNetworkImpl::stopSearchServer()
{
    // All searches of this object run on the one m_lan, so this reaches each of them, whichever
    // thread started it.
    m_lan.stopSearchServer();
}

bool KVXNetworkImpl::aws_s3_download(const QString& first, const QString& objectName,
                                     const QString& localFile, void* client, KVXNetworkProgress progress)
{
    // proxy() returns a copy taken under the lock, so a setProxy() during the transfer affects
    // only later calls. The same holds for the other two storage calls.
    return m_aws.download(first, objectName, localFile, proxy(), client, progress);
}

bool KVXNetworkImpl::aws_s3_upload(const QString& first, const QString& objectName, const QString& third,
                                   void* client, KVXNetworkProgress progress)
{
    return m_aws.upload(first, objectName, third, proxy(), client, progress);
}

bool KVXNetworkImpl::aws_s3_hasUpload(const QString& first, const QString& objectName)
{
    return m_aws.hasUpload(first, objectName, proxy());
}
