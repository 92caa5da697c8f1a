#pragma once

#include "KVXHttpClient.h"
#include "KVXHttpHandleContainer.h"

#include <QByteArray>

#include <memory>

// The libcurl client behind KVXHttpClient.
class KVXHttpClientImpl : public KVXHttpClient
{
public:
    explicit KVXHttpClientImpl(const KVXHttpClientConfiguration& configuration);
    ~KVXHttpClientImpl() override;

    KVXHttpResponse* perform(KVXHttpRequest* request) override;

    // Settings read when a client is made: the overall limit of one transfer, and a CA file trusted besides
    // the system's.
    static int transferTimeoutMsFromSettings();
    static QString caFileFromSettings();

private:
    void setProxy(CURL* handle) const;
    void setTls(CURL* handle) const;

    KVXHttpClientConfiguration m_config;
    QByteArray m_caFile;
    std::unique_ptr<KVXHttpHandleContainer> m_handles;
};
