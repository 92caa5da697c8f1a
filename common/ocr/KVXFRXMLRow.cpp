/*
 * Keeps the cells of a table row in order, together with the row's own rectangle and its links to
 * the rows around it. The rectangle is stored, not derived, so code that changes cells has to
 * refresh it through reCalcCoords or reCalcHeight where it matters. Paragraphs are placed by
 * matching their horizontal extent against the text of the cells. For joining two rows,
 * canMergerRow gives the verdict from spans and widths, while mergerCell and splitCell bring the
 * columns into line. The row deletes its cells.
 */
#include "KVXFRXMLRow.h"

#include "KVXFRXMLBlock.h"
#include "KVXFRXMLCell.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLText.h"

#include <QDebug>

#include <algorithm>

KVXFRXMLRow::KVXFRXMLRow(KVXFRXMLBlock* block, KVXFRXMLRow* previous) : m_block(block)
{
    // Links both rows to each other; listing the row in the block is left to the caller.
    setPrevRow(previous);
}

KVXFRXMLRow::~KVXFRXMLRow()
{
    qDeleteAll(m_cells);
}

KVXFRXMLCell* KVXFRXMLRow::cells(int index) const
{
    return index >= 0 && index < m_cells.count() ? m_cells.at(index) : nullptr;
}

QList<KVXFRXMLCell*> KVXFRXMLRow::getCellList(int start, int count) const
{
    if (start < 0 || count <= 0 || start + count > m_cells.count())
        return {};
    return m_cells.mid(start, count);
}

KVXFRXMLCell* KVXFRXMLRow::lastCell() const
{
    return m_cells.isEmpty() ? nullptr : m_cells.last();
}

void KVXFRXMLRow::setNextRow(KVXFRXMLRow* row)
{
    m_nextRow = row;
    // Sets the other side too, so the two rows agree. A row that was linked here before is not
    // touched and keeps its pointer.
    if (row)
        row->m_prevRow = this;
}

void KVXFRXMLRow::setPrevRow(KVXFRXMLRow* row)
{
    m_prevRow = row;
    if (row)
        row->m_nextRow = this;
}

KVXFRXMLCell* KVXFRXMLRow::newCell()
{
    auto* cell = new KVXFRXMLCell(this);
    m_cells.append(cell);
    return cell;
}

void KVXFRXMLRow::addCell(KVXFRXMLCell* cell)
{
    cell->setRow(this);
    m_cells.append(cell);
}

KVXFRXMLCell* KVXFRXMLRow::insertCell(int index)
{
    auto* cell = new KVXFRXMLCell(this);
    m_cells.insert(index, cell);
    return cell;
}

void KVXFRXMLRow::insertCell(int index, KVXFRXMLCell* cell)
{
    // Unlike addCell this does not bind the cell to the row, so the caller has to call setRow, as
    // splitCell does.
    m_cells.insert(index, cell);
}

void KVXFRXMLRow::removeCell(int index)
{
    // Deletes the cell as well, so no pointer to it may be used afterwards. The index must be
    // valid, since takeAt does not check it.
    delete m_cells.takeAt(index);
}

QRectF KVXFRXMLRow::lineCoords() const
{
    QRectF rect;
    for (const KVXFRXMLCell* cell : m_cells)
        kvxfrxmltext::foldRect(rect, cell->lineCoords());
    return rect;
}

QRectF KVXFRXMLRow::cellCoords() const
{
    QRectF rect;
    for (const KVXFRXMLCell* cell : m_cells)
        kvxfrxmltext::foldRect(rect, cell->coords());
    return rect;
}

void KVXFRXMLRow::reCalcCoords()
{
    m_coords = cellCoords();
}

void KVXFRXMLRow::reCalcHeight()
{
    int height = 0;
    for (const KVXFRXMLCell* cell : m_cells)
        height = qMax(height, cell->height());
    // Changes the height alone and leaves position and width. A row without cells gets height 0.
    setHeight(height);
}

