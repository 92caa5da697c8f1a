#include "KVXHttpClientImpl.h"

#include "KVXHttpForm.h"
#include "KVXHttpRequest.h"
#include "KVXHttpResponse.h"

#include <QFile>
#include <QIODevice>
#include <QSettings>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_aborted{false};

// libcurl's global state is set up once per process and kept until exit.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

struct Transfer
{
    KVXHttpRequest* request;
    KVXHttpResponse* response;
    bool form = false;
    qint64 received = 0;
    bool requestStarted = false;
};

size_t writeBody(char* data, size_t size, size_t items, void* user)
{
    if (!data)
        return 0;
    auto* t = static_cast<Transfer*>(user);
    const size_t count = size * items;
    if (QIODevice* body = t->response->getResponseBody()) {
        // A device that cannot take the bytes ends the transfer (libcurl's write error), so no caller
        // mistakes a half-written body for a whole one.
        if (body->write(data, static_cast<qint64>(count)) != static_cast<qint64>(count))
            return 0;
    }
    t->received += static_cast<qint64>(count);
    if (auto event = t->request->getReceiveEvent())
        event(t->request->getReceiveClient(), t->received, t->response->getContentLength());
    return count;
}

size_t parseHeader(char* data, size_t size, size_t items, void* user)
{
    if (!data)
        return 0;
    const size_t count = size * items;
    const QString line = QString::fromUtf8(data, static_cast<int>(count));
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const QString name = line.left(colon).trimmed().toLower();
        static_cast<KVXHttpResponse*>(user)->addHeader(name, line.mid(colon + 1).trimmed());
    }
    return count;
}

size_t readBody(char* buffer, size_t size, size_t items, void* user)
{
    auto* request = static_cast<KVXHttpRequest*>(user);
    QIODevice* body = request->getRequestBody();
    const size_t wanted = size * items;
    if (!body || wanted == 0)
        return 0;
    const qint64 got = body->read(buffer, static_cast<qint64>(wanted));
    if (got < 0)
        return CURL_READFUNC_ABORT;
    if (auto event = request->getSendEvent())
        event(request->getSendClient(), got, request->getContentLength());
    return static_cast<size_t>(got);
}

// libcurl calls this about once a second at least, while connecting and while waiting for an answer too:
// the place where a transfer learns that the program is quitting. A form reports its upload progress.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    if (g_aborted.load())
        return 1;
    auto* t = static_cast<Transfer*>(user);
    if (!t->form)
        return 0;
    if (auto event = t->request->getSendEvent())
        event(t->request->getSendClient(), static_cast<qint64>(uploaded), static_cast<qint64>(uploadTotal));
    return 0;
}

// Called once a connection, new or reused, is ready and the request is about to go out.
int noteRequestStart(void* user, char*, char*, int, int)
{
    static_cast<Transfer*>(user)->requestStarted = true;
    return CURL_PREREQFUNC_OK;
}

// libcurl ends a connect that runs out of time with the same code as a server that went silent; callers
// must tell "nobody reached" from "the server did not answer". Connected means a new TCP connection was
// made (to the server or a proxy) or a kept one was reused: the connect time alone reads 0 for the latter.
CURLcode resultCode(CURL* h, CURLcode rc, const Transfer& transfer)
{
    if (rc != CURLE_OPERATION_TIMEDOUT || transfer.requestStarted)
        return rc;
    long connects = 0;
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
    return connects > 0 ? rc : CURLE_COULDNT_CONNECT;
}

// The headers sent, written back into the request: a form is multipart; a body has its length; POST and
// PUT without one say 0; anything without a type is binary.
curl_slist* buildHeaderList(KVXHttpRequest* request)
{
    using namespace KVXHttp;
    QMap<QString, QString>& headers = request->getHeaders();
    const QString length = QString::fromLatin1(CONTENT_LENGTH_HEADER);
    const QString type = QString::fromLatin1(CONTENT_TYPE_HEADER);
    if (request->getHttpForm()) {
        headers.remove(length);
        headers.insert(type, QString::fromLatin1(MULTIPART_CONTENT_TYPE));
    } else {
        if (QIODevice* body = request->getRequestBody()) {
            if (!headers.contains(length)) {
                headers.insert(length, QString::number(body->size()));
                body->reset();
            }
        } else if (request->getMethod() == HTTP_POST || request->getMethod() == HTTP_PUT) {
            headers.insert(length, QStringLiteral("0"));
        } else {
            headers.remove(length);
        }
        if (!headers.contains(type))
            headers.insert(type, QString::fromLatin1(BINARY_CONTENT_TYPE));
    }
    curl_slist* list = nullptr;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        list = curl_slist_append(list, (it.key() + QStringLiteral(": ") + it.value()).toUtf8().constData());
    return list;
}

// Parts first, then files, each in name order; parts carry every byte, zeros included.
curl_mime* buildForm(CURL* handle, const KVXHttpForm* form)
{
    curl_mime* mime = curl_mime_init(handle);
    const auto& parts = form->getParts();
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, it.key().toUtf8().constData());
        curl_mime_data(part, it.value().constData(), static_cast<size_t>(it.value().size()));
    }
    const auto& files = form->getFileParts();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, it.key().toUtf8().constData());
        curl_mime_filedata(part, QFile::encodeName(it.value().second).constData());
        curl_mime_filename(part, it.value().first.toUtf8().constData());
    }
    return mime;
}

