/*
 * Defines the header names and content types that KVXHttp.h declares, and the text form of a proxy
 * scheme.
 */
#include "KVXHttp.h"

namespace KVXHttp {

QString SchemeMapper::toString(KVXProxyScheme scheme)
{
    return scheme == PROXY_SOCKS5 ? QStringLiteral("socks5") : QStringLiteral("http");
}

// The characters are const but the pointers are not, which gives them external linkage without
// further ado.
const char* DATE_HEADER = "date";
const char* ACCEPT_HEADER = "accept";
const char* ACCEPT_CHAR_SET_HEADER = "accept-charset";
const char* ACCEPT_ENCODING_HEADER = "accept-encoding";
const char* AUTHORIZATION_HEADER = "authorization";
const char* COOKIE_HEADER = "cookie";
const char* CONTENT_LENGTH_HEADER = "content-length";
const char* CONTENT_TYPE_HEADER = "content-type";
const char* USER_AGENT_HEADER = "user-agent";
const char* VIA_HEADER = "via";
const char* HOST_HEADER = "host";
const char* AMZ_TARGET_HEADER = "x-amz-target";
// Mixed case, unlike its neighbours: HTTP ignores case in header names, but a plain string
// comparison does not.
const char* X_AMZ_EXPIRES_HEADER = "X-Amz-Expires";
const char* CONTENT_MD5_HEADER = "content-md5";
const char* JSON_CONTENT_TYPE = "application/json";
const char* BINARY_CONTENT_TYPE = "binary/octet-stream";
// On the wire this type also needs a boundary parameter, which the user of the constant has to
// append.
const char* MULTIPART_CONTENT_TYPE = "multipart/form-data";

} // namespace KVXHttp
