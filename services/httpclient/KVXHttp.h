/*
 * Shares the HTTP vocabulary of the client library: methods, proxy schemes and common header
 * strings. The strings are only declared here and live once in the library, so users must link to
 * it.
 */
#pragma once

#include "KVXHttpClientExport.h"

#include <QString>

namespace KVXHttp {

// GET is 0, so a value-initialised method is a GET.
enum KVXHttpMethod : int
{
    HTTP_GET = 0,
    HTTP_POST = 1,
    HTTP_DELETE = 2,
    HTTP_PUT = 3,
    HTTP_HEAD = 4,
    HTTP_PATCH = 5,
};

// Counting starts at 1, so 0 is no named scheme; SchemeMapper turns it into "http".
enum KVXProxyScheme : int
{
    PROXY_HTTP = 1,
    PROXY_SOCKS5 = 2,
};

class KVXHTTPCLIENT_EXPORT SchemeMapper
{
public:
    // "socks5" for socks5, "http" for every other value.
    static QString toString(KVXProxyScheme scheme);
};

// These point to string literals: never free or write to them, and compare the text, not the
// pointers.
KVXHTTPCLIENT_EXPORT extern const char* DATE_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* ACCEPT_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* ACCEPT_CHAR_SET_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* ACCEPT_ENCODING_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* AUTHORIZATION_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* COOKIE_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* CONTENT_LENGTH_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* CONTENT_TYPE_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* USER_AGENT_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* VIA_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* HOST_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* AMZ_TARGET_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* X_AMZ_EXPIRES_HEADER;
KVXHTTPCLIENT_EXPORT extern const char* CONTENT_MD5_HEADER;
// From here on the strings are values for the content-type header, not header names.
KVXHTTPCLIENT_EXPORT extern const char* JSON_CONTENT_TYPE;
KVXHTTPCLIENT_EXPORT extern const char* BINARY_CONTENT_TYPE;
KVXHTTPCLIENT_EXPORT extern const char* MULTIPART_CONTENT_TYPE;

} // namespace KVXHttp
