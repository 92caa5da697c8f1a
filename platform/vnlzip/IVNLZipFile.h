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
    // Writes the content of an entry to path as a regular file (a link entry gives a file holding the link
    // text). The file appears only complete and checked: false on a read or checksum error, when the path
    // is a link or cannot be written; then nothing is left at path.
    virtual bool extract(int index, const QString& path) = 0;
    // Records a file to be written under name by save; false when the source cannot be read.
    virtual bool addFile(const QString& name, const QString& sourcePath) = 0;
    // Writes a new archive with the recorded files under a temporary name beside zipFile and renames it
    // over zipFile; on any failure zipFile is unchanged.
    virtual bool save(const QString& zipFile) = 0;
};

using VNLZipFilePtr = QSharedPointer<IVNLZipFile>;
