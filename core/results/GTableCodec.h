#pragma once

#include "HarlLibExport.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
class GBlockBuffer;
class GBlockReader;

// The number and string encodings of table bodies on a file device, and the compressed blocks.
// Every integer is little-endian, floats are IEEE binary32, doubles binary64, no padding.
namespace TableCodec {

// Longest text a string field holds: its byte count is a signed 16-bit number.
constexpr int kMaxStringUnits = 16383;

HARLLIB_EXPORT bool stringFits(const QString& s);
// The count and the UTF-16LE bytes; the caller has checked stringFits.
HARLLIB_EXPORT QByteArray encodeString(const QString& s);

// Each write reports whether every byte was written.
HARLLIB_EXPORT bool writeByte(QIODevice* d, quint8 v);
HARLLIB_EXPORT bool writeUInt16(QIODevice* d, quint16 v);
HARLLIB_EXPORT bool writeInt32(QIODevice* d, qint32 v);
HARLLIB_EXPORT bool writeFloat(QIODevice* d, double v);
HARLLIB_EXPORT bool writeDouble(QIODevice* d, double v);
// False as well when the text is too long for the field.
HARLLIB_EXPORT bool writeString(QIODevice* d, const QString& s);

// Each read reports whether exactly the expected bytes came; the target is unchanged otherwise.
HARLLIB_EXPORT bool readByte(QIODevice* d, int& v);
HARLLIB_EXPORT bool readInt16(QIODevice* d, int& v);
HARLLIB_EXPORT bool readInt32(QIODevice* d, int& v);
HARLLIB_EXPORT bool readUInt32(QIODevice* d, quint32& v);
HARLLIB_EXPORT bool readFloat(QIODevice* d, double& v);
HARLLIB_EXPORT bool readDouble(QIODevice* d, double& v);
// Fails on a short read and on an odd or negative count.
HARLLIB_EXPORT bool readString(QIODevice* d, QString& s);

// int32 N, then N bytes of qCompress output (level -1) of the buffer's used bytes. 0 or 2 (write failed).
HARLLIB_EXPORT int writeCompressedBlock(QIODevice* d, const GBlockBuffer& buffer);
// Reads N and the N bytes and decompresses them. Null on a short read or a negative N (code 2);
// data that does not decompress, or whose stated size passes `maxSize`, gives an empty reader.
HARLLIB_EXPORT std::unique_ptr<GBlockReader> readCompressedBlock(QIODevice* d, qint64 maxSize = 0x7fffffff);
// The two halves of readCompressedBlock, so that blocks can be read in turn and decompressed in parallel.
// readPackedBlock fails on a short read or a negative N; unpackBlock gives an empty array for data that does
// not decompress or whose stated size passes `maxSize`.
HARLLIB_EXPORT bool readPackedBlock(QIODevice* d, QByteArray& packed);
HARLLIB_EXPORT QByteArray unpackBlock(const QByteArray& packed, qint64 maxSize = 0x7fffffff);
// unpackBlock into `plain`, reusing its memory when it holds it alone; false (and `plain` empty) where
// unpackBlock gives an empty array.
HARLLIB_EXPORT bool unpackBlockInto(const QByteArray& packed, QByteArray& plain, qint64 maxSize = 0x7fffffff);

} // namespace TableCodec
