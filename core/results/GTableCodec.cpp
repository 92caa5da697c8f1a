/*
 * Moves numbers and strings between memory and a QIODevice, and packs whole buffers into
 * compressed blocks. Typed writers bring a value into little-endian order and pass it to put;
 * typed readers fetch raw bytes with get and convert them, and a short transfer comes back as
 * false. A block is read in two steps, readPackedBlock on the device and unpackBlockInto on memory
 * alone, so the second can run on several threads. The only state kept between calls is one
 * decompressor per thread.
 */
#include "results/GTableCodec.h"

#include "results/GBlockBuffer.h"
#include "results/GBlockReader.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

#include <libdeflate.h>

namespace TableCodec {

namespace {

bool put(QIODevice* d, const void* src, int n)
{
    return d->write(static_cast<const char*>(src), n) == n;
}

bool get(QIODevice* d, void* dst, int n)
{
    return d->read(static_cast<char*>(dst), n) == n;
}

} // namespace

bool stringFits(const QString& s)
{
    // 16383 units make 32766 bytes, which a signed 16-bit count holds; 16384 would make 32768 and
    // read back as negative.
    return s.size() <= kMaxStringUnits;
}

QByteArray encodeString(const QString& s)
{
    // The prefix counts bytes, not characters: "AB" becomes 04 00 41 00 42 00. A longer text than
    // stringFits allows would give a wrong count here, so the check has to come first.
    const int units = s.size();
    QByteArray out(2 + units * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(quint16(units * 2), out.data());
    qToLittleEndian<quint16>(s.utf16(), units, out.data() + 2);
    return out;
}

bool writeByte(QIODevice* d, quint8 v)
{
    return put(d, &v, 1);
}

bool writeUInt16(QIODevice* d, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    return put(d, &le, 2);
}

bool writeInt32(QIODevice* d, qint32 v)
{
    const qint32 le = qToLittleEndian(v);
    return put(d, &le, 4);
}

bool writeFloat(QIODevice* d, double v)
{
    // Narrowing to binary32 loses digits, so a value read back may differ slightly from the one
    // written. The bits then travel as an integer, which settles the byte order.
    const float f = float(v);
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    return writeInt32(d, qint32(bits));
}

bool writeDouble(QIODevice* d, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    const quint64 le = qToLittleEndian(bits);
    return put(d, &le, 8);
}

bool writeString(QIODevice* d, const QString& s)
{
    if (!stringFits(s))
        return false;
    const QByteArray bytes = encodeString(s);
    return put(d, bytes.constData(), bytes.size());
}

bool readByte(QIODevice* d, int& v)
{
    // Like its siblings, it reads into a local first, so a short read leaves the caller's value
    // alone.
    quint8 b;
    if (!get(d, &b, 1))
        return false;
    v = b;
    return true;
}

bool readInt16(QIODevice* d, int& v)
{
    qint16 b;
    if (!get(d, &b, 2))
        return false;
    v = qFromLittleEndian(b);
    return true;
}

bool readInt32(QIODevice* d, int& v)
{
    qint32 b;
    if (!get(d, &b, 4))
        return false;
    v = qFromLittleEndian(b);
    return true;
}

bool readUInt32(QIODevice* d, quint32& v)
{
    quint32 b;
    if (!get(d, &b, 4))
        return false;
    v = qFromLittleEndian(b);
    return true;
}

bool readFloat(QIODevice* d, double& v)
{
    quint32 b;
    if (!get(d, &b, 4))
        return false;
    v = GBlockReader::floatFromLittleEndian(b);
    return true;
}

bool readDouble(QIODevice* d, double& v)
{
    quint64 b;
    if (!get(d, &b, 8))
        return false;
    // The byte order is put right on the integer, before the bits are taken as a double.
    b = qFromLittleEndian(b);
    std::memcpy(&v, &b, 8);
    return true;
}

bool readString(QIODevice* d, QString& s)
{
    // An odd count would split a UTF-16 unit. A count of 0 is valid and gives an empty string.
    // Being a signed 16-bit number, the count can never ask for more than 32767 bytes.
    int count = 0;
    if (!readInt16(d, count) || count < 0 || (count & 1))
        return false;
    const QByteArray bytes = d->read(count);
    if (bytes.size() != count)
        return false;
    QString out(count / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.constData(), count / 2, out.data());
    s = out;
    return true;
}

int writeCompressedBlock(QIODevice* d, const GBlockBuffer& buffer)
{
    // qCompress puts the plain size in front of the zlib stream as 4 big-endian bytes;
    // unpackBlockInto relies on that prefix.
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(buffer.data()), buffer.size(), -1);
    if (!writeInt32(d, packed.size()) || d->write(packed) != packed.size())
        return 2;
    return 0;
}

bool readPackedBlock(QIODevice* d, QByteArray& packed)
{
    int n = 0;
    if (!readInt32(d, n) || n < 0)
        return false;
    // Never allocate more than the device can still deliver.
    if (!d->isSequential() && n > d->size() - d->pos())
        return false;
    // A sequential device cannot tell its size, so there the comparison of lengths below is what
    // catches a short block.
    packed = d->read(n);
    return packed.size() == n;
}

bool unpackBlockInto(const QByteArray& packed, QByteArray& plain, qint64 maxSize)
{
    // qCompress output starts with the plain size, big-endian: a forged one could ask for gigabytes.
    // zlib expands at most 1032-fold, which bounds honest data as well.
    const qint64 n = packed.size();
    // The smaller bound wins: 100 packed bytes may state at most 100 * 1032 + 1024 = 104224 plain
    // bytes, even when maxSize is larger.
    const quint64 limit = quint64(qMin<qint64>(maxSize, n * 1032 + 1024));
    const quint32 stated = n < 4 ? 0 : qFromBigEndian<quint32>(packed.constData());
    // Under 4 bytes there is no size prefix to read.
    if (n < 4 || stated > limit) {
        plain.clear();
        return false;
    }
    // libdeflate decodes a whole stream of known size two to three times as fast as zlib. A stream whose
    // stated size is not its real one (never written by us) takes zlib's way, which grows its output.
    static thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
        decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    // A decompressor must not be used by two threads at once, hence one for each. If it could not
    // be allocated, or the stated size is 0, zlib does the work.
    if (stated > 0 && decompressor) {
        plain.resize(int(stated));
        size_t used = 0;
        // The stream starts after the 4-byte prefix. With null for the produced length, libdeflate
        // reports success only when the output fills the stated size exactly.
        if (libdeflate_zlib_decompress_ex(decompressor.get(), packed.constData() + 4, size_t(n - 4),
                                          plain.data(), stated, &used, nullptr) == LIBDEFLATE_SUCCESS)
            return true;
    }
    // qUncompress signals failure by an empty array, so a block that is truly empty also gives
    // false.
    plain = qUncompress(packed);
    return !plain.isEmpty();
}

QByteArray unpackBlock(const QByteArray& packed, qint64 maxSize)
{
    QByteArray plain;
    // The result can be ignored, because plain is empty after a failure.
    unpackBlockInto(packed, plain, maxSize);
    return plain;
}

std::unique_ptr<GBlockReader> readCompressedBlock(QIODevice* d, qint64 maxSize)
{
    QByteArray packed;
    if (!readPackedBlock(d, packed))
        return nullptr;
    return std::make_unique<GBlockReader>(unpackBlock(packed, maxSize));
}

} // namespace TableCodec
