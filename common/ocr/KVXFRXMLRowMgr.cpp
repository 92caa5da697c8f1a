/*
 * Gathers the lines of the given blocks into one flat list, sorts it into reading order and deals
 * it out to the rows of the working block m_block. Lines of different blocks are mixed before the
 * sort, so they can end up in one row. Each line is weighed against the last row alone, which is
 * why sorting has to come first. What is stored in a row is a clone, so the source lines keep
 * their place in their own blocks.
 */
#include "KVXFRXMLRowMgr.h"

#include "KVXFRXMLBlock.h"
#include "KVXFRXMLCell.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLRow.h"
#include "kvxmathutils.h"

#include <vector>

namespace {

double bottomOf(const QRectF& r)
{
    return r.y() + r.height();
}
double rightOf(const QRectF& r)
{
    return r.x() + r.width();
}

// The strip from 2/5 to 3/5 of a's height crosses b.
bool bandMeets(const QRectF& a, const QRectF& b)
{
    // With y 10 and height 20 the strip runs from 18 to 22. Both comparisons are strict, so a
    // strip that merely touches the edge of b does not count.
    const double top = a.y() + a.height() * 2 / 5;
    const double bottom = a.y() + a.height() * 3 / 5;
    return bottom > b.y() && top < bottomOf(b);
}

// Tested both ways because a tall line's strip can miss a short neighbour: with y 0, height 100
// the strip is 40 to 60 and misses a line at 10 to 20, but that line's strip, 14 to 16, lies
// inside the tall one.
bool aligned(const QRectF& a, const QRectF& b)
{
    return bandMeets(a, b) || bandMeets(b, a);
}

struct SortItem
{
    // Borrowed from the caller's list; the sort moves pointers and never deletes a line.
    KVXFRXMLLine* line;
    // Copied once before the sort, so all comparisons see the same rectangle.
    QRectF rect;
    // Index in the unsorted list. It differs for each item, which keeps tieLess strict even for
    // equal rectangles.
    int position;
};

// Strict tie-break: top, then left, then the place in the list.
bool tieLess(const SortItem& a, const SortItem& b)
{
    if (a.rect.y() != b.rect.y())
        return a.rect.y() < b.rect.y();
    if (a.rect.x() != b.rect.x())
        return a.rect.x() < b.rect.x();
    return a.position < b.position;
}

// -1, 0 or 1 for a before, tied with or after b in a key.
int order(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Reading order: a before b. Irreflexive and antisymmetric; not necessarily transitive.
bool readingLess(const SortItem& a, const SortItem& b)
{
    const QRectF& ra = a.rect;
    const QRectF& rb = b.rect;
    // Both flags can be true at once, for two lines of zero height at the same y; the key then
    // stays 0 and tieLess decides.
    const bool aAbove = bottomOf(ra) <= rb.y();
    const bool bAbove = bottomOf(rb) <= ra.y();
    int key = 0;
    if (aAbove != bAbove) {
        key = aAbove ? -1 : 1;
    } else if (!aAbove) {
        // Here the two overlap in height. Side by side and aligned, the left one goes first even
        // if it sits lower: x 0, y 10 comes before x 60, y 5 when both are 50 wide and 20 high.
        // Otherwise the upper one goes first.
        const bool horizontalOverlap = rightOf(rb) > ra.x() && rightOf(ra) > rb.x();
        key = !horizontalOverlap && aligned(ra, rb) ? order(ra.x(), rb.x()) : order(ra.y(), rb.y());
    }
    return key != 0 ? key < 0 : tieLess(a, b);
}

// A plain top-down merge sort: only ever compares two items inside the range, whatever the order says.
void mergeSort(std::vector<SortItem>& items, std::vector<SortItem>& scratch, int begin, int end)
{
    if (end - begin < 2)
        return;
    const int middle = begin + (end - begin) / 2;
    mergeSort(items, scratch, begin, middle);
    mergeSort(items, scratch, middle, end);
    // The right item is taken only if it reads strictly before the left one, so without a clear
    // order the left half keeps its precedence.
    int left = begin, right = middle, out = begin;
    while (left < middle && right < end)
        scratch[out++] = readingLess(items[right], items[left]) ? items[right++] : items[left++];
    while (left < middle)
        scratch[out++] = items[left++];
    while (right < end)
        scratch[out++] = items[right++];
    for (int i = begin; i < end; ++i)
        items[i] = scratch[i];
}

} // namespace

KVXFRXMLRowMgr::KVXFRXMLRowMgr(KVXFRXMLPage* page) : m_block(new KVXFRXMLBlock(page))
{
    m_block->setBlockType(fbtText);
}

KVXFRXMLRowMgr::~KVXFRXMLRowMgr()
{
    // The manager owns the block, so a pointer obtained from block() must not be used after this.
    delete m_block;
}

void KVXFRXMLRowMgr::mergerRowByLine(QList<KVXFRXMLBlock*>& blocks)
{
    // Clearing first makes a second call replace the rows instead of adding to them.
    clear();
    QList<KVXFRXMLLine*> lines;
    for (KVXFRXMLBlock* block : blocks)
        lines += getLineList(block);
    mergerRow(lines);
}

void KVXFRXMLRowMgr::sortLines(QList<KVXFRXMLLine*>& lines)
{
    std::vector<SortItem> items;
    items.reserve(static_cast<size_t>(lines.count()));
    for (int i = 0; i < lines.count(); ++i)
        items.push_back({lines.at(i), lines.at(i)->coords(), i});
    std::vector<SortItem> scratch(items.size());
    mergeSort(items, scratch, 0, static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        lines[static_cast<int>(i)] = items.at(i).line;
}

QList<KVXFRXMLLine*> KVXFRXMLRowMgr::getLineList(KVXFRXMLBlock* block)
{
    switch (block->blockType()) {
    case fbtText:
        return getLineListForText(block);
    case fbtTable:
        return getLineListForTable(block);
    default:
        return {};
    }
}

QList<KVXFRXMLLine*> KVXFRXMLRowMgr::getLineListForText(KVXFRXMLBlock* block)
{
    QList<KVXFRXMLLine*> lines;
    for (const KVXFRXMLPar* par : block->parList())
        lines += par->lineList();
    return lines;
}

QList<KVXFRXMLLine*> KVXFRXMLRowMgr::getLineListForTable(KVXFRXMLBlock* block)
{
    QList<KVXFRXMLLine*> lines;
    for (KVXFRXMLRow* row : block->rowList(0))
        lines += getLineList(row);
    return lines;
}

QList<KVXFRXMLLine*> KVXFRXMLRowMgr::getLineList(KVXFRXMLRow* row)
{
    QList<KVXFRXMLLine*> lines;
    for (KVXFRXMLCell* cell : row->getCellList())
        lines += getLineList(cell);
    return lines;
}

QList<KVXFRXMLLine*> KVXFRXMLRowMgr::getLineList(KVXFRXMLCell* cell)
{
    return cell->lineList();
}

void KVXFRXMLRowMgr::mergerRow(QList<KVXFRXMLLine*>& lines)
{
    // addLine looks back no further than the last row, so unsorted lines would open rows too
    // early.
    sortLines(lines);
    for (KVXFRXMLLine* line : lines)
        addLine(line);
}

void KVXFRXMLRowMgr::addLine(KVXFRXMLLine* line)
{
    const QRectF rect = line->coords();
    // Only a rectangle with neither width nor height is dropped; a line with one of the two still
    // gets a cell.
    if (rect.width() == 0 && rect.height() == 0)
        return;
    KVXFRXMLRow* last = m_block->lastRow();
    if (!last) {
        newRow(line);
        return;
    }
    // Asked for again for each line, because the row's extent can change with every cell added.
    const QRectF r = last->lineCoords();
    bool join = false;
    // A line above or below the row's content joins if it starts no lower than the row's middle:
    // for a row at y 100 with height 20, a line at 110 joins and one at 111 opens a new row. A
    // line beside the content must overlap it in height and also be aligned with it.
    if (r.x() < rightOf(rect) && rightOf(r) > rect.x())
        join = kvxmathutils::lessThanOrEqualValue(rect.y(), r.y() + 0.5 * r.height(), 1e-12);
    else
        join = rect.y() < bottomOf(r) && r.y() < bottomOf(rect) && aligned(rect, r);
    if (join)
        addLine(last, line);
    else
        newRow(line);
}

void KVXFRXMLRowMgr::addLine(KVXFRXMLRow* row, KVXFRXMLLine* line)
{
    KVXFRXMLCell* cell = row->newCell();
    auto* par = new KVXFRXMLPar(cell);
    cell->addPar(par);
    // The clone keeps the source line with its own paragraph. Coordinates are then recalculated
    // from the inside out, the cell before the row that holds it.
    par->addLine(line->clone());
    cell->reCalcCoords();
    row->reCalcCoords();
}

KVXFRXMLRow* KVXFRXMLRowMgr::newRow(KVXFRXMLLine* line)
{
    KVXFRXMLRow* row = m_block->newRow();
    addLine(row, line);
    return row;
}

void KVXFRXMLRowMgr::clear()
{
    m_block->clear();
}
