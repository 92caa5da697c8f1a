#pragma once

#include "HarlLibExport.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

// Rows of a decompressed block. A read that would pass the end fails and leaves its target unchanged.
class HARLLIB_EXPORT GBlockReader
{
public:
    explicit GBlockReader(QByteArray bytes = QByteArray());

    // The small reads are inline: a block holds a hundred thousand rows of a dozen fields each.
    bool readByte(int& v) { return readLittleEndian<quint8>(v); }
    bool readInt16(int& v) { return readLittleEndian<qint16>(v); }
    bool readInt32(int& v) { return readLittleEndian<qint32>(v); }
    bool readFloat(double& v)
    {
        quint32 b;
        if (!take(&b, 4))
            return false;
        v = floatFromLittleEndian(b);
        return true;
    }
    // The float32 whose four little-endian bytes are `raw`, as stored in the file.
    static double floatFromLittleEndian(quint32 raw)
    {
        raw = qFromLittleEndian(raw);
        float f;
        std::memcpy(&f, &raw, 4);
        return f;
    }
    bool readDouble(double& v);
    // Fails on a missing count or missing bytes, and on an odd count.
    bool readString(QString& s);
    // The next n bytes, left in place: `at` stays valid while the reader's bytes live.
    bool readView(int n, const char*& at);

    int size() const { return m_bytes.size(); }
    int position() const { return m_pos; }
    int remaining() const { return m_bytes.size() - m_pos; }

private:
    template <typename Raw> bool readLittleEndian(int& v)
    {
        Raw raw;
        if (!take(&raw, int(sizeof raw)))
            return false;
        v = qFromLittleEndian(raw);
        return true;
    }
    bool take(void* dst, int n)
    {
        if (n < 0 || n > remaining())
            return false;
        std::memcpy(dst, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return true;
    }

    QByteArray m_bytes;
    int m_pos = 0;
};
