#include "results/HDDrawingStamp.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
const QString kSize = QStringLiteral("size");
const QString kModified = QStringLiteral("modified");
const QString kDigest = QStringLiteral("sha1");
// Times of files are coarser than the clock on some file systems.
constexpr qint64 kSettledMs = 2000;

QString timeText(const QFileInfo& info)
{
    return info.lastModified().toUTC().toString(Qt::ISODateWithMs);
}

// The digest tells versions apart, it keeps no secret: the fastest of Qt's hashes that does.
QString digestOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// Digests by file, kept while the file keeps its size and time: a drawing is stamped when it is read (on
// the reading thread), and a drawing no reader stamped is stamped at every tick.
struct KnownDigest
{
    qint64 size = -1;
    QString modified;
    QString digest;
};

QMutex s_knownMutex;
QHash<QString, KnownDigest> s_known;

QString knownDigest(const QString& path, qint64 size, const QString& modified)
{
    QMutexLocker lock(&s_knownMutex);
    const auto it = s_known.constFind(path);
    return it != s_known.constEnd() && it->size == size && it->modified == modified ? it->digest : QString();
}

void keepDigest(const QString& path, qint64 size, const QString& modified, const QString& digest)
{
    QMutexLocker lock(&s_knownMutex);
    s_known.insert(path, {size, modified, digest});
}

QString digestOf(const QFileInfo& info, qint64 size, const QString& modified)
{
    const QString path = info.absoluteFilePath();
    QString digest = knownDigest(path, size, modified);
    if (!digest.isEmpty())
        return digest;
    const QDateTime readFrom = QDateTime::currentDateTimeUtc();
    digest = digestOfFile(path);
    // Written while it was read: the digest may be of neither version.
    const QFileInfo after(path);
    if (after.size() != size || timeText(after) != modified)
        return QString();
    // A file written a moment ago may be written again at the same size and time: its digest is not kept.
    if (!digest.isEmpty() && after.lastModified().msecsTo(readFrom) > kSettledMs)
        keepDigest(path, size, modified, digest);
    return digest;
}
} // namespace

HDDrawingStamp HDDrawingStamp::ofFile(const QString& path)
{
    HDDrawingStamp stamp;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return stamp;
    stamp.m_size = info.size();
    stamp.m_modified = timeText(info);
    stamp.m_digest = digestOf(info, stamp.m_size, stamp.m_modified);
    return stamp;
}

HDDrawingStamp HDDrawingStamp::fromElement(const QDomElement& element)
{
    HDDrawingStamp stamp;
    bool ok = false;
    const qint64 size = element.attribute(kSize).toLongLong(&ok);
    const QString modified = element.attribute(kModified);
    if (!ok || size < 0 || modified.isEmpty())
        return stamp;
    stamp.m_size = size;
    stamp.m_modified = modified;
    stamp.m_digest = element.attribute(kDigest);
    return stamp;
}

void HDDrawingStamp::writeTo(QDomElement& element) const
{
    if (isNull() || element.isNull())
        return;
    element.setAttribute(kSize, QString::number(m_size));
    element.setAttribute(kModified, m_modified);
    // A digest of the version the element named before would outrank the new size and time.
    if (m_digest.isEmpty())
        element.removeAttribute(kDigest);
    else
        element.setAttribute(kDigest, m_digest);
}

bool HDDrawingStamp::operator==(const HDDrawingStamp& other) const
{
    if (m_size != other.m_size)
        return false;
    if (!m_digest.isEmpty() && !other.m_digest.isEmpty())
        return m_digest == other.m_digest;
    return m_modified == other.m_modified;
}
