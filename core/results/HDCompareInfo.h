#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QSharedPointer>
#include <QString>

class HDCompareRecord;

// One comparison of a record: a handle on its "compareinfo" element in the log document.
class HARLLIB_EXPORT HDCompareInfo
{
public:
    HDCompareInfo();
    // Keeps its own copy of `record` (may be null); copies of the info share that copy.
    HDCompareInfo(const QDomDocument& doc, const QDomElement& compare, const QDomElement& info,
                  const HDCompareRecord* record);
    HDCompareInfo(const HDCompareInfo& other);
    HDCompareInfo& operator=(const HDCompareInfo& other);
    ~HDCompareInfo();

    QString getId() const;
    bool isNull() const { return getId().isEmpty(); }
    QString getName() const;
    void setName(const QString& name);
    QString getRemark() const;
    void setRemark(const QString& remark);

    // The current date and time when "datetime" is missing.
    QDateTime getDateTime() const;
    void updateDateTime();

    // Defaults when there is no "options" element.
    GDWGCompareOptions getOptions() const;
    // Rewrites every option element in place, then "selectrect".
    void setOptions(const GDWGCompareOptions& opts);

    HDCompareRecord* getCompareRecord() const { return m_record.data(); }
    QDomElement element() const { return m_element; }

    void remove();

private:
    QDomElement m_compare;
    QDomElement m_element;
    QDomDocument m_doc;
    QSharedPointer<HDCompareRecord> m_record;
};
