/*
 * Packs files into zip archives and unpacks them within limits on entry count, total size and
 * compression ratio. The static functions make one object per call and turn a KVXException into
 * false. Extraction checks all names and stated sizes before it writes, then counts the bytes as
 * they reach the disk, and takes back what it recorded if an entry fails. m_error carries the
 * reason out to the caller, and m_madeFolders records which folders the cleanup may remove.
 */
#include "KVXZipFile.h"

#include "KVXException.h"
#include "KVXFileUtils.h"
#include "KVXLog.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"
#include "VNLZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

qint64 positiveSetting(const QSettings& settings, const char* key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = settings.value(QLatin1String(key)).toLongLong(&ok);
    // A missing, unreadable, zero or negative setting falls back to the default.
    return ok && value > 0 ? value : fallback;
}

// How many bytes an entry packed into packed bytes may unpack to; never past cap (no overflow either).
qint64 allowedByRatio(qint64 packed, int ratio, qint64 cap)
{
    packed = std::max<qint64>(0, packed);
    // Dividing the cap instead of multiplying first avoids overflow. With ratio 100 and a cap of
    // 1,000,000,000, packed sizes above 10,000,000 get the cap, and 2,000,000 gets 200,000,000.
    const qint64 allowed = packed > cap / std::max(1, ratio) ? cap : packed * ratio;
    // Small entries may unpack to kRatioFreeBytes whatever their ratio, but the cap still wins
    // over that allowance.
    return std::min(cap, std::max(KVXZipFile::kRatioFreeBytes, allowed));
}

} // namespace

KVXZipFile::Limits KVXZipFile::Limits::fromSettings()
{
    const QSettings settings(VNLRegistry::organization(), VNLRegistry::application());
    Limits limits;
    // At most a petabyte, so the byte count cannot overflow.
    limits.maxTotalBytes = kMegabyte * std::min<qint64>(positiveSetting(settings, "Zip/MaxUnpackedMegabytes",
                                                                        limits.maxTotalBytes / kMegabyte),
                                                        qint64(1) << 30);
    // Clamped before the cast: a stored 5000000000 becomes 2147483647 instead of wrapping to
    // another number.
    limits.maxEntries = int(std::min<qint64>(positiveSetting(settings, "Zip/MaxEntries", limits.maxEntries),
                                             std::numeric_limits<int>::max()));
    limits.maxRatio =
        int(std::min<qint64>(positiveSetting(settings, "Zip/MaxCompressionRatio", limits.maxRatio),
                             std::numeric_limits<int>::max()));
    return limits;
}

KVXZipFile::KVXZipFile(const QString& text) : m_zip(createZipFile(text)), m_text(text) {}

KVXZipFile::~KVXZipFile() = default;

bool KVXZipFile::extractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                              const QString& text, QString* error)
{
    // The limits are read from the settings on each call, so a changed setting applies to the next
    // archive.
    return extractFiles(zipFile, targetDir, files, text, Limits::fromSettings(), error);
}

