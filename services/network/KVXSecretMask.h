#pragma once

#include "KVXNetworkExport.h"

#include <QByteArray>
#include <QString>

// What the service logs and the kept error texts never hold a secret: the values of secret keys become
// "xxxxx" in JSON at any depth, in URL queries, in form bodies and in any other text ("token: abc",
// "<password>p</password>", "Bearer abc"). A key is secret when its name, in any letter case, is or ends
// with password, passwd, pwd, token, secret, apikey, api_key, api-key, appkey, app_key, accesskey,
// access_key, accesskeyid, access_key_id, privatekey, private_key, credential, signature or authorization
// ("idToken", "client_secret", "SecretAccessKey", "X-Amz-Signature").
class KVXNETWORK_EXPORT KVXSecretMask
{
public:
    static bool isSecretKey(const QString& key);
    // JSON (object or array), else a form body ("a=1&password=2"), else the text with every secret
    // value found in it masked.
    static QByteArray maskBody(const QByteArray& body);
    static QString maskUrl(const QString& url);
    // A body that is kept or logged as an error text (it came from a server that may be hostile or
    // broken): masked, then cut to maxBytes with a note of the whole size.
    static QString errorText(const QByteArray& body, int maxBytes = kErrorTextBytes);

    static constexpr int kErrorTextBytes = 2048;
    static constexpr int kLogBodyBytes = 64 * 1024;
};
