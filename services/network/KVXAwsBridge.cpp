/*
 * Forwards three object-storage calls to entry points looked up by name in a library opened at run
 * time. Each call logs its start, loads the library, resolves the entry point, packs the proxy
 * into a plain record, makes the call and passes the outcome through logResult(). A missing
 * library or entry point gives false. The mutex covers creating, loading and searching the shared
 * library object, not the transfer itself, so one transfer does not hold up another here.
 */
#include "KVXAwsBridge.h"

#include "KVXAwsClientTypes.h"
#include "KVXServiceLog.h"
#include "VNLPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Type 2 becomes "socks5" and every other value "http", so the scheme is filled in even when the
// host is empty.
KVXAwsProxyRecord proxyRecord(const KVXNetworkProxy& proxy)
{
    KVXAwsProxyRecord record;
    record.scheme = proxy.type == 2 ? QStringLiteral("socks5") : QStringLiteral("http");
    record.host = proxy.host;
    record.port = proxy.port;
    record.user = proxy.user;
    record.password = proxy.password;
    return record;
}

void logCall(const char* call, const QString& objectName)
{
    KVX_NETWORK_LOG(QStringLiteral("--->>>>") + QLatin1String(call) + QLatin1Char('\n') + objectName +
                    QLatin1Char('\n'));
}

// Hands result back unchanged, so a call can log and return in one statement.
bool logResult(const QString& message, bool result)
{
    KVX_NETWORK_LOG(message + QStringLiteral("\nstatus:") + QString::number(result ? 1 : 0) +
                    QStringLiteral("<<<<---\n"));
    return result;
}

} // namespace

KVXAwsBridge::KVXAwsBridge() = default;

KVXAwsBridge::~KVXAwsBridge()
{
    // The library object is created by the first load(), so a bridge that was never used has
    // nothing to release.
    if (!m_library)
        return;
    // QLibrary::resolve() loads the library itself when needed; without the isLoaded() test, a
    // bridge whose load failed would try again while being destroyed.
    auto release = m_library->isLoaded()
                       ? reinterpret_cast<KVXAwsReleaseFunction>(m_library->resolve("aws_s3_release"))
                       : nullptr;
    if (release) {
        release();
        KVX_NETWORK_LOG(QStringLiteral("aws_s3_library release success\n"));
    } else {
        KVX_NETWORK_LOG(QStringLiteral("aws_s3_library release fail\n"));
    }
    // The library stays mapped: a transfer's callbacks may still point into it.
}

QString KVXAwsBridge::libraryPath()
{
    return exePath() + QStringLiteral("libKVXAwsClient.so");
}

bool KVXAwsBridge::load()
{
    // Two threads making their first call together would otherwise both create the library object.
    QMutexLocker lock(&m_mutex);
    if (!m_library)
        m_library = std::make_unique<QLibrary>(libraryPath());
    // Only a library file in the program folder is used; load() is immediate once it is loaded.
    return QFileInfo(libraryPath()).isFile() && m_library->load();
}

// Call only after load() has returned true, because m_library is used without a null check. The
// message is written only on failure, so the caller's earlier text survives a successful lookup.
void* KVXAwsBridge::resolve(const char* name, const char* missingMessage, QString& message)
{
    QMutexLocker lock(&m_mutex);
    void* function = reinterpret_cast<void*>(m_library->resolve(name));
    if (!function)
        message = QLatin1String(missingMessage);
    return function;
}

bool KVXAwsBridge::download(const QString& first, const QString& objectName, const QString& localFile,
                            const KVXNetworkProxy& proxy, void* client, KVXAwsBridgeProgress progress)
{
    logCall("aws_s3_download", objectName);
    // Starts as the load failure and is cleared once the library is in, so the logged text names
    // the stage that failed.
    QString message = QStringLiteral("load asw client library fail");
    bool result = false;
    if (load()) {
        message.clear();
        // The old copy goes first, so a failed transfer never leaves it looking current.
        if (QFileInfo::exists(localFile))
            QFile::remove(localFile);
        const QFileInfo info(localFile);
        // mkdir() makes one level: for a/b/c.bin it creates b only when a already exists.
        if (!info.dir().exists())
            QDir().mkdir(info.absolutePath());
        auto function = reinterpret_cast<KVXAwsDownloadFunction>(
            resolve("aws_s3_download", "resove asw client library aws_s3_download_fun fail", message));
        if (function) {
            // Both records live in this frame and are passed by address, so they are valid only
            // until the call returns.
            const KVXAwsProxyRecord proxyRec = proxyRecord(proxy);
            const KVXAwsProgressRecord progressRec{client, progress};
            result = function(&first, &objectName, &localFile, &proxyRec, &progressRec);
        }
    }
    return logResult(message, result);
}

bool KVXAwsBridge::upload(const QString& first, const QString& objectName, const QString& third,
                          const KVXNetworkProxy& proxy, void* client, KVXAwsBridgeProgress progress)
{
    logCall("aws_s3_upload", objectName);
    QString message;
    bool result = false;
    // The pointer is null both when the library did not load and when the entry point is missing,
    // so one test covers both.
    auto function =
        load() ? reinterpret_cast<KVXAwsUploadFunction>(
                     resolve("aws_s3_upload", "resove asw client library aws_s3_upload_fun fail", message))
               : nullptr;
    if (function) {
        const KVXAwsProxyRecord proxyRec = proxyRecord(proxy);
        const KVXAwsProgressRecord progressRec{client, progress};
        result = function(&first, &objectName, &third, &proxyRec, &progressRec);
    }
    return logResult(message, result);
}

bool KVXAwsBridge::hasUpload(const QString& first, const QString& objectName, const KVXNetworkProxy& proxy)
{
    logCall("aws_s3_hasUpload", objectName);
    QString message = QStringLiteral("load asw client library fail");
    bool result = false;
    KVXAwsHasUploadFunction function = nullptr;
    if (load()) {
        message.clear();
        function = reinterpret_cast<KVXAwsHasUploadFunction>(
            resolve("aws_s3_hasUpload", "resove asw client library aws_s3_hasUpload_fun fail", message));
    }
    if (function) {
        const KVXAwsProxyRecord proxyRec = proxyRecord(proxy);
        result = function(&first, &objectName, &proxyRec);
    }
    return logResult(message, result);
}