QList<KVXFRXMLPar*> KVXFRXMLRow::parList() const
{
    QList<KVXFRXMLPar*> pars;
    for (const KVXFRXMLCell* cell : m_cells)
        pars += cell->parList();
    return pars;
}

KVXFRXMLSpan KVXFRXMLRow::maxSpan() const
{
    KVXFRXMLSpan span;
    for (const KVXFRXMLCell* cell : m_cells) {
        // The two maxima are independent and may come from different cells: one cell spanning 2
        // rows and another spanning 3 columns give rowSpan 2 and colSpan 3.
        span.rowSpan = qMax(span.rowSpan, cell->rowSpan());
        span.colSpan = qMax(span.colSpan, cell->colSpan());
    }
    return span;
}

int KVXFRXMLRow::maxParCount() const
{
    int most = 0;
    for (const KVXFRXMLCell* cell : m_cells)
        most = qMax(most, cell->parCount());
    return most;
}

bool KVXFRXMLRow::isBlankSpace() const
{
    return std::all_of(m_cells.cbegin(), m_cells.cend(),
                       [](const KVXFRXMLCell* c) { return c->isBlankSpace(); });
}

KVXFRXMLRow* KVXFRXMLRow::clone() const
{
    // The copy gets no neighbours: passing the previous row would make that row's next pointer
    // lead to the copy instead of this row.
    auto* row = new KVXFRXMLRow(m_block, nullptr);
    row->m_coords = m_coords;
    for (const KVXFRXMLCell* cell : m_cells)
        row->addCell(cell->clone());
    return row;
}

void KVXFRXMLRow::debugInfo() const
{
    qDebug() << "KVXFRXMLRow";
    QString values;
    for (const KVXFRXMLCell* cell : m_cells)
        values += cell->text() + QLatin1Char(',');
    qDebug().noquote() << "Row :Value:" + values;
    qDebug().noquote().nospace() << "Row :Coords:" << m_coords.x() << "," << m_coords.y() << ","
                                 << m_coords.x() + m_coords.width() << ","
                                 << m_coords.y() + m_coords.height();
}

QList<KVXFRXMLCell*> KVXFRXMLRow::matchCell(QRectF& area) const
{
    QList<KVXFRXMLCell*> matches;
    for (KVXFRXMLCell* cell : m_cells) {
        const QRectF r = cell->lineCoords();
        // Touching edges do not count: text from 0 to 100 does not match an area starting at 100.
        // For an area from 90 to 210 and texts at 0-100, 120-200 and 220-300 the first two match,
        // and the loop stops at the third.
        const bool match = r.x() < area.x() + area.width() && r.x() + r.width() > area.x();
        if (match)
            matches.append(cell);
        else if (!matches.isEmpty())
            break;
    }
    return matches;
}

KVXFRXMLCell* KVXFRXMLRow::newCell(KVXFRXMLPar* par)
{
    KVXFRXMLCell* cell = newCell();
    cell->setCoords(par->coords());
    // A paragraph that is alone in its cell stands for the whole cell, so the new cell takes over
    // that cell's frame and spans; one that is alone in a block outside tables takes the block's
    // frame. Otherwise the cell is just as large as the paragraph.
    if (par->cell() && par->cell()->parCount() == 1) {
        cell->setCoords(par->cell()->coords());
        cell->setRowSpan(par->cell()->rowSpan());
        cell->setColSpan(par->cell()->colSpan());
    } else if (!par->cell() && par->block() && par->block()->parCount() == 1) {
        cell->setCoords(par->block()->coords());
    }
    kvxfrxmltext::foldRect(m_coords, cell->coords());
    return cell;
}

