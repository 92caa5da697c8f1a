#pragma once

#include "HarlLibExport.h"

#include <QDomDocument>
#include <QList>
#include <QString>

class HDCompareRecord;

// The compare log "data.xml": which pairs of drawings were compared, and how. Records and
// infos made from it are handles into its one DOM document; nothing reaches the disk
// before `save`.
class HARLLIB_EXPORT HDCompareLog
{
public:
    // Full path of the log file; check-info files are made in its folder.
    static QString s_dataFileName;

    HDCompareLog();
    // Copies share the document and copy the path.
    HDCompareLog(const HDCompareLog& other);
    HDCompareLog& operator=(const HDCompareLog& other);
    virtual ~HDCompareLog();

    // Keeps the path and parses the file. A missing file gives an empty log. A file that
    // cannot be read or parsed (or nests too deep to be parsed safely) also gives an empty log,
    // returns false with the reason in `lastError`, and is copied aside by the next `save`
    // before it is replaced.
    bool read(const QString& path);
    // Writes the whole log atomically as UTF-8. False when nothing was written (the file on
    // disk, damaged or not, is then unchanged); `lastError` says why.
    bool save();
    QString lastError() const { return m_lastError; }
    // Set by `read` for an unreadable or malformed file until a save has replaced it.
    bool isDamaged() const { return m_damaged; }
    // Where the damaged file was copied by the save that replaced it, if any.
    QString keptAsidePath() const { return m_keptAside; }

    QString path() const { return m_path; }
    QDomDocument document() const { return m_doc; }

    // Every record below the root in document order; creates the root "records" when missing.
    QList<HDCompareRecord> getAllRecord();
    // The first record of that name (case-sensitive), or a new one appended to the root.
    HDCompareRecord getOrCreateRecord(const QString& name);
    // A record bound to no element, sharing this document.
    HDCompareRecord createRecord();
    // 1 when `file` is the "file1" of a record (partner = its "file2", as stored), 2 when it is a
    // "file2" (partner = "file1"), 0 otherwise (partner unchanged). Paths are compared as
    // canonicalPath gives them, so a file reached through a link or spelt another way is found.
    qint32 findRecord(QString& partner, const QString& file);

    // The path that stands for the file a path names: backslashes as "/", links resolved for a file
    // that exists, else the absolute path cleaned of "." and "..". Case-sensitive, as the file
    // system is. Empty for an empty path.
    static QString canonicalPath(const QString& path);
    // Whether two paths name the same file (never for an empty path).
    static bool sameFile(const QString& a, const QString& b);

private:
    QDomElement rootElement();

    QDomDocument m_doc;
    QString m_path;
    QString m_lastError;
    QString m_keptAside;
    bool m_damaged = false;
};
