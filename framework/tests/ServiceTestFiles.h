#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <string>

// Files around the service workers: the stored UI configuration, network logs and uploaded archives.
namespace ServiceTestFiles {

// The data folder's "UiConfig.xml" archive.
QString storedConfig();
// A UI configuration document of that version.
std::string configDocument(const QString& version);
// Stores a document of that version as the data folder's archive.
void storeConfig(const QString& version);
// The entry names of the stored archive.
QStringList storedEntries();
// The entries of a zip archive given as bytes: name to content.
QMap<QString, QByteArray> unzip(const std::string& zip);
// Five network logs of five days, oldest first; returns their file names.
QStringList writeNetworkLogs(const QString& folder);
// Removes a value of the machine's configuration store, so later readers see its default.
void removeSetting(const QString& key);
// Download folders the configuration update left in the temporary folder.
QStringList leftoverDownloadFolders();

} // namespace ServiceTestFiles
