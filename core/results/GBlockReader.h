#pragma once

#include "HarlLibExport.h"

#include <QByteArray>
#include <QString>

// Rows of a decompressed block. A read that would pass the end fails and leaves its target unchanged.
class HARLLIB_EXPORT GBlockReader
{
public:
    explicit GBlockReader(QByteArray bytes = QByteArray());

    bool readByte(int& v);
    bool readInt16(int& v);
    bool readInt32(int& v);
    bool readFloat(double& v);
    bool readDouble(double& v);
    // Fails on a missing count or missing bytes, and on an odd count.
    bool readString(QString& s);

    int size() const { return m_bytes.size(); }
    int position() const { return m_pos; }
    int remaining() const { return m_bytes.size() - m_pos; }

private:
    bool take(void* dst, int n);

    QByteArray m_bytes;
    int m_pos = 0;
};
