/*
 * Collects the fields of rows as little-endian bytes in one growing array. The typed methods fix
 * the byte order and hand over to append, which alone moves the fill mark m_used; the array's own
 * size is the capacity.
 */
#include "results/GBlockBuffer.h"

#include "results/GTableCodec.h"

#include <QtEndian>
#include <cstring>

namespace {
const int kInitialCapacity = 0x100000;
}

GBlockBuffer::GBlockBuffer() : m_bytes(kInitialCapacity, Qt::Uninitialized) {}

void GBlockBuffer::append(const void* src, int n)
{
    // Grow until the data fits: one doubling is not enough for a large string.
    int cap = m_bytes.size();
    // A block that would fill the array exactly also grows it. From 0x100000, an append of
    // 0x300000 bytes to an empty buffer doubles twice, to 0x400000.
    while (m_used + n >= cap)
        cap *= 2;
    if (cap != m_bytes.size())
        m_bytes.resize(cap);
    std::memcpy(m_bytes.data() + m_used, src, size_t(n));
    m_used += n;
}

void GBlockBuffer::appendByte(quint8 v)
{
    append(&v, 1);
}

void GBlockBuffer::appendInt16(qint16 v)
{
    const qint16 le = qToLittleEndian(v);
    append(&le, 2);
}

void GBlockBuffer::appendInt32(qint32 v)
{
    const qint32 le = qToLittleEndian(v);
    append(&le, 4);
}

void GBlockBuffer::appendFloat(double v)
{
    const float f = float(v);
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    appendInt32(qint32(bits));
}

void GBlockBuffer::appendDouble(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    const quint64 le = qToLittleEndian(bits);
    append(&le, 8);
}

bool GBlockBuffer::appendString(const QString& s)
{
    // Checked before anything is appended, so a refused string leaves no partial field.
    if (!TableCodec::stringFits(s))
        return false;
    const QByteArray bytes = TableCodec::encodeString(s);
    append(bytes.constData(), bytes.size());
    return true;
}
