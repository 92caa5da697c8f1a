#pragma once

#include "HarlLibExport.h"

#include <QDomElement>
#include <QString>

// What tells one version of a drawing file from another: its size and its time of last modification.
// Check marks keep the stamp of the drawing they were made on; entity ids only mean the same entities in
// that version.
class HARLLIB_EXPORT HDDrawingStamp
{
public:
    HDDrawingStamp() = default;

    // The stamp of the file as it is now; null when it does not exist or is not a file.
    static HDDrawingStamp ofFile(const QString& path);
    // The stamp kept in an element's "size" and "modified" attributes; null when they are missing or
    // unreadable (marks made before drawings were stamped).
    static HDDrawingStamp fromElement(const QDomElement& element);
    // Writes the two attributes (a null stamp writes nothing).
    void writeTo(QDomElement& element) const;

    bool isNull() const { return m_size < 0 || m_modified.isEmpty(); }
    qint64 size() const { return m_size; }
    // UTC, ISO 8601 with milliseconds.
    QString modified() const { return m_modified; }

    bool operator==(const HDDrawingStamp& other) const
    {
        return m_size == other.m_size && m_modified == other.m_modified;
    }
    bool operator!=(const HDDrawingStamp& other) const { return !(*this == other); }

private:
    qint64 m_size = -1;
    QString m_modified;
};
