#pragma once

#include "HarlLibExport.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The check state of one entity as its record's check-info file holds it, with the handles
// it needs to write itself back.
class HARLLIB_EXPORT HDEdoCheckedInfo
{
public:
    qint32 id = 0;
    QString checkUser;
    QString checkDate;
    QString remark;
    bool checked = false;
    QDomElement modelElement; // "model1" or "model2"
    QDomElement element;      // its "edo" element
    QDomDocument document;    // the check-info document

    // Replaces "checkuser", "checkdate", "remark" and "checked" of the "edo" element in place.
    void writeEdoCheckedInfo(const QString& user, const QString& date, const QString& remarkText,
                             bool isChecked);
};
