#pragma once

#include "KVXLoginExport.h"

#include <QByteArray>
#include <QString>

// The proxy of the login, stored in section "LoginProxy" of the login INI.
struct KVXLOGIN_EXPORT KVXLoginProxySetting
{
    int type = 0; // 0 no proxy, 1 HTTP, 2 SOCKS5
    QString host;
    QString port;
    QString account;
    QString password;

    // The setting "LoginProxy/DesKey" (16 hexadecimal digits) of the program's settings; the built-in
    // default keeps files written by earlier versions readable.
    static QString keySetting() { return QStringLiteral("LoginProxy/DesKey"); }
    static QByteArray cipherKey();
    // Lower-case hexadecimal DES cipher of the UTF-8 text: 16 digits per started 8 bytes, plus one block.
    static QString encipher(const QString& clear);
    // The text back; empty for anything that is not the hexadecimal cipher of whole blocks under our key.
    static QString decipher(const QString& hex);
};

// The stored setting; any damaged or unknown value reads as no proxy or an empty field.
KVXLOGIN_EXPORT KVXLoginProxySetting loadLoginProxySetting(const QString& iniFile);
// Writes the section; false (and the remaining keys untouched) when a write fails. Saving "no proxy"
// also drops the stored account and password.
KVXLOGIN_EXPORT bool saveLoginProxySetting(const KVXLoginProxySetting& setting, const QString& iniFile);
