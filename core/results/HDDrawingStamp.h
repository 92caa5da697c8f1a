#pragma once

#include "HarlLibExport.h"

#include <QDomElement>
#include <QString>

// What tells one version of a drawing file from another: the digest of its bytes, with its size and its
// time of last modification. Check marks keep the stamp of the drawing they were made on; entity ids only
// mean the same entities in that version.
class HARLLIB_EXPORT HDDrawingStamp
{
public:
    HDDrawingStamp() = default;

    // The stamp of the file as it is now; null when it does not exist or is not a file. Reads the whole
    // file, unless this process read it before at the same size and time. A file that cannot be read gets
    // no digest.
    static HDDrawingStamp ofFile(const QString& path);
    // The stamp kept in an element's "size", "modified" and "sha1" attributes; null when the size or the
    // time is missing or unreadable (marks made before drawings were stamped). Stamps written before
    // versions were told by their bytes have no digest.
    static HDDrawingStamp fromElement(const QDomElement& element);
    // Writes the attributes (a null stamp writes nothing).
    void writeTo(QDomElement& element) const;

    bool isNull() const { return m_size < 0 || m_modified.isEmpty(); }
    qint64 size() const { return m_size; }
    // UTC, ISO 8601 with milliseconds.
    QString modified() const { return m_modified; }
    // The SHA-1 of the file's bytes in hexadecimal; empty when unknown.
    QString digest() const { return m_digest; }

    // The same version of the drawing: the same bytes, however often the file was copied or saved since
    // (a version put back is the version it was). Without a digest on either side: the same size and
    // time.
    bool operator==(const HDDrawingStamp& other) const;
    bool operator!=(const HDDrawingStamp& other) const { return !(*this == other); }

private:
    qint64 m_size = -1;
    QString m_modified;
    QString m_digest;
};
