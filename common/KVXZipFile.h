#pragma once

#include "IVNLZipFile.h"
#include "KVXCommonExport.h"

#include <QMap>
#include <QString>

// Packs files into a zip archive and unpacks a whole archive into a folder.
// Archives may come from servers: an entry whose name is absolute, climbs with ".." or would land outside
// the target folder refuses the whole archive before anything is written, and every entry becomes a
// regular file (never a link).
class KVXCOMMON_EXPORT KVXZipFile
{
public:
    explicit KVXZipFile(const QString& text = QString());
    KVXZipFile(const KVXZipFile&) = delete;
    KVXZipFile& operator=(const KVXZipFile&) = delete;
    virtual ~KVXZipFile();

    // Adds (entry name -> extracted path) to files for every entry that is not a folder. False when the
    // archive is missing, no zip archive, unsafe, or any folder or entry cannot be written.
    static bool extractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                             const QString& text);
    // A new archive holding each file of files (entry name -> path on disk) under its entry name, written
    // under a temporary name and renamed; false when the name is empty or any file cannot be packed.
    static bool compressFiles(const QString& zipFile, const QMap<QString, QString>& files,
                              const QString& text);

    // Whether name may be unpacked below targetDir: relative, no ".." part, and inside the folder.
    static bool isSafeEntryName(const QString& targetDir, const QString& name);

protected:
    bool doExtractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files);
    bool doCompressFiles(const QString& zipFile, const QMap<QString, QString>& files);
    // True when the folder exists or was created.
    bool makeDir(const QString& path);

private:
    bool checkEntries(const QString& targetDir);

    VNLZipFilePtr m_zip;
    QString m_text;
};
