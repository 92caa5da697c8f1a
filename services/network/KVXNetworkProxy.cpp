/*
 * Turns the proxy's type and host into one address text.
 */
#include "KVXNetworkProxy.h"

KVXNetworkProxy::KVXNetworkProxy() = default;
KVXNetworkProxy::KVXNetworkProxy(const KVXNetworkProxy& other) = default;
KVXNetworkProxy& KVXNetworkProxy::operator=(const KVXNetworkProxy& other) = default;
KVXNetworkProxy::~KVXNetworkProxy() = default;

QString KVXNetworkProxy::getProxy() const
{
    if (type == 0)
        return host;
    return (type == 2 ? QStringLiteral("socks5://") : QStringLiteral("http://")) + host;
}
