#include "KVXZipFile.h"

#include "KVXException.h"
#include "KVXFileUtils.h"
#include "KVXLog.h"
#include "VNLPaths.h"
#include "VNLZip.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

KVXZipFile::KVXZipFile(const QString& text) : m_zip(createZipFile(text)), m_text(text) {}

KVXZipFile::~KVXZipFile() = default;

bool KVXZipFile::extractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                              const QString& text)
{
    try {
        KVXZipFile zip(text);
        return zip.doExtractFiles(zipFile, targetDir, files);
    } catch (const KVXException& e) {
        e.what();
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
    if (parts.contains(QStringLiteral("..")))
        return false;
    const QString root = QDir::cleanPath(QDir(targetDir).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    return path.startsWith(root + QLatin1Char('/'));
}

bool KVXZipFile::checkEntries(const QString& targetDir)
{
    for (int i = 0; i < m_zip->count(); ++i) {
        if (!isSafeEntryName(targetDir, m_zip->entryName(i))) {
            KVXLog::logError(
                QStringLiteral("The zip entry \"%1\" would be written outside %2: archive refused.")
                    .arg(m_zip->entryName(i), targetDir));
            return false;
        }
    }
    return true;
}

bool KVXZipFile::doExtractFiles(const QString& zipFile, const QString& targetDir,
                                QMap<QString, QString>& files)
{
    if (!fileExists(zipFile) || !isZipFile(zipFile))
        return false;
    m_zip->reset();
    if (!m_zip->open(zipFile) || !checkEntries(targetDir) || !makeDir(targetDir))
        return false;
    for (int i = 0; i < m_zip->count(); ++i) {
        const QString name = m_zip->entryName(i);
        const QString path = slash(targetDir) + name;
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            return false;
        if (QFileInfo(path).isDir())
            continue;
        if (!m_zip->extract(i, path))
            return false;
        files.insert(name, path);
    }
    return true;
}

bool KVXZipFile::doCompressFiles(const QString& zipFile, const QMap<QString, QString>& files)
{
    if (zipFile.isEmpty())
        return false;
    m_zip->reset();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!m_zip->addFile(it.key(), it.value()))
            return false;
    }
    return m_zip->save(zipFile);
}

bool KVXZipFile::makeDir(const QString& path)
{
    return QDir(path).exists() || QDir().mkpath(path);
}