void setMethod(CURL* h, KVXHttpRequest* request)
{
    using namespace KVXHttp;
    const QString length = request->getHeaderValue(QString::fromLatin1(CONTENT_LENGTH_HEADER));
    const bool hasLength =
        request->hasHeader(QString::fromLatin1(CONTENT_LENGTH_HEADER)) && length != QLatin1String("0");
    const curl_off_t size = static_cast<curl_off_t>(request->getContentLength());
    switch (request->getMethod()) {
    case HTTP_GET:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        break;
    case HTTP_POST:
        if (!hasLength) {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "POST");
        } else {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, size);
        }
        break;
    case HTTP_DELETE:
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    case HTTP_PUT:
        if (!hasLength) {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT");
        } else {
            curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, size);
        }
        break;
    case HTTP_HEAD:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        break;
    case HTTP_PATCH:
        if (hasLength) {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, size);
        }
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PATCH");
        break;
    default:
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "GET");
        break;
    }
}

// Adds the configured CA file to the store libcurl loaded from the system.
CURLcode addCaFile(CURL*, void* sslContext, void* user)
{
    const char* file = static_cast<const char*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    return X509_STORE_load_file(store, file) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

QSettings contravaSettings()
{
    return QSettings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
}

} // namespace

KVXHttpClient::~KVXHttpClient() = default;

KVXHttpClient* KVXHttpClient::create(const KVXHttpClientConfiguration& configuration)
{
    return new KVXHttpClientImpl(configuration);
}

void KVXHttpClient::abortTransfers()
{
    g_aborted.store(true);
}

void KVXHttpClient::resumeTransfers()
{
    g_aborted.store(false);
}

bool KVXHttpClient::transfersAborted()
{
    return g_aborted.load();
}

int KVXHttpClientImpl::transferTimeoutMsFromSettings()
{
    bool ok = false;
    const int seconds =
        contravaSettings().value(QStringLiteral("Network/TransferTimeoutSeconds"), 600).toInt(&ok);
    return ok && seconds > 0 ? static_cast<int>(std::min<qint64>(qint64(seconds) * 1000, INT_MAX)) : 600000;
}

QString KVXHttpClientImpl::caFileFromSettings()
{
    return contravaSettings().value(QStringLiteral("Network/CaFile")).toString();
}

KVXHttpClientImpl::KVXHttpClientImpl(const KVXHttpClientConfiguration& configuration)
    : m_config(configuration), m_caFile(QFile::encodeName(caFileFromSettings())),
      m_handles(std::make_unique<KVXHttpHandleContainer>(
          configuration.maxConnections, configuration.requestTimeoutMs, configuration.connectTimeoutMs,
          transferTimeoutMsFromSettings()))
{
    initCurlOnce();
}

KVXHttpClientImpl::~KVXHttpClientImpl() = default;

void KVXHttpClientImpl::setProxy(CURL* h) const
{
    if (m_config.proxyHost.isEmpty()) {
        // Not even a proxy named by the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        return;
    }
    const QByteArray proxy =
        (KVXHttp::SchemeMapper::toString(m_config.proxyScheme) + QStringLiteral("://") + m_config.proxyHost)
            .toUtf8();
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(m_config.proxyPort));
    curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, m_config.proxyUserName.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, m_config.proxyPassword.toUtf8().constData());
}

void KVXHttpClientImpl::setTls(CURL* h) const
{
    // Servers are always verified: against the system's CAs and, when configured, one more CA file.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, addCaFile);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, m_caFile.constData());
    }
}

KVXHttpResponse* KVXHttpClientImpl::perform(KVXHttpRequest* request)
{
    auto* response = new KVXHttpResponse(request);
    if (g_aborted.load()) {
        response->setResponseCode(CURLE_ABORTED_BY_CALLBACK);
        return response;
    }
    CURL* h = m_handles->acquire();
    if (!h) {
        response->setResponseCode(CURLE_FAILED_INIT);
        return response;
    }
    curl_slist* headers = buildHeaderList(request);
    if (headers)
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_mime* form = nullptr;
    if (request->getHttpForm()) {
        form = buildForm(h, request->getHttpForm());
        curl_easy_setopt(h, CURLOPT_MIMEPOST, form);
    } else {
        setMethod(h, request);
    }
    const QByteArray url = request->getUrl().toUtf8();
    // A form reports its progress here only when it is not sent from a body (which reports as it is read).
    Transfer transfer{request, response, form && !request->getRequestBody()};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, parseHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, response);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    setTls(h);
    setProxy(h);
    if (request->getRequestBody()) {
        curl_easy_setopt(h, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(h, CURLOPT_READDATA, request);
    }
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, noteRequestStart);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        response->setResponseCode(resultCode(h, rc, transfer));
    } else {
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        response->setResponseCode(status);
        char* type = nullptr;
        if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            response->addHeader(QString::fromLatin1(KVXHttp::CONTENT_TYPE_HEADER), QString::fromUtf8(type));
    }
    m_handles->release(h);
    curl_slist_free_all(headers);
    curl_mime_free(form);
    return response;
}
