#pragma once

#include "KVXNetworkExport.h"

#include <QByteArray>
#include <QString>

// What the service logs never holds a secret: the values of the keys password, token, access_token,
// refresh_token, idToken and secret (any letter case) become "xxxxx" in JSON at any depth, in URL queries
// and in form bodies.
class KVXNETWORK_EXPORT KVXSecretMask
{
public:
    static bool isSecretKey(const QString& key);
    // JSON (object or array), else a form body ("a=1&password=2"), else the text unchanged.
    static QByteArray maskBody(const QByteArray& body);
    static QString maskUrl(const QString& url);
};
