#pragma once

#include "VNLCryptExport.h"

#include <QString>

class QIODevice;

// MD5 (RFC 1321) and SHA-1 (FIPS 180-1) digests as lower-case hexadecimal text or raw bytes.

// One SHA-1 digest: the five result words, most significant byte first.
struct SHA1Digest
{
    unsigned char bytes[20];
};

VNLCRYPT_EXPORT QString getMD5(const char* data, unsigned int length);
// The whole device from position 0, size() bytes; empty text when it delivers fewer bytes than that.
VNLCRYPT_EXPORT QString getMD5(QIODevice* device);
// MD5 of the UTF-8 bytes of the text.
VNLCRYPT_EXPORT QString strMD5(const QString& text);
// Empty when the file cannot be opened or read.
VNLCRYPT_EXPORT QString fileMD5(const QString& path);

VNLCRYPT_EXPORT void SHA1HashBuffer(SHA1Digest& digest, const unsigned char* data, unsigned int length);
// From the device's current position to its end.
VNLCRYPT_EXPORT void SHA1HashStream(SHA1Digest& digest, QIODevice* device);
VNLCRYPT_EXPORT QString getSHA1(const unsigned char* data, unsigned int length);
VNLCRYPT_EXPORT QString getSHA1(QIODevice* device);
