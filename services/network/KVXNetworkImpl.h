/*
 * Declares the object behind the KVXNetwork interface and joins three ways to reach a server in
 * it. HTTP requests go through a shared KVXHttpClient and come back from perform as a Reply; LAN
 * questions belong to m_lan, and object storage to m_aws. The proxy, the default headers and the
 * client are state shared by the calls, with a read-write lock beside them. The _v1 calls take
 * their details as JSON or file names and report progress through a callback.
 */
#pragma once

#include "KVXAwsBridge.h"
#include "KVXLanDiscovery.h"
#include "KVXNetwork.h"

#include <QReadWriteLock>

#include <memory>

// Forward declarations are enough here, because the header uses these types only by reference and
// through shared_ptr, whose deleter is fixed where the client is created.
class KVXHttpClient;
class KVXHttpRequest;

class KVXNETWORK_EXPORT KVXNetworkImpl : public KVXNetwork
{
public:
    KVXNetworkImpl();
    ~KVXNetworkImpl() override;

    void setProxy(const KVXNetworkProxy& proxy) override;
    void setDefaultHeaders(const QMap<QString, QString>& headers, const QString& origin) override;
    int send(const KVXNetworkHttpMethod::Method& method, const QString& url,
             const QMap<QString, QString>& headers, QByteArray& body, QByteArray& reply) override;
    int send(const KVXNetworkHttpMethod::Method& method, const QString& url,
             const QMap<QString, QString>& headers, const QString& body, QJsonObject& reply) override;
    int send(const KVXNetworkHttpMethod::Method& method, const QString& url, const QJsonObject& body,
             QJsonObject& reply) override;
    bool upload(const QString& url, const QString& filePath, const QString& fileName, void* client,
                KVXNetworkProgress progress) override;
    bool download(const QString& url, const QString& remoteName, const QString& localPath, void* client,
                  KVXNetworkProgress progress) override;
    bool send_v1(const QString& url, QJsonObject& request, QJsonObject& response, void* client,
                 KVXNetworkProgress progress) override;
    bool upload_v1(const QString& url, const QString& localFileName, const QString& fileName, void* client,
                   KVXNetworkProgress progress) override;
    bool download_v1(const QString& url, const QString& fileName, const QString& localFileName, void* client,
                     KVXNetworkProgress progress) override;

    QStringList searchServers(int timeout, void* client, KVXNetworkSearchCallback callback) override;
    // The host's addresses are asked one after another: if the first stays silent for 3 s and the
    // second sends "8080", the result is "8080". No usable answer gives an empty string, whereas
    // serverState then gives "uninstalled".
    QString serverPort(const QString& host) override;
    QString serverState(const QString& host) override;
    // Ends every search that is running, also from another thread; each returns the servers it has
    // heard by then.
    void stopSearchServer() override;
    bool aws_s3_download(const QString& first, const QString& objectName, const QString& localFile,
                         void* client, KVXNetworkProgress progress) override;
    bool aws_s3_upload(const QString& first, const QString& objectName, const QString& third, void* client,
                       KVXNetworkProgress progress) override;
    bool aws_s3_hasUpload(const QString& first, const QString& objectName) override;

    KVXNetworkProxy proxy() const;

private:
    struct Reply
    {
        bool received = false; // a response came back at all
        long code = 0;
        QByteArray body;
    };

    // Returned by value, so a holder keeps its client alive even if m_client is replaced
    // meanwhile.
    std::shared_ptr<KVXHttpClient> client() const;
    void addDefaultHeaders(KVXHttpRequest& request) const;
    // Runs one request; the body collected in memory, or into a file saved only on status 200.
    Reply perform(KVXHttpRequest& request, const QString& saveTo = QString(), bool* saved = nullptr);

    bool plainPath(const QString& url, const QJsonObject& request, QJsonObject& response);
    bool uploadPath(const QString& url, const QJsonObject& request, QJsonObject& response, void* client,
                    KVXNetworkProgress progress);
    bool downloadPath(const QString& url, const QJsonObject& request, QJsonObject& response, void* client,
                      KVXNetworkProgress progress);

    mutable QReadWriteLock m_lock;
    std::shared_ptr<KVXHttpClient> m_client;
    KVXNetworkProxy m_proxy;
    QMap<QString, QString> m_defaultHeaders;
    QString m_defaultOrigin;
    KVXLanDiscovery m_lan;
    KVXAwsBridge m_aws;
};
