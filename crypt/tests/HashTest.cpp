// MD5 and SHA-1 against Qt's own digests, over buffers, devices and files.
#include "VNLHash.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryDir>

namespace {

// The expected values are lower-case hex, as toHex writes it, and QString comparison is
// case-sensitive, so the functions under test must also return lower case.
QString qtHash(const QByteArray& data, QCryptographicHash::Algorithm a)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, a).toHex());
}

// Without the i / 256 term the bytes would repeat every 256 positions. With it, byte 0 is 0 and
// byte 256 is 1792 + 1, which is 1 modulo 256, so a piece that is skipped, repeated or swapped
// changes the digest.
QByteArray pattern(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(i * 7 + i / 256);
    return b;
}

TEST(Hash, BuffersOfEverySizeAroundTheWorkPieces)
{
    // Both digests work on 64-byte blocks. The larger sizes lie around multiples of 16384: 32768
    // is exactly two pieces, and 50000 is three pieces plus 848 bytes.
    for (int n : {0, 1, 63, 64, 16383, 16384, 16385, 32768, 50000}) {
        SCOPED_TRACE(n);
        const QByteArray data = pattern(n);
        EXPECT_EQ(getMD5(data.constData(), static_cast<unsigned>(n)), qtHash(data, QCryptographicHash::Md5));
        EXPECT_EQ(getSHA1(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned>(n)),
                  qtHash(data, QCryptographicHash::Sha1));
        QByteArray copy = data;
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        EXPECT_EQ(getMD5(&device), qtHash(data, QCryptographicHash::Md5));
        // getSHA1 starts at the current position, so the buffer is rewound after getMD5 has used
        // it.
        device.seek(0);
        EXPECT_EQ(getSHA1(&device), qtHash(data, QCryptographicHash::Sha1));
    }
    EXPECT_EQ(getMD5("", 0), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(strMD5(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // The letter is two bytes in UTF-8 but one in Latin-1, so this pins strMD5 to hashing UTF-8.
    EXPECT_EQ(strMD5(QString::fromUtf8("é")), qtHash(QByteArray("\xc3\xa9"), QCryptographicHash::Md5));
}

TEST(Hash, DevicePositions)
{
    QByteArray data = pattern(1000);
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    device.seek(400);
    EXPECT_EQ(getMD5(&device), qtHash(data, QCryptographicHash::Md5)); // the whole device
    device.seek(400);
    EXPECT_EQ(getSHA1(&device), qtHash(data.mid(400), QCryptographicHash::Sha1)); // from the position on
    SHA1Digest digest;
    // Position 999 of 1000 leaves one byte, hence the comparison with data.right(1).
    device.seek(999);
    SHA1HashStream(digest, &device);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest.bytes), 20),
              QCryptographicHash::hash(data.right(1), QCryptographicHash::Sha1));
}

// A device that announces more bytes than it delivers.
class ShortDevice : public QBuffer
{
public:
    using QBuffer::QBuffer;
    qint64 size() const override { return QBuffer::size() + 5000; }
};

TEST(Hash, ShortReadGivesNoDigest)
{
    QByteArray data = pattern(20000);
    ShortDevice device(&data);
    device.open(QIODevice::ReadOnly);
    // The device announces 25000 bytes and delivers 20000; the result must be empty, not the
    // digest of the part that arrived.
    EXPECT_TRUE(getMD5(&device).isEmpty());
}

TEST(Hash, Files)
{
    QTemporaryDir dir;
    EXPECT_TRUE(fileMD5(dir.filePath(QStringLiteral("missing"))).isEmpty());
    QFile f(dir.filePath(QStringLiteral("a.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pattern(40000));
    // Closing flushes the data to disk before fileMD5 opens the file by name.
    f.close();
    EXPECT_EQ(fileMD5(f.fileName()), qtHash(pattern(40000), QCryptographicHash::Md5));
    EXPECT_TRUE(fileMD5(dir.path()).isEmpty()); // a folder is no file
}

} // namespace
