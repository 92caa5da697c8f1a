#pragma once

#include "KVXHttpClientConfiguration.h"

class KVXHttpRequest;
class KVXHttpResponse;

// A synchronous HTTP and HTTPS client. One client serves any number of threads: each perform runs on the
// caller's thread with a transfer handle of its own from a pool of at most maxConnections handles.
class KVXHTTPCLIENT_EXPORT KVXHttpClient
{
public:
    static KVXHttpClient* create(const KVXHttpClientConfiguration& configuration);
    virtual ~KVXHttpClient();
    // Runs the exchange and returns a new response the caller deletes. Never throws for network failures:
    // their libcurl code is the response code. "Operation timed out" means a server (or proxy) was
    // connected and went silent; a connect that ran out of time is "could not connect".
    virtual KVXHttpResponse* perform(KVXHttpRequest* request) = 0;

    // For quitting: every transfer in flight in the process ends within about a second (its response code
    // is libcurl's "aborted by callback"), and every later one fails at once, until resumeTransfers().
    // Time-outs alone would hold a quitting program for minutes while a server is unreachable.
    static void abortTransfers();
    static void resumeTransfers();
    static bool transfersAborted();

protected:
    KVXHttpClient() = default;
};
