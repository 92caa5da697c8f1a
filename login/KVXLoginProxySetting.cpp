/*
 * Loads and saves the proxy settings of the login, with account and password kept in the INI as
 * hexadecimal cipher text. Both directions fetch the key through cipherKey at each call, so a
 * stored text can be read back only while the key setting is the same as when it was saved.
 */
#include "KVXLoginProxySetting.h"

#include "IniFile.h"
#include "VNLDes.h"
#include "VNLRegistry.h"

#include <QSettings>

#include <memory>

namespace {

const QString kProxySection = QStringLiteral("LoginProxy");

// DESEncrypt's result is released as an array; the default deleter of this pointer type would use
// plain delete, which does not match.
struct ArrayDeleter
{
    void operator()(unsigned char* p) const { delete[] p; }
};
using Buffer = std::unique_ptr<unsigned char, ArrayDeleter>;

// Returns a copy, so the callers can hand out a writable pointer without touching the built-in
// constant.
QByteArray defaultKey()
{
    return QByteArray(reinterpret_cast<const char*>(c_DefDESKey), 8);
}

} // namespace

// Sixteen hexadecimal digits give the 8 bytes of a DES key. A missing setting or one of another
// length falls back to the default key.
QByteArray KVXLoginProxySetting::cipherKey()
{
    VNLRegistry::warnIfReadableByOthers();
    QSettings settings(QStringLiteral("Harlo"), QStringLiteral("Contrava"));
    const QByteArray key = QByteArray::fromHex(settings.value(keySetting()).toString().toLatin1());
    return key.size() == 8 ? key : defaultKey();
}

QString KVXLoginProxySetting::encipher(const QString& clear)
{
    QByteArray key = cipherKey();
    const QByteArray bytes = clear.toUtf8();
    // Rounds up to whole blocks and always adds at least one byte: 5 bytes give 8, 8 give 16 and
    // an empty text gives 8, which is 16, 32 and 16 digits.
    const int length = (bytes.size() / 8 + 1) * 8;
    Buffer out(DESEncrypt(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                          reinterpret_cast<unsigned char*>(key.data()), true));
    if (!out)
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out.get()), length).toHex());
}

QString KVXLoginProxySetting::decipher(const QString& hex)
{
    // A block of 8 bytes takes 16 digits, so any other length cannot be whole blocks.
    if (hex.isEmpty() || hex.size() % 16 != 0)
        return QString();
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        bool ok = false;
        const int value = hex.mid(i, 2).toInt(&ok, 16);
        bytes.append(char(ok ? value : 0));
    }
    QByteArray key = cipherKey();
    try {
        Buffer out(DESEncrypt(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                              reinterpret_cast<unsigned char*>(key.data()), false));
        if (!out)
            return QString();
        // The output carries a terminating zero byte.
        return QString::fromUtf8(reinterpret_cast<const char*>(out.get()));
    } catch (...) {
        // A wrong key or damaged text: no account rather than a dead login thread.
        return QString();
    }
}

KVXLoginProxySetting loadLoginProxySetting(const QString& iniFile)
{
    KVXLoginProxySetting setting;
    const IniFile ini(iniFile);
    bool ok = false;
    const int type = ini.intValue(kProxySection, QStringLiteral("Type"), 0, &ok);
    // A missing, unreadable or unknown type ends the loading with the defaults, and the other keys
    // are not read.
    if (!ok || type < 1 || type > 2)
        return setting;
    setting.type = type;
    setting.host = ini.value(kProxySection, QStringLiteral("IP"));
    setting.port = ini.value(kProxySection, QStringLiteral("Port"));
    bool number = false;
    const qlonglong port = setting.port.toLongLong(&number);
    // A number outside 0 to 65535 leaves the port empty: "70000" is dropped, "65535" stays.
    if (number && (port > 65535 || port < 0))
        setting.port.clear();
    setting.account = KVXLoginProxySetting::decipher(ini.value(kProxySection, QStringLiteral("Account")));
    setting.password = KVXLoginProxySetting::decipher(ini.value(kProxySection, QStringLiteral("Password")));
    return setting;
}

bool saveLoginProxySetting(const KVXLoginProxySetting& setting, const QString& iniFile)
{
    IniFile ini(iniFile);
    if (setting.type != 1 && setting.type != 2) {
        // Host and port stay in the file, only the account data goes. The && chain stops at the
        // first step that fails.
        return ini.setValue(kProxySection, QStringLiteral("Type"), QStringLiteral("0")) &&
               ini.removeKey(kProxySection, QStringLiteral("Account")) &&
               ini.removeKey(kProxySection, QStringLiteral("Password"));
    }
    return ini.setValue(kProxySection, QStringLiteral("Type"), QString::number(setting.type)) &&
           ini.setValue(kProxySection, QStringLiteral("IP"), setting.host) &&
           ini.setValue(kProxySection, QStringLiteral("Port"), setting.port) &&
           ini.setValue(kProxySection, QStringLiteral("Account"),
                        KVXLoginProxySetting::encipher(setting.account)) &&
           ini.setValue(kProxySection, QStringLiteral("Password"),
                        KVXLoginProxySetting::encipher(setting.password));
}
