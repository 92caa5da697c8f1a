#pragma once

#include "IKVXSingleton.h"
#include "KVXNetworkExport.h"
#include "KVXNetworkHttpMethod.h"
#include "KVXNetworkProxy.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class KVXNetwork;
class KVXNetworkImpl;
extern template class IKVXSingleton<KVXNetwork, KVXNetworkImpl>;

using KVXNetworkProgress = void (*)(void* client, qint64 done, qint64 total);
using KVXNetworkSearchCallback = void (*)(void* client, QString& text, int position, int total);

// The family's service calls as one process-wide object. Every call returns the HTTP status, or libcurl's
// error code (below 100) when the transfer failed; no call throws. Calls may run on any number of threads;
// setProxy and setDefaultHeaders may run at any time.
class KVXNETWORK_EXPORT KVXNetwork : public IKVXSingleton<KVXNetwork, KVXNetworkImpl>
{
public:
    // Replaces the HTTP client by one built from the record; calls under way finish on the old one.
    virtual void setProxy(const KVXNetworkProxy& proxy) = 0;
    // Headers every later JSON request to the given origin (scheme, host and port of the URL) carries, for
    // example the bearer token of the server logged in to. Requests to other origins go without them.
    virtual void setDefaultHeaders(const QMap<QString, QString>& headers, const QString& origin) = 0;

    virtual int send(const KVXNetworkHttpMethod::Method& method, const QString& url,
                     const QMap<QString, QString>& headers, QByteArray& body, QByteArray& reply) = 0;
    // The reply object is filled from a JSON reply on status 200 only.
    virtual int send(const KVXNetworkHttpMethod::Method& method, const QString& url,
                     const QMap<QString, QString>& headers, const QString& body, QJsonObject& reply) = 0;
    virtual int send(const KVXNetworkHttpMethod::Method& method, const QString& url, const QJsonObject& body,
                     QJsonObject& reply) = 0;
    // Multipart POST of one file as part "file"; true exactly on status 200.
    virtual bool upload(const QString& url, const QString& filePath, const QString& fileName, void* client,
                        KVXNetworkProgress progress) = 0;
    // GET into a file; true exactly on status 200, and only then does the file exist.
    virtual bool download(const QString& url, const QString& remoteName, const QString& localPath,
                          void* client, KVXNetworkProgress progress) = 0;

    // The JSON service protocol: request["service"] picks a plain call, "upload" or "download".
    virtual bool send_v1(const QString& url, QJsonObject& request, QJsonObject& response, void* client,
                         KVXNetworkProgress progress) = 0;
    virtual bool upload_v1(const QString& url, const QString& localFileName, const QString& fileName,
                           void* client, KVXNetworkProgress progress) = 0;
    virtual bool download_v1(const QString& url, const QString& fileName, const QString& localFileName,
                             void* client, KVXNetworkProgress progress) = 0;

    // Servers on the local network: a UDP broadcast, answers collected until the time-out or
    // stopSearchServer; entries "name:address:address:port". The callback gets each entry with a position
    // out of 100, or an empty text with (100, 100) for a negative time-out.
    virtual QStringList searchServers(int timeout, void* client, KVXNetworkSearchCallback callback) = 0;
    // The port a host's server answers with, or an empty text.
    virtual QString serverPort(const QString& host) = 0;
    // The state a host's server answers with, or "uninstalled".
    virtual QString serverState(const QString& host) = 0;
    // Ends the wait of every running search; they return what has arrived. Safe from any thread.
    virtual void stopSearchServer() = 0;

    // Object storage through the KVXAwsClient library, with the current proxy; false without the library.
    // first: the bucket; objectName: the key.
    virtual bool aws_s3_download(const QString& first, const QString& objectName, const QString& localFile,
                                 void* client, KVXNetworkProgress progress) = 0;
    virtual bool aws_s3_upload(const QString& first, const QString& objectName, const QString& third,
                               void* client, KVXNetworkProgress progress) = 0;
    virtual bool aws_s3_hasUpload(const QString& first, const QString& objectName) = 0;

    virtual ~KVXNetwork();

protected:
    KVXNetwork() = default;
};
