/*
 * Holds the log's single DOM document and hands out records as handles into it, so edits made
 * through them are written by the next save. What read finds out about the file decides whether
 * save writes normally or takes the path for replacing a damaged file. Paths are reduced to one
 * canonical form before two of them are compared.
 */
#include "results/HDCompareLog.h"

#include "results/HDCompareRecord.h"
#include "results/HDXmlUtil.h"

#include <QDir>
#include <QFileInfo>

QString HDCompareLog::s_dataFileName;

namespace {
// A document with its private part in place, so every copy of the handle shares it.
QDomDocument sharedEmptyDocument()
{
    QDomDocument doc;
    doc.setContent(QString());
    return doc;
}

} // namespace

QString HDCompareLog::canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(QString(path).replace('\\', '/'));
    // canonicalFilePath is empty for a file that does not exist, which is why the cleaned absolute
    // path stands in.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool HDCompareLog::sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || canonicalPath(a) == canonicalPath(b);
}

HDCompareLog::HDCompareLog() : m_doc(sharedEmptyDocument()) {}

HDCompareLog::HDCompareLog(const HDCompareLog& other) = default;

HDCompareLog& HDCompareLog::operator=(const HDCompareLog& other) = default;

HDCompareLog::~HDCompareLog() = default;

bool HDCompareLog::read(const QString& path)
{
    // Kept even when loading fails, so that save knows which file to replace.
    m_path = path;
    m_keptAside.clear();
    m_lastError.clear();
    m_damaged = HDXmlUtil::loadDocument(m_doc, path, &m_lastError) == HDXmlUtil::Damaged;
    return !m_damaged;
}

bool HDCompareLog::save()
{
    m_lastError.clear();
    if (m_path.isEmpty()) {
        m_lastError = QStringLiteral("The compare log has no file name.");
        return false;
    }
    if (m_damaged) {
        if (!HDXmlUtil::replaceDamaged(m_doc, m_path, &m_keptAside, &m_lastError))
            return false;
        // Cleared only after the replacement succeeded, so the save after a failed one tries it
        // again.
        m_damaged = false;
        return true;
    }
    return HDXmlUtil::saveDocument(m_doc, m_path, &m_lastError);
}

QDomElement HDCompareLog::rootElement()
{
    QDomElement root = m_doc.documentElement();
    if (root.isNull()) {
        root = m_doc.createElement("records");
        m_doc.appendChild(root);
    }
    return root;
}

QList<HDCompareRecord> HDCompareLog::getAllRecord()
{
    QList<HDCompareRecord> records;
    // Only direct children of the root count. Making a handle may write a checkinfofile element
    // into the log document, so even listing the records can change it in memory.
    for (QDomElement e = rootElement().firstChildElement("record"); !e.isNull();
         e = e.nextSiblingElement("record"))
        records.append(HDCompareRecord(m_doc, e));
    return records;
}

HDCompareRecord HDCompareLog::getOrCreateRecord(const QString& name)
{
    QDomElement root = rootElement();
    for (QDomElement e = root.firstChildElement("record"); !e.isNull(); e = e.nextSiblingElement("record")) {
        // An empty name matches a record that has no name attribute.
        if (e.attribute("name") == name)
            return HDCompareRecord(m_doc, e);
    }
    QDomElement e = m_doc.createElement("record");
    e.setAttribute("name", name);
    root.appendChild(e);
    return HDCompareRecord(m_doc, e);
}

HDCompareRecord HDCompareLog::createRecord()
{
    return HDCompareRecord(m_doc);
}

qint32 HDCompareLog::findRecord(QString& partner, const QString& file)
{
    const QString wanted = canonicalPath(file);
    if (wanted.isEmpty())
        return 0;
    const QList<HDCompareRecord> records = getAllRecord();
    for (const HDCompareRecord& r : records) {
        // Within a record file1 is tested before file2, and the first match in document order ends
        // the search.
        if (canonicalPath(r.getFile1()) == wanted) {
            partner = r.getFile2();
            return 1;
        }
        if (canonicalPath(r.getFile2()) == wanted) {
            partner = r.getFile1();
            return 2;
        }
    }
    return 0;
}
