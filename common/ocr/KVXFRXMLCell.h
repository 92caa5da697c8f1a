#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"

#include <QList>
#include <QRectF>
#include <QString>

// A table cell: its spans, rectangle and paragraphs.
class KVXCOMMON_EXPORT KVXFRXMLCell
{
public:
    explicit KVXFRXMLCell(KVXFRXMLRow* row);
    ~KVXFRXMLCell();
    KVXFRXMLCell(const KVXFRXMLCell&) = delete;
    KVXFRXMLCell& operator=(const KVXFRXMLCell&) = delete;

    KVXFRXMLRow* row() const { return m_row; }
    void setRow(KVXFRXMLRow* row) { m_row = row; }
    int colSpan() const { return m_colSpan; }
    void setColSpan(int span) { m_colSpan = span; }
    int rowSpan() const { return m_rowSpan; }
    void setRowSpan(int span) { m_rowSpan = span; }
    QRectF coords() const { return m_coords; }
    void setCoords(QRectF coords) { m_coords = coords; }
    int width() const { return static_cast<int>(m_coords.width()); }
    void setWidth(int width) { m_coords.setWidth(width); }
    int height() const { return static_cast<int>(m_coords.height()); }
    void setHeight(int height) { m_coords.setHeight(height); }

    int parCount() const { return m_pars.count(); }
    // Null for an index outside the cell.
    KVXFRXMLPar* pars(int index) const;
    QList<KVXFRXMLPar*> parList() const { return m_pars; }
    bool isEmpty() const { return m_pars.isEmpty(); }
    bool hasLine() const;
    KVXFRXMLLine* firstLine() const;
    KVXFRXMLLine* lastLine() const;
    QList<KVXFRXMLLine*> lineList() const;
    // Takes the paragraph over and widens the cell's rectangle by it.
    void addPar(KVXFRXMLPar* par);
    KVXFRXMLPar* newPar();
    KVXFRXMLLine* newLine();

    QString text() const;
    QRectF lineCoords() const;
    void reCalcCoords();
    bool isBlankSpace() const;
    KVXFRXMLCell* clone() const;
    void debugInfo() const;

    // Merges the other cell's lines in and adjusts the rectangle; the other cell keeps its content.
    bool mergerCell(KVXFRXMLCell* other);

private:
    bool doMergerCell(KVXFRXMLCell* other);

    KVXFRXMLRow* m_row;
    int m_colSpan = 1;
    int m_rowSpan = 1;
    QRectF m_coords;
    QList<KVXFRXMLPar*> m_pars;
};
