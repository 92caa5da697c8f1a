/*
 * Computes MD5 and SHA-1 digests of memory and devices and renders them as text through hexText.
 * strMD5 and fileMD5 reduce to the two getMD5 forms, which feed the hash in pieces through a
 * WorkBuffer and finish in md5Text. The getSHA1 forms fill a raw SHA1Digest first and then format
 * it. Device MD5 rewinds to position 0, while device SHA-1 starts at the current position.
 */
#include "VNLHash.h"

#include "VNLMemory.h"
#include "VNLStrings.h"

// Must stand before md5.h, which provides the CryptoPP::Weak namespace used below when this is
// set.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <QFile>
#include <QIODevice>

namespace {

constexpr unsigned int kPiece = 16384;
constexpr qint64 kShaBlock = 64;

QString hexText(const unsigned char* digest, int size)
{
    QString text;
    text.reserve(size * 2);
    for (int i = 0; i < size; ++i)
        text += intToHex(digest[i], 2);
    return text;
}

QString md5Text(CryptoPP::Weak::MD5& md5)
{
    unsigned char digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    md5.Final(digest);
    return hexText(digest, sizeof digest);
}

// One work buffer of the family allocator, released on every way out.
class WorkBuffer
{
public:
    WorkBuffer() : m_data(static_cast<unsigned char*>(gMalloc(kPiece))) {}
    ~WorkBuffer() { gFree(m_data); }
    // A copy would free the same memory a second time in its destructor.
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    unsigned char* data() const { return m_data; }

private:
    unsigned char* m_data;
};

} // namespace

QString getMD5(const char* data, unsigned int length)
{
    CryptoPP::Weak::MD5 md5;
    WorkBuffer buffer;
    unsigned int done = 0;
    for (;;) {
        // 20000 bytes go as 16384 and 3616, and the short piece ends the loop. Exactly 16384 bytes
        // take a second pass with piece = 0, which adds nothing to the hash. With length 0, data
        // is not read at all.
        const unsigned int piece = std::min(kPiece, length - done);
        if (piece > 0)
            gMemMove(buffer.data(), data + done, piece);
        md5.Update(buffer.data(), piece);
        done += piece;
        if (piece < kPiece)
            break;
    }
    return md5Text(md5);
}

QString getMD5(QIODevice* device)
{
    if (!device)
        return QString();
    const qint64 size = device->size();
    // A device that cannot seek gives empty text, like a null one.
    if (!device->seek(0))
        return QString();
    CryptoPP::Weak::MD5 md5;
    WorkBuffer buffer;
    qint64 remaining = size;
    for (;;) {
        const qint64 piece = std::min<qint64>(kPiece, remaining);
        const qint64 got = piece > 0 ? device->read(reinterpret_cast<char*>(buffer.data()), piece) : 0;
        // Only what was read is hashed; a device that delivers less than it announced has no digest.
        if (got != piece)
            return QString();
        md5.Update(buffer.data(), static_cast<size_t>(got));
        remaining -= piece;
        if (piece < kPiece)
            break;
    }
    return md5Text(md5);
}

QString strMD5(const QString& text)
{
    // The digest depends on the bytes this conversion yields, so changing the encoding changes the
    // result for text outside ASCII.
    const QByteArray bytes = strToByteArray(text);
    return getMD5(bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

QString fileMD5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return getMD5(&file);
}

void SHA1HashBuffer(SHA1Digest& digest, const unsigned char* data, unsigned int length)
{
    CryptoPP::SHA1().CalculateDigest(digest.bytes, data, length);
}

void SHA1HashStream(SHA1Digest& digest, QIODevice* device)
{
    CryptoPP::SHA1 sha;
    // A null device is hashed as if it held no bytes.
    if (device) {
        qint64 remaining = device->size() - device->pos();
        unsigned char block[kShaBlock];
        while (remaining > 0) {
            // A read may return less than asked; the loop goes on with what is left.
            const qint64 got = device->read(reinterpret_cast<char*>(block), std::min(kShaBlock, remaining));
            if (got <= 0)
                break;
            sha.Update(block, static_cast<size_t>(got));
            remaining -= got;
        }
    }
    sha.Final(digest.bytes);
}

QString getSHA1(const unsigned char* data, unsigned int length)
{
    SHA1Digest digest;
    SHA1HashBuffer(digest, data, length);
    // Twenty digest bytes become 40 characters.
    return hexText(digest.bytes, sizeof digest.bytes);
}

QString getSHA1(QIODevice* device)
{
    SHA1Digest digest;
    SHA1HashStream(digest, device);
    return hexText(digest.bytes, sizeof digest.bytes);
}
