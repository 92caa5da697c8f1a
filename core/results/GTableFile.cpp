/*
 * Stores registered tables as frames behind a header and fills single ones again by id. A frame is
 * the id, the body length, the body and the length plus one, so that its end can be checked
 * against its start. Writing goes to a separate QSaveFile, in the order the tables were added.
 * Reading needs open first; the first readTable then scans the frames into two parallel lists of
 * ids and offsets, and later calls seek straight to the frame they want.
 */
#include "results/GTableFile.h"

#include "results/GFileTable.h"
#include "results/GTableCodec.h"

#include <QSaveFile>
#include <QtEndian>
#include <cstring>

GTableFile::GTableFile(const QString& path) : m_path(path), m_file(path) {}

// Defined here because unique_ptr can delete a GFileTable only where that type is complete.
GTableFile::~GTableFile() = default;

void GTableFile::addTable(GFileTable* table)
{
    m_tables.emplace_back(table);
}

void GTableFile::setMagic(const QByteArray& magic)
{
    // Clearing first pads a shorter magic with zeros; bytes past the tenth are dropped.
    std::memset(m_header.magic, 0, sizeof m_header.magic);
    std::memcpy(m_header.magic, magic.constData(), size_t(qMin(magic.size(), int(sizeof m_header.magic))));
}

QByteArray GTableFile::magic() const
{
    return QByteArray(m_header.magic, sizeof m_header.magic);
}

int GTableFile::writeTable(QIODevice* d, GFileTable* table)
{
    // The -1 holds the place of the length, which is known only after the body is written. A body
    // of 100 bytes that starts at 24 ends at 124: 101 goes there, the writer seeks back to 20 to
    // put 100 over the -1, then on to 128 for the next frame.
    if (!TableCodec::writeInt32(d, table->getId()) || !TableCodec::writeInt32(d, -1))
        return TableShortRead;
    const qint64 start = d->pos();
    const int rc = table->write(d);
    if (rc != TableOk)
        return rc;
    const qint64 end = d->pos();
    const qint64 length = end - start;
    // The upper bound keeps length + 1 within 32 bits; an empty body is refused here just as
    // buildIndex refuses it.
    if (length <= 0 || length >= 0x7fffffff)
        return TableValueTooLarge;
    if (!TableCodec::writeInt32(d, qint32(length + 1)) || !d->seek(start - 4) ||
        !TableCodec::writeInt32(d, qint32(length)) || !d->seek(end + 4))
        return TableShortRead;
    return TableOk;
}

int GTableFile::write()
{
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return TableCannotOpen;
    char head[16];
    std::memcpy(head, m_header.magic, 10);
    head[10] = char(m_header.major);
    head[11] = char(m_header.minor);
    // Taken from the header, not from m_tables: the caller must set it, since buildIndex reads
    // exactly that many frames.
    qToLittleEndian<qint32>(m_header.count, head + 12);
    if (out.write(head, 16) != 16) {
        out.cancelWriting();
        return TableShortRead;
    }
    for (const auto& table : m_tables) {
        const int rc = writeTable(&out, table.get());
        if (rc != TableOk) {
            out.cancelWriting();
            return rc;
        }
    }
    return out.commit() ? TableOk : TableCannotOpen;
}

int GTableFile::open()
{
    m_file.close();
    m_indexed = false;
    m_indexIds.clear();
    m_indexOffsets.clear();
    if (!m_file.open(QIODevice::ReadOnly))
        return TableCannotOpen;
    char head[16];
    if (m_file.read(head, 16) != 16)
        return TableShortRead;
    std::memcpy(m_header.magic, head, 10);
    m_header.major = quint8(head[10]);
    m_header.minor = quint8(head[11]);
    m_header.count = qFromLittleEndian<qint32>(head + 12);
    return TableOk;
}

int GTableFile::buildIndex()
{
    if (!m_file.isOpen() || !m_file.seek(16))
        return TableShortRead;
    for (qint32 i = 0; i < m_header.count; ++i) {
        const qint64 pos = m_file.pos();
        int id = 0;
        int length = 0;
        if (!TableCodec::readInt32(&m_file, id) || !TableCodec::readInt32(&m_file, length))
            return TableShortRead;
        if (length <= 0)
            return TableBadLength;
        // The extra four bytes are the closing check value, which must also lie inside the file.
        if (qint64(length) + 4 > m_file.size() - m_file.pos() || !m_file.seek(m_file.pos() + length))
            return TableShortRead;
        int check = 0;
        if (!TableCodec::readInt32(&m_file, check))
            return TableShortRead;
        if (qint64(check) != qint64(length) + 1)
            return TableBadLength;
        m_indexIds.append(id);
        m_indexOffsets.append(pos);
    }
    m_indexed = true;
    return TableOk;
}

int GTableFile::readTable(int id)
{
    if (!m_indexed) {
        const int rc = buildIndex();
        if (rc != TableOk)
            return rc;
    }
    // With duplicate ids the first frame and the first registered table are used.
    const int at = m_indexIds.indexOf(id);
    if (at < 0)
        return TableBadId;
    GFileTable* table = nullptr;
    for (const auto& t : m_tables) {
        if (t->getId() == id) {
            table = t.get();
            break;
        }
    }
    if (!table)
        return TableBadId;
    int fileId = 0;
    int length = 0;
    if (!m_file.seek(m_indexOffsets[at]) || !TableCodec::readInt32(&m_file, fileId))
        return TableShortRead;
    if (fileId != id)
        return TableBadId;
    if (!TableCodec::readInt32(&m_file, length))
        return TableShortRead;
    const qint64 bodyStart = m_file.pos();
    const int rc = table->read(&m_file, length);
    if (rc != TableOk)
        return rc;
    // A body that did not end where its length says is damaged.
    if (m_file.pos() != bodyStart + length)
        return TableShortRead;
    int check = 0;
    if (!TableCodec::readInt32(&m_file, check))
        return TableShortRead;
    return TableOk;
}
