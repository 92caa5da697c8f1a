#pragma once

#include "KVXNetworkExport.h"

#include <QString>

// The proxy and time-outs the network service's HTTP client is built with. Type 0 none, 1 http, 2 socks5;
// no proxy is used while the host is empty.
struct KVXNETWORK_EXPORT KVXNetworkProxy
{
    KVXNetworkProxy();
    KVXNetworkProxy(const KVXNetworkProxy& other);
    KVXNetworkProxy& operator=(const KVXNetworkProxy& other);
    ~KVXNetworkProxy();

    // Type 0: the host alone; 2: "socks5://" + host; any other: "http://" + host.
    QString getProxy() const;

    // The limits of every call of the network service, from its start and after each login's proxy: a
    // call whose server sends nothing for requestTimeout (whole seconds count) gives up, and so does one
    // not connected within connectTimeout.
    int requestTimeout = 60000;
    int connectTimeout = 30000;
    int type = 0;
    QString host;
    int port = 0;
    QString user;
    QString password;
};
