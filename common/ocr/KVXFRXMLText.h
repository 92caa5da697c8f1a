#pragma once

#include <QRectF>
#include <QString>

// Small rules shared by the OCR records.
namespace kvxfrxmltext {

// Joins with "\n" before every part once the result holds text: leading empty parts leave no trace.
inline void appendPart(QString& result, const QString& part)
{
    if (!result.isEmpty())
        result += QLatin1Char('\n');
    result += part;
}

// Folds cell and row rectangles: a running rectangle without area is replaced, any other united.
inline void foldRect(QRectF& rect, const QRectF& add)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        rect = add;
    else
        rect = rect.united(add);
}

} // namespace kvxfrxmltext
