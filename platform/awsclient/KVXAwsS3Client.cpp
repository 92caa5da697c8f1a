/*
 * Moves single objects between local files and an S3 store with blocking libcurl calls. A request
 * runs through the same steps each time: objectUrl encodes the address or refuses it with an empty
 * string, prepare builds a signed handle, the calling method adds its body callbacks, setProgress
 * hooks in the quit check, and performExpecting compares the final status. A client keeps only its
 * configuration between calls, and a failure of whatever kind comes back as a plain false.
 */
#include "KVXAwsS3Client.h"

#include "KVXHttpClient.h"
#include "VNLRegistry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace harlo::aws {

namespace {

struct CurlHandle
{
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct CurlList
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Global set-up has to finish before other libcurl work, so call_once makes concurrent first
// requests wait for a single initialisation.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The key is read from the ObjectStorage group, so "Region" becomes ObjectStorage/Region. The
// fallback applies when the entry is absent, not when it is stored empty.
QString settingValue(const QSettings& settings, const char* key, const QString& fallback = QString())
{
    return settings.value(QStringLiteral("ObjectStorage/") + QLatin1String(key), fallback).toString();
}

size_t writeToDevice(char* data, size_t size, size_t count, void* user)
{
    auto* device = static_cast<QIODevice*>(user);
    const qint64 bytes = static_cast<qint64>(size * count);
    return device->write(data, bytes) == bytes ? size * count : 0;
}

// Zero tells libcurl that the body has ended. A read error gives -1, which must become the abort
// code, because a cast to size_t would turn it into a huge length.
size_t readFromDevice(char* data, size_t size, size_t count, void* user)
{
    const qint64 read = static_cast<QIODevice*>(user)->read(data, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

// Claims the whole reply as consumed; with no write function set, libcurl would print the body to
// standard output.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Also where a transfer learns that the program is quitting (see KVXHttpClient::abortTransfers).
int reportProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    if (KVXHttpClient::transfersAborted())
        return 1;
    const auto* record = static_cast<const KVXAwsProgressRecord*>(user);
    if (record && record->progress) {
        // Only a request with a body has an upload total, so 0 selects the download counters,
        // whose total stays 0 until the length is known.
        if (upTotal > 0)
            record->progress(record->client, upNow, upTotal);
        else
            record->progress(record->client, downNow, downTotal);
    }
    return 0;
}

QByteArray sha256Hex(QIODevice& device)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&device);
    return hash.result().toHex();
}

// A handle signed for the endpoint's region, with the proxy, verification and time-outs every request
// shares. The strings it points to live in the returned holder.
struct Request
{
    std::unique_ptr<CURL, CurlHandle> handle;
    std::unique_ptr<curl_slist, CurlList> headers;
    QByteArray url, sigv4, userpwd, proxy, proxyUser, proxyPassword;
};

bool prepare(Request& r, const KVXAwsS3Client::Config& config, const QString& url,
             const QByteArray& payloadHash, const KVXAwsProxyRecord* proxy)
{
    initCurlOnce();
    r.handle.reset(curl_easy_init());
    // An empty address is how objectUrl refuses a name, so such a request ends here, before
    // connecting.
    if (!r.handle || url.isEmpty())
        return false;
    CURL* h = r.handle.get();
    r.url = url.toUtf8();
    // Two provider names, the region and the service, e.g. "aws:amz:eu-test-1:s3". libcurl signs
    // with the user name and password set below as key id and secret.
    r.sigv4 = "aws:amz:" + config.region.toUtf8() + ":s3";
    r.userpwd = config.accessKeyId.toUtf8() + ':' + config.secretAccessKey.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, r.url.constData());
    curl_easy_setopt(h, CURLOPT_AWS_SIGV4, r.sigv4.constData());
    curl_easy_setopt(h, CURLOPT_USERPWD, r.userpwd.constData());
    // The body is streamed through a callback, so its hash must be supplied beforehand. libcurl
    // does not copy the list, which therefore stays in r until the transfer is over.
    r.headers.reset(curl_slist_append(nullptr, ("x-amz-content-sha256: " + payloadHash).constData()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, r.headers.get());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A redirect ends as an unexpected 3xx status. The signature covers host and path, so it would
    // not fit another address.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
    // A transfer that stalls for a minute is given up.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    if (proxy && !proxy->host.isEmpty()) {
        r.proxy = (proxy->scheme + QStringLiteral("://") + proxy->host).toUtf8();
        r.proxyUser = proxy->user.toUtf8();
        r.proxyPassword = proxy->password.toUtf8();
        curl_easy_setopt(h, CURLOPT_PROXY, r.proxy.constData());
        curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy->port));
        curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, r.proxyUser.constData());
        curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, r.proxyPassword.constData());
    } else {
        // An empty string turns proxies off; with the option unset, libcurl could take one from
        // environment variables such as https_proxy.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
    return true;
}

