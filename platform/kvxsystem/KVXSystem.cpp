/*
 * Computes MD5 digests as hex text; fileMD5 returns a null string on failure, which differs from
 * the digest of an empty file.
 */
#include "KVXSystem.h"

#include <QCryptographicHash>
#include <QFile>

QString KVXSystem::MD5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString KVXSystem::fileMD5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