void KVXFRXMLRow::addPar(KVXFRXMLPar* par)
{
    QRectF area = par->coords();
    const QList<KVXFRXMLCell*> cells = matchCell(area);
    // newCell reads the frame and spans from the paragraph's present cell, so it has to run before
    // the paragraph is handed to the target.
    KVXFRXMLCell* target = cells.isEmpty() ? newCell(par) : cells.first();
    for (int i = 1; i < cells.count(); ++i)
        target->mergerCell(cells.at(i));
    target->addPar(par);
}

bool KVXFRXMLRow::mergerCell(int index, int n)
{
    if (index < 0 || index + n > m_cells.count())
        return false;
    for (int i = 1; i < n; ++i) {
        // The neighbour is always at index + 1, because removing it moves the next one up. For
        // cells A, B, C, D with index 1 and n 3, B takes in C and then D, leaving A and B. With n
        // 1 nothing changes.
        m_cells.at(index)->mergerCell(m_cells.at(index + 1));
        removeCell(index + 1);
    }
    return true;
}

bool KVXFRXMLRow::splitCell(int index, QList<KVXFRXMLCell*>& cells)
{
    if (index < 0 || index >= m_cells.count() || cells.isEmpty())
        return false;
    KVXFRXMLCell* source = m_cells.at(index);
    KVXFRXMLCell* previous = nullptr;
    for (int j = 0; j < cells.count(); ++j) {
        // Works on clones, so the caller's cells stay with their own row.
        KVXFRXMLCell* piece = cells.at(j)->clone();
        // The width is taken from the given cell, as merging the source may change the piece's
        // rectangle. The pieces are then laid edge to edge: with widths 60 and 40 and the first at
        // x 100, the second starts at 160.
        const int width = cells.at(j)->width();
        piece->mergerCell(source);
        QRectF r = piece->coords();
        if (previous)
            r.moveLeft(previous->coords().x() + previous->coords().width());
        r.setWidth(width);
        piece->setCoords(r);
        piece->setRow(this);
        // The source stays at index while each piece still merges it, so the pieces go in behind
        // it and move down by one when it is removed after the loop.
        insertCell(index + j + 1, piece);
        previous = piece;
    }
    removeCell(index);
    return true;
}

bool KVXFRXMLRow::canMergerRow(KVXFRXMLRow* a, KVXFRXMLRow* b)
{
    if (!a || !b || !a->block() || !b->block() || a->block()->blockType() != fbtTable ||
        b->block()->blockType() != fbtTable)
        return false;
    // Just the row spans of a are looked at, so a has to be the upper row: a cell reaching down
    // from it is enough for a merge.
    if (std::any_of(a->m_cells.cbegin(), a->m_cells.cend(),
                    [](const KVXFRXMLCell* c) { return c->rowSpan() > 1; }))
        return true;
    if (a->maxSpan().colSpan <= 1 && b->maxSpan().colSpan <= 1)
        return false;
    if (a->count() == b->count())
        return false;
    // The row with fewer cells holds the wide cells, so it is the one tested against the other.
    return a->count() < b->count() ? a->canMergerRow(b) : b->canMergerRow(a);
}

bool KVXFRXMLRow::canMergerRow(KVXFRXMLRow* other)
{
    bool tested = false;
    int column = 0;
    for (const KVXFRXMLCell* cell : m_cells) {
        const int span = cell->colSpan();
        if (span > 1) {
            int sum = 0;
            int taken = 0;
            // Adds up the widths of the cells under a spanning cell, stopping where the other row
            // ends. A cell with colSpan 2 and width 200 over widths 120 and 80 fits; column then
            // moves by 1 here and by 1 at the end of the loop, to 2.
            for (int k = column; k < column + span && k < other->count(); ++k, ++taken)
                sum += other->cells(k)->width();
            if (taken > 0)
                column += taken - 1;
            if (sum != cell->width())
                return false;
            tested = true;
        }
        ++column;
    }
    // True needs at least one spanning cell, with each of them matching its widths exactly.
    return tested;
}
