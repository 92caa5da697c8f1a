#pragma once

#include "KVXCommonExport.h"
#include "KVXFRXMLTypes.h"

#include <QList>
#include <QRectF>

// A block of a page: table blocks hold rows, all others paragraphs.
class KVXCOMMON_EXPORT KVXFRXMLBlock
{
public:
    explicit KVXFRXMLBlock(KVXFRXMLPage* page);
    ~KVXFRXMLBlock();
    KVXFRXMLBlock(const KVXFRXMLBlock&) = delete;
    KVXFRXMLBlock& operator=(const KVXFRXMLBlock&) = delete;

    KVXFRXMLPage* page() const { return m_page; }
    KVXFRXMLBlockType blockType() const { return m_blockType; }
    void setBlockType(const KVXFRXMLBlockType& type) { m_blockType = type; }
    QRectF coords() const { return m_coords; }
    void setCoords(QRectF coords) { m_coords = coords; }

    int rowCount() const { return m_rows.count(); }
    // Null for an index outside the block.
    KVXFRXMLRow* rows(int index) const;
    // The first n rows for 0 < n < rowCount, all rows otherwise.
    QList<KVXFRXMLRow*> rowList(int n) const;
    QList<KVXFRXMLRow*> getRowList(const QRectF& area) const;
    KVXFRXMLRow* lastRow() const;
    KVXFRXMLRow* newRow();

    int parCount() const { return m_pars.count(); }
    KVXFRXMLPar* pars(int index) const;
    QList<KVXFRXMLPar*> parList() const { return m_pars; }
    KVXFRXMLPar* newPar();
    void clear();

private:
    friend class KVXFRXMLBlockTest;
    void removeLastRow();

    KVXFRXMLPage* m_page;
    KVXFRXMLBlockType m_blockType = fbtNone;
    QRectF m_coords;
    QList<KVXFRXMLRow*> m_rows;
    QList<KVXFRXMLPar*> m_pars;
};
