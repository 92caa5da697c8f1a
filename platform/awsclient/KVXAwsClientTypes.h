#pragma once
// The records the network service hands to the object-storage client library, and the functions the
// library offers (resolved by these exact names). Records are valid for the duration of one call.

#include <QString>
#include <QtGlobal>

// The network service's current proxy; no proxy while the host is empty. scheme: "http" or "socks5".
struct KVXAwsProxyRecord
{
    QString scheme;
    QString host;
    int port = 0;
    QString user;
    QString password;
};

using KVXAwsProgressFunction = void (*)(void* client, qint64 done, qint64 total);

struct KVXAwsProgressRecord
{
    void* client = nullptr;
    KVXAwsProgressFunction progress = nullptr; // may be null
};

// first: the bucket; objectName: the key; localFile / third: the file on this machine.
using KVXAwsDownloadFunction = bool (*)(const QString* first, const QString* objectName,
                                        const QString* localFile, const KVXAwsProxyRecord* proxy,
                                        const KVXAwsProgressRecord* progress);
using KVXAwsUploadFunction = bool (*)(const QString* first, const QString* objectName, const QString* third,
                                      const KVXAwsProxyRecord* proxy, const KVXAwsProgressRecord* progress);
using KVXAwsHasUploadFunction = bool (*)(const QString* first, const QString* objectName,
                                         const KVXAwsProxyRecord* proxy);
using KVXAwsReleaseFunction = void (*)();
