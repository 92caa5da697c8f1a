#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"

#include <QRectF>
#include <QString>

// A recognised word with its rectangle; a plain value owned by its line.
class KVXCOMMON_EXPORT KVXFRXMLWord
{
public:
    explicit KVXFRXMLWord(KVXFRXMLLine* line);

    KVXFRXMLLine* line() const { return m_line; }
    QString text() const { return m_text; }
    QRectF coords() const { return m_coords; }
    // Both setters clear the line's cached average character width.
    void setText(const QString& text);
    void setCoords(const QRectF& coords);
    // Text and rectangle of the other word; the line stays.
    void assign(const KVXFRXMLWord* other);
    KVXFRXMLWord* clone() const;
    // Joins the other word's text in reading order and unites the rectangles.
    void append(KVXFRXMLWord* other);

private:
    KVXFRXMLLine* m_line;
    QString m_text;
    QRectF m_coords;
};