// Set even without a progress record: the callback is where quitting ends a transfer.
void setProgress(CURL* h, const KVXAwsProgressRecord* progress)
{
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, progress);
}

// Runs the transfer; true when it completed with the expected status.
bool performExpecting(CURL* h, long expected)
{
    if (KVXHttpClient::transfersAborted() || curl_easy_perform(h) != CURLE_OK)
        return false;
    // Without CURLOPT_FAILONERROR a 403 or 404 still counts as CURLE_OK, so the status has to be
    // compared as well.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return status == expected;
}

// GET and HEAD send no body, so both sign the hash of zero bytes.
const QByteArray kEmptyPayloadHash =
    QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex();

} // namespace

KVXAwsS3Client::Config KVXAwsS3Client::Config::fromSettings()
{
    VNLRegistry::warnIfReadableByOthers();
    const QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    Config config;
    config.endpoint = settingValue(settings, "Endpoint");
    config.region = settingValue(settings, "Region", QStringLiteral("us-east-1"));
    config.accessKeyId = settingValue(settings, "AccessKeyId");
    config.secretAccessKey = settingValue(settings, "SecretAccessKey");
    return config;
}

KVXAwsS3Client::KVXAwsS3Client(Config config) : m_config(std::move(config))
{
    while (m_config.endpoint.endsWith(QLatin1Char('/')))
        m_config.endpoint.chop(1);
}

// Encodes the parts between slashes so that the slashes stay separators: bucket "drawings" and key
// "project 7/a.dwg" end in "/drawings/project%207/a.dwg". A leading, trailing or doubled slash
// yields an empty part and is refused.
QString KVXAwsS3Client::objectUrl(const QString& bucket, const QString& key) const
{
    if (m_config.endpoint.isEmpty() || bucket.isEmpty() || key.isEmpty() || bucket.contains(QLatin1Char('/')))
        return QString();
    QString url = m_config.endpoint + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(bucket));
    for (const QString& part : key.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    return url;
}

bool KVXAwsS3Client::download(const QString& bucket, const QString& key, const QString& localFile,
                              const KVXAwsProxyRecord* proxy, const KVXAwsProgressRecord* progress) const
{
    Request r;
    if (localFile.isEmpty() || !prepare(r, m_config, objectUrl(bucket, key), kEmptyPayloadHash, proxy))
        return false;
    // Written under a temporary name beside the target and renamed only when the whole object arrived.
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CURL* h = r.handle.get();
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeToDevice);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    // Error pages are not the object: only a 2xx body is written.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    setProgress(h, progress);
    // The rename waits for status 200. On failure the temporary file is dropped and a file already
    // at the target stays as it was.
    if (performExpecting(h, 200) && file.commit())
        return true;
    file.cancelWriting();
    return false;
}

bool KVXAwsS3Client::upload(const QString& bucket, const QString& key, const QString& localFile,
                            const KVXAwsProxyRecord* proxy, const KVXAwsProgressRecord* progress) const
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray payloadHash = sha256Hex(file);
    // Hashing left the position at the end; without the rewind the first read would signal the end
    // of a body whose full size is announced below.
    if (!file.seek(0))
        return false;
    Request r;
    if (!prepare(r, m_config, objectUrl(bucket, key), payloadHash, proxy))
        return false;
    CURL* h = r.handle.get();
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, readFromDevice);
    curl_easy_setopt(h, CURLOPT_READDATA, static_cast<QIODevice*>(&file));
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
    setProgress(h, progress);
    return performExpecting(h, 200);
}

// Sends a HEAD request. False covers an absent object, a refused signature and a failed connection
// alike, so it does not prove absence.
bool KVXAwsS3Client::exists(const QString& bucket, const QString& key, const KVXAwsProxyRecord* proxy) const
{
    Request r;
    if (!prepare(r, m_config, objectUrl(bucket, key), kEmptyPayloadHash, proxy))
        return false;
    CURL* h = r.handle.get();
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
    setProgress(h, nullptr);
    return performExpecting(h, 200);
}

} // namespace harlo::aws
