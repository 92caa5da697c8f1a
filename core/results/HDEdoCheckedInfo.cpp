/*
 * Writes an entity's check state into the DOM only: this object's own fields keep their old
 * values, and the file changes when the document is saved.
 */
#include "results/HDEdoCheckedInfo.h"

#include "results/HDXmlUtil.h"

void HDEdoCheckedInfo::writeEdoCheckedInfo(const QString& user, const QString& date,
                                           const QString& remarkText, bool isChecked)
{
    if (element.isNull())
        return;
    HDXmlUtil::setElementText("checkuser", element, document, user);
    HDXmlUtil::setElementText("checkdate", element, document, date);
    HDXmlUtil::setElementText("remark", element, document, remarkText);
    HDXmlUtil::setElementText("checked", element, document,
                              isChecked ? QStringLiteral("1") : QStringLiteral("0"));
}
