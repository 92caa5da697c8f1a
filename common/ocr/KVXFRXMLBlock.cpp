/*
 * Owns a block's rows and paragraphs and hands out plain pointers to them, which become invalid
 * with clear or the block's destruction. Each new row is given its predecessor, and removeLastRow
 * resets the link to a row it deletes.
 */
#include "KVXFRXMLBlock.h"

#include "KVXFRXMLPar.h"
#include "KVXFRXMLRow.h"

KVXFRXMLBlock::KVXFRXMLBlock(KVXFRXMLPage* page) : m_page(page) {}

KVXFRXMLBlock::~KVXFRXMLBlock()
{
    clear();
}

KVXFRXMLRow* KVXFRXMLBlock::rows(int index) const
{
    return index >= 0 && index < m_rows.count() ? m_rows.at(index) : nullptr;
}

QList<KVXFRXMLRow*> KVXFRXMLBlock::rowList(int n) const
{
    return n > 0 && n < m_rows.count() ? m_rows.mid(0, n) : m_rows;
}

QList<KVXFRXMLRow*> KVXFRXMLBlock::getRowList(const QRectF& area) const
{
    QList<KVXFRXMLRow*> rows;
    for (KVXFRXMLRow* row : m_rows) {
        if (row->lineCoords().intersects(area))
            rows.append(row);
    }
    return rows;
}

KVXFRXMLRow* KVXFRXMLBlock::lastRow() const
{
    return m_rows.isEmpty() ? nullptr : m_rows.last();
}

KVXFRXMLRow* KVXFRXMLBlock::newRow()
{
    // lastRow is read before the append, so it is the predecessor, or null for the first row.
    auto* row = new KVXFRXMLRow(this, lastRow());
    m_rows.append(row);
    return row;
}

void KVXFRXMLBlock::removeLastRow()
{
    if (m_rows.isEmpty())
        return;
    delete m_rows.takeLast();
    // Without this the new last row would keep pointing at the deleted one.
    if (!m_rows.isEmpty())
        m_rows.last()->setNextRow(nullptr);
}

KVXFRXMLPar* KVXFRXMLBlock::pars(int index) const
{
    return index >= 0 && index < m_pars.count() ? m_pars.at(index) : nullptr;
}

KVXFRXMLPar* KVXFRXMLBlock::newPar()
{
    auto* par = new KVXFRXMLPar(this);
    m_pars.append(par);
    return par;
}

void KVXFRXMLBlock::clear()
{
    qDeleteAll(m_pars);
    m_pars.clear();
    qDeleteAll(m_rows);
    m_rows.clear();
}