bool KVXZipFile::extractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                              const QString& text, const Limits& limits, QString* error)
{
    try {
        KVXZipFile zip(text);
        const bool ok = zip.doExtractFiles(zipFile, targetDir, files, limits);
        // The zip object ends with this block, so its message is copied out here. Success clears
        // an old message in the caller's string.
        if (error)
            *error = ok ? QString() : zip.m_error;
        return ok;
    } catch (const KVXException& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool KVXZipFile::compressFiles(const QString& zipFile, const QMap<QString, QString>& files,
                               const QString& text)
{
    try {
        KVXZipFile zip(text);
        return zip.doCompressFiles(zipFile, files);
    } catch (const KVXException& e) {
        e.what();
        return false;
    }
}

bool KVXZipFile::isSafeEntryName(const QString& targetDir, const QString& name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        drive.match(name).hasMatch())
        return false;
    // Archives made on Windows may separate folders with backslashes.
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    if (parts.contains(QStringLiteral("..")))
        return false;
    // Both paths are made absolute and cleaned, so they can be compared as text.
    const QString root = QDir::cleanPath(QDir(targetDir).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    // The slash after the root matters: with root /tmp/out, the path /tmp/outside/x would
    // otherwise match as well.
    return path.startsWith(root + QLatin1Char('/'));
}

bool KVXZipFile::checkEntries(const QString& targetDir)
{
    // Runs over all names before extraction starts, so one bad entry refuses the whole archive
    // with nothing written.
    for (int i = 0; i < m_zip->count(); ++i) {
        if (!isSafeEntryName(targetDir, m_zip->entryName(i))) {
            refuse(QStringLiteral("The zip entry \"%1\" would be written outside %2: archive refused.")
                       .arg(m_zip->entryName(i), targetDir));
            return false;
        }
    }
    return true;
}

void KVXZipFile::refuse(const QString& reason)
{
    // Refusals go to the log as well as to the caller; ordinary failures, such as a missing file,
    // set m_error alone.
    m_error = reason;
    KVXLog::logError(reason);
}

// The sizes the archive states: an archive that says it is too big is refused before anything is written.
bool KVXZipFile::checkStatedSizes(const QString& zipFile, const Limits& limits)
{
    if (m_zip->count() > limits.maxEntries) {
        refuse(
            QStringLiteral("The zip archive %1 has %2 entries, more than the limit of %3: archive refused.")
                .arg(zipFile)
                .arg(m_zip->count())
                .arg(limits.maxEntries));
        return false;
    }
    qint64 total = 0;
    for (int i = 0; i < m_zip->count(); ++i) {
        // A negative stated size counts as 0, so it cannot lower the total.
        const qint64 size = std::max<qint64>(0, m_zip->entrySize(i));
        total += size;
        if (total > limits.maxTotalBytes) {
            refuse(
                QStringLiteral("The zip archive %1 unpacks to more than the limit of %2 MB: archive refused.")
                    .arg(zipFile)
                    .arg(limits.maxTotalBytes / kMegabyte));
            return false;
        }
        // With the stated size as cap, this is true just when the ratio allowance is smaller than
        // that size. At ratio 100, an entry of 1 MB that states 500 MB may have 100 MB and is
        // refused, provided kRatioFreeBytes is not larger still.
        if (size > allowedByRatio(m_zip->entryPackedSize(i), limits.maxRatio, size)) {
            refuse(QStringLiteral("The zip entry \"%1\" of %2 is packed more than %3 times: archive refused.")
                       .arg(m_zip->entryName(i), zipFile)
                       .arg(limits.maxRatio));
            return false;
        }
    }
    return true;
}

bool KVXZipFile::doExtractFiles(const QString& zipFile, const QString& targetDir,
                                QMap<QString, QString>& files, const Limits& limits)
{
    if (!fileExists(zipFile) || !isZipFile(zipFile)) {
        m_error = QStringLiteral("%1 is missing or no zip archive.").arg(zipFile);
        return false;
    }
    m_zip->reset();
    if (!m_zip->open(zipFile)) {
        m_error = QStringLiteral("%1 cannot be read as a zip archive.").arg(zipFile);
        return false;
    }
    // Names and stated sizes come first because both can be judged without touching the target
    // folder.
    if (!checkEntries(targetDir) || !checkStatedSizes(zipFile, limits))
        return false;
    // Starts an empty list, so that a cleanup removes only folders made in this run.
    m_madeFolders.clear();
    QMap<QString, QString> extracted;
    if (!extractAll(zipFile, targetDir, extracted, limits)) {
        removeWritten(extracted);
        return false;
    }
    // Results are collected apart and handed over only now, so a failed extraction leaves the
    // caller's map unchanged. Entries already in it stay unless they have the same name.
    for (auto it = extracted.cbegin(); it != extracted.cend(); ++it)
        files.insert(it.key(), it.value());
    return true;
}

// The bytes really written are counted too: the stated sizes of a hostile archive may be false.
bool KVXZipFile::extractAll(const QString& zipFile, const QString& targetDir,
                            QMap<QString, QString>& extracted, const Limits& limits)
{
    if (!makeFolders(targetDir)) {
        m_error = QStringLiteral("The folder %1 cannot be made.").arg(targetDir);
        return false;
    }
    qint64 written = 0;
    for (int i = 0; i < m_zip->count(); ++i) {
        const QString name = m_zip->entryName(i);
        const QString path = slash(targetDir) + name;
        // For a folder entry such as "docs/", absolutePath() is the docs folder itself, so this
        // call already makes it and the check below skips to the next entry.
        if (!makeFolders(QFileInfo(path).absolutePath())) {
            m_error = QStringLiteral("The folder of %1 cannot be made.").arg(path);
            return false;
        }
        if (QFileInfo(path).isDir())
            continue;
        // The budget shrinks with each file: with a limit of 100 MB and 70 MB written, the next
        // entry may have at most 30 MB, or less if its ratio allows less.
        const qint64 left = limits.maxTotalBytes - written;
        const qint64 allowed =
            std::min(left, allowedByRatio(m_zip->entryPackedSize(i), limits.maxRatio, left));
        bool tooLarge = false;
        if (!m_zip->extract(i, path, allowed, &tooLarge)) {
            // tooLarge separates a breach of the limits, which is also logged, from an entry that
            // cannot be read or written.
            if (tooLarge)
                refuse(
                    QStringLiteral("The zip entry \"%1\" of %2 unpacks to more than its stated size allows "
                                   "(limits: %3 MB in all, packed at most %4 times): archive refused.")
                        .arg(name, zipFile)
                        .arg(limits.maxTotalBytes / kMegabyte)
                        .arg(limits.maxRatio));
            else
                m_error = QStringLiteral("The zip entry \"%1\" of %2 cannot be unpacked.").arg(name, zipFile);
            return false;
        }
        extracted.insert(name, path);
        // Takes the size found on disk, not the stated one, so the remaining budget rests on what
        // was really unpacked.
        written += QFileInfo(path).size();
    }
    return true;
}

bool KVXZipFile::makeFolders(const QString& path)
{
    QStringList missing;
    // Climbs until a folder exists and puts each missing one in front, so parents come first: if
    // only /tmp exists, /tmp/a/b gives /tmp/a, then /tmp/a/b.
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath()) {
        missing.prepend(folder);
        // The parent of a root is the root itself, so a root that does not exist would keep this
        // loop running.
        if (QDir(folder).isRoot())
            break;
    }
    for (const QString& folder : qAsConst(missing)) {
        // Made one at a time instead of with mkpath(), so that m_madeFolders lists exactly the
        // folders created here, including those made before a later one fails.
        if (!QDir().mkdir(folder))
            return false;
        m_madeFolders.append(folder);
    }
    // Also catches a path that exists but is a file.
    return QFileInfo(path).isDir();
}

void KVXZipFile::removeWritten(const QMap<QString, QString>& extracted)
{
    // Files go first, because rmdir() removes only empty folders. Parents were recorded before
    // their children, hence the reverse walk below.
    for (const QString& path : extracted)
        QFile::remove(path);
    // Deepest first; a folder that holds something else stays.
    for (auto it = m_madeFolders.crbegin(); it != m_madeFolders.crend(); ++it)
        QDir().rmdir(*it);
    m_madeFolders.clear();
}

bool KVXZipFile::doCompressFiles(const QString& zipFile, const QMap<QString, QString>& files)
{
    if (zipFile.isEmpty())
        return false;
    m_zip->reset();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // One file that cannot be added ends the call before save(). An empty map does reach
        // save().
        if (!m_zip->addFile(it.key(), it.value()))
            return false;
    }
    return m_zip->save(zipFile);
}

bool KVXZipFile::makeDir(const QString& path)
{
    // Unlike makeFolders(), this makes missing parents in one call and records nothing, so
    // removeWritten() will not remove them.
    return QDir(path).exists() || QDir().mkpath(path);
}
