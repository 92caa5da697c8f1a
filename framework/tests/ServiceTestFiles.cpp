/*
 * Prepares and inspects the files that the service workers read and write. Archives are unpacked
 * into a temporary folder that disappears when the function returns, so results are names or
 * contents, not paths into it. The UI configuration is a singleton that keeps its loaded document,
 * which is why storing a new one also drops the instance.
 */
#include "ServiceTestFiles.h"

#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXUiConfig.h"
#include "KVXZipFile.h"
#include "VNLRegistry.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

QString ServiceTestFiles::storedConfig()
{
    return KVXAppInfo::getInstance()->appInfoData(AppDataPath) + "UiConfig.xml";
}

std::string ServiceTestFiles::configDocument(const QString& version)
{
    // Escaping keeps the attribute well-formed: "7 & 8" is written as "7 &amp; 8" and read back
    // unchanged.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UiConfig version=\"%1\"/>\n")
        .arg(version.toHtmlEscaped())
        .toStdString();
}

void ServiceTestFiles::storeConfig(const QString& version)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("UiConfig.xml");
    FrameworkTestEnv::writeFile(file, QByteArray::fromStdString(configDocument(version)));
    KVXUiConfig::getInstance()->storeFile(file);
    // Without this, the next getInstance() would return the object that existed before the store.
    KVXUiConfig::delInstance();
}

QStringList ServiceTestFiles::storedEntries()
{
    QTemporaryDir dir;
    QMap<QString, QString> files;
    KVXZipFile::extractFiles(storedConfig(), dir.path(), files, QString());
    // The keys of a QMap come sorted, so callers can compare them with a fixed list.
    return files.keys();
}

QMap<QString, QByteArray> ServiceTestFiles::unzip(const std::string& zip)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("upload.zip");
    FrameworkTestEnv::writeFile(archive, QByteArray::fromStdString(zip));
    QMap<QString, QString> files;
    KVXZipFile::extractFiles(archive, dir.filePath("content"), files, QString());
    QMap<QString, QByteArray> entries;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries.insert(it.key(), FrameworkTestEnv::readFile(it.value()));
    return entries;
}

QStringList ServiceTestFiles::writeNetworkLogs(const QString& folder)
{
    QStringList names;
    for (int day = 1; day <= 5; ++day) {
        // The names differ only in the day digit, so sorting by name is sorting by age.
        names << QStringLiteral("KVXNetworkLog_2020030%1101500.log").arg(day);
        FrameworkTestEnv::writeFile(folder + "/" + names.last(), "request of day " + QByteArray::number(day));
    }
    return names;
}

QStringList ServiceTestFiles::leftoverDownloadFolders()
{
    // Matches folder names enclosed in braces, directly below the temporary folder.
    return QDir(QDir::tempPath()).entryList({"{*}"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

void ServiceTestFiles::removeSetting(const QString& key)
{
    QSettings(VNLRegistry::organization(), VNLRegistry::application()).remove(key);
}
