#pragma once

#include "KVXAwsClientTypes.h"

#include <QByteArray>
#include <QString>

namespace harlo::aws {

// A small S3 client on libcurl: path-style addresses (endpoint/bucket/key), requests signed with AWS
// signature version 4, servers verified. Downloads land whole or not at all.
class KVXAwsS3Client
{
public:
    struct Config
    {
        QString endpoint; // "https://host[:port]", no trailing slash needed
        QString region;
        QString accessKeyId;
        QString secretAccessKey;
        // Settings ObjectStorage/Endpoint, Region (default "us-east-1"), AccessKeyId, SecretAccessKey.
        static Config fromSettings();
    };

    explicit KVXAwsS3Client(Config config);

    bool download(const QString& bucket, const QString& key, const QString& localFile,
                  const KVXAwsProxyRecord* proxy, const KVXAwsProgressRecord* progress) const;
    bool upload(const QString& bucket, const QString& key, const QString& localFile,
                const KVXAwsProxyRecord* proxy, const KVXAwsProgressRecord* progress) const;
    bool exists(const QString& bucket, const QString& key, const KVXAwsProxyRecord* proxy) const;

    // The object's address; empty when the bucket or key cannot name an object (empty, or a "." or ".."
    // part that would move the request elsewhere).
    QString objectUrl(const QString& bucket, const QString& key) const;

private:
    Config m_config;
};

} // namespace harlo::aws
