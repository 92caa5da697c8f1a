#pragma once

#include "VNLZipExport.h"

#include <QSharedPointer>
#include <QString>

// One zip archive: either read (open, then entries by index) or written (add files, then save).
class VNLZIP_EXPORT IVNLZipFile
{
public:
    virtual ~IVNLZipFile();

    // Closes an open archive and forgets the files added so far.
    virtual void reset() = 0;
    // Opens an archive for reading; false when it is missing, unreadable or not a zip archive.
    virtual bool open(const QString& zipFile) = 0;
    // Entries of the open archive, in stored order; 0 when none is open.
    virtual int count() const = 0;
    // Name of an entry as stored ("/" separates folders; a folder entry ends with "/"); "" out of range.
    virtual QString entryName(int index) const = 0;
    virtual bool isFolder(int index) const = 0;
    // Sizes of an entry as the archive states them (unpacked, packed); -1 out of range. An archive from
    // outside may lie about them: extract counts the bytes it really writes.
    virtual qint64 entrySize(int index) const = 0;
    virtual qint64 entryPackedSize(int index) const = 0;
    // Writes the content of an entry to path as a regular file (a link entry gives a file holding the link
    // text). The file appears only complete and checked: false on a read or checksum error, when the path
    // is a link or cannot be written, or when the content grows past maxBytes (when not negative; then
    // *tooLarge is set); nothing is left at path then.
    virtual bool extract(int index, const QString& path, qint64 maxBytes = -1, bool* tooLarge = nullptr) = 0;
    // Records a file to be written under name by save; false when the source cannot be read.
    virtual bool addFile(const QString& name, const QString& sourcePath) = 0;
    // Writes a new archive with the recorded files under a temporary name beside zipFile and renames it
    // over zipFile; on any failure zipFile is unchanged.
    virtual bool save(const QString& zipFile) = 0;
};

using VNLZipFilePtr = QSharedPointer<IVNLZipFile>;
