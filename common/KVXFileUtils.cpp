/*
 * Wraps path, folder and file operations so that failure shows in the returned value, with the
 * folder helpers building on slash and checkDirectory.
 */
#include "KVXFileUtils.h"

#include "KVXSystem.h"
#include "VNLPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString slash(const QString& path)
{
    return includeTrailingPathDelimiter(path);
}

QString checkDirectory(const QString& path)
{
    return forceDirectories(path) ? path : QString();
}

QString createTempDirectory(const QString& parent)
{
    const QString folder = parent.isEmpty() ? slash(QDir::tempPath()) : slash(parent);
    return checkDirectory(folder + createGuidString());
}

QString getFileMD5(const QString& fileName)
{
    return KVXSystem::fileMD5(fileName);
}

QString GetFileVertion(QString fileName)
{
    const QString file = QFileInfo(fileName).canonicalFilePath();
    // A missing file has an empty canonical path and is turned away first, since two empty paths
    // would compare equal. Canonical paths resolve symbolic links, so a link to the running
    // executable also gets the version.
    if (file.isEmpty() || file != QFileInfo(exeFullName()).canonicalFilePath())
        return QString();
    return QStringLiteral(KVXCOMMON_BUILD_VERSION);
}

bool createFile(const QString& fileName)
{
    if (fileName.isEmpty() || fileExists(fileName))
        return false;
    QFile file(fileName);
    // NewOnly: a file that appears meanwhile is not ours and is left alone.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}
