#include "VNLZipFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>
#include <QUuid>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <cstdio>

namespace {

constexpr qint64 kChunk = 64 * 1024;

// Copies everything from one device to the other; false on any short read or write, or (setting
// *tooLarge) as soon as more than maxBytes came, when maxBytes is not negative.
bool copyAll(QIODevice& from, QIODevice& to, qint64 maxBytes = -1, bool* tooLarge = nullptr)
{
    QByteArray buffer;
    qint64 copied = 0;
    while (true) {
        buffer = from.read(kChunk);
        if (buffer.isEmpty())
            return from.atEnd();
        copied += buffer.size();
        if (maxBytes >= 0 && copied > maxBytes) {
            if (tooLarge)
                *tooLarge = true;
            return false;
        }
        if (to.write(buffer) != buffer.size())
            return false;
    }
}

} // namespace

// QuaZip refuses an archive without entries, which is only its end record (and an optional comment).
bool VNLZipFile::isEmptyArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || file.size() > 22 + 0xFFFF)
        return false;
    const QByteArray head = file.read(22);
    const auto u16 = [&head](int at) { return quint8(head[at]) | quint8(head[at + 1]) << 8; };
    return head.startsWith(QByteArray("PK\x05\x06", 4)) && u16(8) == 0 && u16(10) == 0 &&
           u16(20) == file.size() - 22;
}

VNLZipFile::VNLZipFile(const QString& codecName) : m_codecName(codecName.toLatin1()) {}

VNLZipFile::~VNLZipFile()
{
    reset();
}

void VNLZipFile::reset()
{
    if (m_reader)
        m_reader->close();
    m_reader.reset();
    m_entries.clear();
    m_added.clear();
}

bool VNLZipFile::open(const QString& zipFile)
{
    reset();
    auto reader = std::make_unique<QuaZip>(zipFile);
    QTextCodec* codec = m_codecName.isEmpty() ? nullptr : QTextCodec::codecForName(m_codecName);
    reader->setFileNameCodec(codec ? codec : QTextCodec::codecForName("UTF-8"));
    if (!reader->open(QuaZip::mdUnzip))
        return isEmptyArchive(zipFile);
    for (bool more = reader->goToFirstFile(); more; more = reader->goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!reader->getCurrentFileInfo(&info))
            break;
        m_entries.append(
            {reader->getCurrentFileName(), qint64(info.uncompressedSize), qint64(info.compressedSize)});
    }
    // An archive without entries ends its walk at once with "end of list".
    if (reader->getZipError() != UNZ_OK &&
        !(m_entries.isEmpty() && reader->getZipError() == UNZ_END_OF_LIST_OF_FILE)) {
        m_entries.clear();
        return false;
    }
    m_reader = std::move(reader);
    return true;
}

int VNLZipFile::count() const
{
    return m_entries.size();
}

QString VNLZipFile::entryName(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).name : QString();
}

qint64 VNLZipFile::entrySize(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).size : -1;
}

qint64 VNLZipFile::entryPackedSize(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).packedSize : -1;
}

bool VNLZipFile::isFolder(int index) const
{
    return entryName(index).endsWith(QLatin1Char('/'));
}

// Entries are reached by position: names need not be unique.
bool VNLZipFile::goToEntry(int index)
{
    if (!m_reader || index < 0 || index >= m_entries.size())
        return false;
    bool ok = m_reader->goToFirstFile();
    for (int i = 0; ok && i < index; ++i)
        ok = m_reader->goToNextFile();
    return ok;
}

bool VNLZipFile::extract(int index, const QString& path, qint64 maxBytes, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (!goToEntry(index) || QFileInfo(path).isSymLink())
        return false;
    QuaZipFile entry(m_reader.get());
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(path);
    // The target is replaced, never written through: a link at path was refused above.
    out.setDirectWriteFallback(false);
    bool ok = out.open(QIODevice::WriteOnly) && copyAll(entry, out, maxBytes, tooLarge);
    entry.close();
    // The checksum is compared when the whole entry has been read and the entry is closed.
    ok = ok && entry.getZipError() == UNZ_OK;
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool VNLZipFile::addFile(const QString& name, const QString& sourcePath)
{
    QFileInfo source(sourcePath);
    if (name.isEmpty() || !source.isFile() || !source.isReadable())
        return false;
    m_added.append(qMakePair(name, sourcePath));
    return true;
}

bool VNLZipFile::writeArchive(const QString& path)
{
    QuaZip zip(path);
    zip.setFileNameCodec(QTextCodec::codecForName("UTF-8"));
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool ok = true;
    for (const auto& added : qAsConst(m_added)) {
        QFile source(added.second);
        QuaZipFile entry(&zip);
        ok = source.open(QIODevice::ReadOnly) &&
             entry.open(QIODevice::WriteOnly, QuaZipNewInfo(added.first, added.second)) &&
             copyAll(source, entry);
        entry.close();
        ok = ok && entry.getZipError() == ZIP_OK;
        if (!ok)
            break;
    }
    zip.close();
    return ok && zip.getZipError() == ZIP_OK;
}

bool VNLZipFile::save(const QString& zipFile)
{
    if (zipFile.isEmpty())
        return false;
    const QFileInfo target(zipFile);
    const QString temporary = target.absolutePath() +
                              QStringLiteral("/.%1.%2.part")
                                  .arg(target.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!writeArchive(temporary)) {
        QFile::remove(temporary);
        return false;
    }
    // rename() replaces the target in one step: readers see the old archive or the new one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
