/*
 * Reads little-endian fields from a byte array through one moving position, which advances only
 * when a read succeeds.
 */
#include "results/GBlockReader.h"

#include <QtEndian>
#include <cstring>

GBlockReader::GBlockReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool GBlockReader::readDouble(double& v)
{
    quint64 b;
    if (!take(&b, 8))
        return false;
    b = qFromLittleEndian(b);
    std::memcpy(&v, &b, 8);
    return true;
}

bool GBlockReader::readString(QString& s)
{
    if (remaining() < 2)
        return false;
    qint16 count;
    std::memcpy(&count, m_bytes.constData() + m_pos, 2);
    count = qFromLittleEndian(count);
    // The count is in bytes, two per UTF-16 code unit: 6 means three units. Checking it before
    // m_pos moves keeps a failed read at the string's start.
    if (count < 0 || (count & 1) || count > remaining() - 2)
        return false;
    m_pos += 2;
    s = QString(count / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(m_bytes.constData() + m_pos, count / 2, s.data());
    m_pos += count;
    return true;
}

bool GBlockReader::readView(int n, const char*& at)
{
    if (n < 0 || n > remaining())
        return false;
    at = m_bytes.constData() + m_pos;
    m_pos += n;
    return true;
}
