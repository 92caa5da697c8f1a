#include "results/GBlockReader.h"

#include <QtEndian>
#include <cstring>

GBlockReader::GBlockReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool GBlockReader::take(void* dst, int n)
{
    if (n < 0 || n > remaining())
        return false;
    std::memcpy(dst, m_bytes.constData() + m_pos, size_t(n));
    m_pos += n;
    return true;
}

bool GBlockReader::readByte(int& v)
{
    quint8 b;
    if (!take(&b, 1))
        return false;
    v = b;
    return true;
}

bool GBlockReader::readInt16(int& v)
{
    qint16 b;
    if (!take(&b, 2))
        return false;
    v = qFromLittleEndian(b);
    return true;
}

bool GBlockReader::readInt32(int& v)
{
    qint32 b;
    if (!take(&b, 4))
        return false;
    v = qFromLittleEndian(b);
    return true;
}

bool GBlockReader::readFloat(double& v)
{
    quint32 b;
    if (!take(&b, 4))
        return false;
    b = qFromLittleEndian(b);
    float f;
    std::memcpy(&f, &b, 4);
    v = f;
    return true;
}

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
    if (count < 0 || (count & 1) || count > remaining() - 2)
        return false;
    m_pos += 2;
    s = QString(count / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(m_bytes.constData() + m_pos, count / 2, s.data());
    m_pos += count;
    return true;
}
