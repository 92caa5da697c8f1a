#pragma once

#include <QRectF>
#include <QString>

// One word of a page: its position in the page's word list, its box (points, origin top left) and text.
struct VNLPdfText
{
    int index = -1;
    QRectF rect;
    QString text;
};
