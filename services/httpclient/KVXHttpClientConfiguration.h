#pragma once

#include "KVXHttp.h"

#include <QString>

// How a client is built: its handle pool, time-outs and proxy. No proxy at all while the host is empty.
struct KVXHTTPCLIENT_EXPORT KVXHttpClientConfiguration
{
    KVXHttpClientConfiguration();
    KVXHttpClientConfiguration(const KVXHttpClientConfiguration& other);
    KVXHttpClientConfiguration& operator=(const KVXHttpClientConfiguration& other);
    ~KVXHttpClientConfiguration();

    int maxConnections = 25;
    // A transfer moving less than one byte a second for this long is aborted (whole seconds count).
    int requestTimeoutMs = 3000;
    int connectTimeoutMs = 1000;
    KVXHttp::KVXProxyScheme proxyScheme = KVXHttp::PROXY_HTTP;
    QString proxyHost;
    int proxyPort = 0;
    QString proxyUserName;
    QString proxyPassword;
};
