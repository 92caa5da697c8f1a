#include "KVXProxyTextThread.h"

#include "KVXLicenseImpl.h"

namespace {
// A proxy that does not answer should not keep the page disabled for long.
const int kRequestTimeout = 15000;
const int kConnectTimeout = 10000;
} // namespace

KVXProxyTextThread::KVXProxyTextThread(QObject* parent) : QThread(parent) {}

KVXProxyTextThread::~KVXProxyTextThread()
{
    wait();
}

void KVXProxyTextThread::run()
{
    // A client of the test's own: the page's values are not saved yet, and the process's account client
    // must keep the proxy it has, whatever the user does with the page next.
    KVXLicenseImpl client;
    // The test is of the proxy on the page, not of the one the client happened to hold.
    const QString proxyHost = proxyType == 0 ? QString() : host;
    client.setProxy(proxyType, proxyHost, port.toInt(), account, password, kRequestTimeout, kConnectTimeout);
    emit testProxyResult(client.testProxy());
}
