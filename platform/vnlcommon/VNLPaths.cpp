/*
 * Finds the program and documents folders and offers helpers for paths, copies, new folders and
 * owner-only files. exePath() takes its folder from the environment override or else from
 * exeFullName(). createOwnerOnlyFile() uses POSIX calls directly because it needs the file mode
 * set at creation and a link that fails on an existing name.
 */
#include "VNLPaths.h"

#include "VNLRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString programFolder()
{
    const QByteArray over = qgetenv(VNL_PROGRAM_DIR_ENV);
    if (!over.isEmpty())
        return QDir(QString::fromLocal8Bit(over)).absolutePath();
    return QFileInfo(exeFullName()).absolutePath();
}

} // namespace

QString exePath()
{
    static const QString path = includeTrailingPathDelimiter(programFolder());
    return path;
}

QString exeFullName()
{
    // The /proc link works before a QCoreApplication exists; the fallback needs one and otherwise
    // gives an empty path.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty())
        return self;
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString getUserDocumentsPath()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return includeTrailingPathDelimiter(docs);
}

QString getCommonDocumentsPath()
{
    const QString configured =
        VNLRegistry::readString(QStringLiteral("Paths"), QStringLiteral("CommonDocuments"), QString());
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool copyFile(const QString& source, const QString& target, bool overwrite)
{
    // QFile::copy() refuses an existing target, so it has to be removed first.
    if (fileExists(target)) {
        if (!overwrite || !QFile::remove(target))
            return false;
    }
    return QFile::copy(source, target);
}

QString includeTrailingPathDelimiter(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

bool forceDirectories(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(path);
    // The folder itself decides the result: one that already existed counts as success, a plain
    // file at the path does not.
    return QFileInfo(path).isDir();
}

QString createGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool createOwnerOnlyFile(const QString& path, const QByteArray& content)
{
    // Written beside the target under a new name, then linked into place: the target never exists half
    // written, and link() refuses to replace a file that appeared meanwhile.
    const QByteArray native = QFile::encodeName(path);
    // The temporary file must be in the target's folder, since a hard link cannot cross file
    // systems.
    const QByteArray temp = native + ".tmp-" + createGuidString().toLatin1();
    // The mode is given at creation, so there is no moment at which others could open the file.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    qint64 done = 0;
    // write() may take fewer bytes than asked: if 6 of 10 are taken, the next round offers the
    // remaining 4. An error leaves done short, which the size check below turns into a failure.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    // The content is flushed to disk before link() makes it visible under the target name.
    bool ok = ::fsync(fd) == 0;
    // close() stands first in the chain so that it runs even after a failed fsync().
    ok = ::close(fd) == 0 && ok && done == content.size();
    ok = ok && ::link(temp.constData(), native.constData()) == 0;
    ::unlink(temp.constData());
    return ok;
}

bool setOwnerOnly(const QString& path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

bool isReadableByOthers(const QString& path)
{
    struct stat info;
    // Either read bit is enough: mode 0640 gives true, 0600 false. A file that stat() cannot
    // examine also gives false.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}
