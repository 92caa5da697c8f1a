#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLSpan.h"
#include "KVXFRXMLTypes.h"

#include <QList>
#include <QRectF>

// A table row: cells from left to right, linked to the rows above and below in its block.
class KVXCOMMON_EXPORT KVXFRXMLRow
{
public:
    KVXFRXMLRow(KVXFRXMLBlock* block, KVXFRXMLRow* previous);
    ~KVXFRXMLRow();
    KVXFRXMLRow(const KVXFRXMLRow&) = delete;
    KVXFRXMLRow& operator=(const KVXFRXMLRow&) = delete;

    KVXFRXMLBlock* block() const { return m_block; }
    int count() const { return m_cells.count(); }
    // Null for an index outside the row.
    KVXFRXMLCell* cells(int index) const;
    bool isEmpty() const { return m_cells.isEmpty(); }
    QList<KVXFRXMLCell*> getCellList() const { return m_cells; }
    // Exactly count cells from start, or none.
    QList<KVXFRXMLCell*> getCellList(int start, int count) const;
    KVXFRXMLCell* lastCell() const;
    QRectF coords() const { return m_coords; }
    void setCoords(const QRectF& coords) { m_coords = coords; }
    void setHeight(int height) { m_coords.setHeight(height); }
    KVXFRXMLRow* nextRow() const { return m_nextRow; }
    KVXFRXMLRow* prevRow() const { return m_prevRow; }
    void setNextRow(KVXFRXMLRow* row);
    void setPrevRow(KVXFRXMLRow* row);
    KVXFRXMLCell* newCell();

    QRectF lineCoords() const;
    QRectF cellCoords() const;
    void reCalcCoords();
    void reCalcHeight();
    QList<KVXFRXMLPar*> parList() const;
    KVXFRXMLSpan maxSpan() const;
    int maxParCount() const;
    bool isBlankSpace() const;
    KVXFRXMLRow* clone() const;
    void debugInfo() const;

    // The first run of neighbouring cells whose text lies under the area, horizontally.
    QList<KVXFRXMLCell*> matchCell(QRectF& area) const;
    // Puts a paragraph that no other record lists into the cell under it, or into a new cell.
    void addPar(KVXFRXMLPar* par);
    bool mergerCell(int index, int n);
    bool splitCell(int index, QList<KVXFRXMLCell*>& cells);
    static bool canMergerRow(KVXFRXMLRow* a, KVXFRXMLRow* b);

private:
    friend class KVXFRXMLBlock;
    void addCell(KVXFRXMLCell* cell);
    KVXFRXMLCell* insertCell(int index);
    void insertCell(int index, KVXFRXMLCell* cell);
    void removeCell(int index);
    KVXFRXMLCell* newCell(KVXFRXMLPar* par);
    bool canMergerRow(KVXFRXMLRow* other);

    KVXFRXMLBlock* m_block;
    QRectF m_coords;
    QList<KVXFRXMLCell*> m_cells;
    KVXFRXMLRow* m_nextRow = nullptr;
    KVXFRXMLRow* m_prevRow = nullptr;
};
