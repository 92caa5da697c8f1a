#pragma once

#include "IVNLZipFile.h"
#include "KVXCommonExport.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Packs files into a zip archive and unpacks a whole archive into a folder.
// Archives may come from servers: an entry whose name is absolute, climbs with ".." or would land outside
// the target folder refuses the whole archive before anything is written, and every entry becomes a
// regular file (never a link). Unpacking is bounded (Limits): an archive past a limit is refused, before
// writing when its stated sizes show it and while writing when it lied about them; what was written for it
// is removed again, and the reason goes to the family log.
class KVXCOMMON_EXPORT KVXZipFile
{
public:
    struct Limits
    {
        qint64 maxTotalBytes = 1024LL * 1024 * 1024;
        int maxEntries = 10000;
        // Unpacked bytes per packed byte of one entry; entries below kRatioFreeBytes are not held to it.
        int maxRatio = 200;

        // Settings Zip/MaxUnpackedMegabytes (1024), Zip/MaxEntries (10000), Zip/MaxCompressionRatio (200);
        // a value that is no positive number gives the default.
        static Limits fromSettings();
    };
    static constexpr qint64 kRatioFreeBytes = 1024 * 1024;

    explicit KVXZipFile(const QString& text = QString());
    KVXZipFile(const KVXZipFile&) = delete;
    KVXZipFile& operator=(const KVXZipFile&) = delete;
    virtual ~KVXZipFile();

    // Adds (entry name -> extracted path) to files for every entry that is not a folder. False when the
    // archive is missing, no zip archive, unsafe, past a limit of Limits::fromSettings(), or any folder or
    // entry cannot be written; then files is unchanged, nothing written for the archive is left and, when
    // given, *error says why.
    static bool extractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                             const QString& text, QString* error = nullptr);
    static bool extractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                             const QString& text, const Limits& limits, QString* error = nullptr);
    // A new archive holding each file of files (entry name -> path on disk) under its entry name, written
    // under a temporary name and renamed; false when the name is empty or any file cannot be packed.
    static bool compressFiles(const QString& zipFile, const QMap<QString, QString>& files,
                              const QString& text);

    // Whether name may be unpacked below targetDir: relative, no ".." part, and inside the folder.
    static bool isSafeEntryName(const QString& targetDir, const QString& name);

protected:
    bool doExtractFiles(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& files,
                        const Limits& limits);
    bool doCompressFiles(const QString& zipFile, const QMap<QString, QString>& files);
    // True when the folder exists or was created.
    bool makeDir(const QString& path);

private:
    bool checkEntries(const QString& targetDir);
    bool checkStatedSizes(const QString& zipFile, const Limits& limits);
    bool extractAll(const QString& zipFile, const QString& targetDir, QMap<QString, QString>& extracted,
                    const Limits& limits);
    // Creates the folder and records every folder it had to make, parents first.
    bool makeFolders(const QString& path);
    // Removes the files and folders written for the archive so far.
    void removeWritten(const QMap<QString, QString>& extracted);
    void refuse(const QString& reason);

    VNLZipFilePtr m_zip;
    QString m_text;
    QStringList m_madeFolders;
    QString m_error;
};
