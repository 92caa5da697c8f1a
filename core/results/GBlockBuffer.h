#pragma once

#include "HarlLibExport.h"

#include <QByteArray>
#include <QString>

// Rows of a compressed block while they are being written.
class HARLLIB_EXPORT GBlockBuffer
{
public:
    GBlockBuffer();

    void appendByte(quint8 v);
    void appendInt16(qint16 v);
    void appendInt32(qint32 v);
    void appendFloat(double v);
    void appendDouble(double v);
    // False when the text does not fit the 16-bit byte count (more than 16383 code units).
    bool appendString(const QString& s);

    const char* data() const { return m_bytes.constData(); }
    int size() const { return m_used; }
    int capacity() const { return m_bytes.size(); }
    void clear() { m_used = 0; }

private:
    void append(const void* src, int n);

    QByteArray m_bytes;
    int m_used = 0;
};
