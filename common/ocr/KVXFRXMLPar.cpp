/*
 * Holds the lines of one paragraph and builds its rectangle and text from them on demand, so
 * neither can go stale when a line is added. Lines come in empty through newLine, ready-made
 * through addLine and insertLine, or by position through mergerLine. The list order is the reading
 * order that text and the merging rely on. The paragraph deletes its lines, so a line may be
 * listed in one paragraph at a time.
 */
#include "KVXFRXMLPar.h"

#include "KVXFRXMLCell.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLRow.h"
#include "KVXFRXMLText.h"

#include <QDebug>

#include <algorithm>

using namespace kvxmathutils;

KVXFRXMLPar::KVXFRXMLPar(KVXFRXMLCell* cell)
{
    setCell(cell);
}

KVXFRXMLPar::KVXFRXMLPar(KVXFRXMLBlock* block) : m_block(block) {}

KVXFRXMLPar::~KVXFRXMLPar()
{
    qDeleteAll(m_lines);
}

void KVXFRXMLPar::setCell(KVXFRXMLCell* cell)
{
    m_cell = cell;
    // The block is looked up once, here: a cell without a row gives a null block, and a later
    // change of the cell's row is not followed.
    m_block = cell && cell->row() ? cell->row()->block() : nullptr;
}

KVXFRXMLLine* KVXFRXMLPar::lines(int index) const
{
    return index >= 0 && index < m_lines.count() ? m_lines.at(index) : nullptr;
}

KVXFRXMLLine* KVXFRXMLPar::firstLine() const
{
    return m_lines.isEmpty() ? nullptr : m_lines.first();
}

KVXFRXMLLine* KVXFRXMLPar::lastLine() const
{
    return m_lines.isEmpty() ? nullptr : m_lines.last();
}

KVXFRXMLLine* KVXFRXMLPar::newLine()
{
    auto* line = new KVXFRXMLLine(this);
    m_lines.append(line);
    return line;
}

void KVXFRXMLPar::addLine(KVXFRXMLLine* line)
{
    insertLine(m_lines.count(), line);
}

void KVXFRXMLPar::insertLine(int index, KVXFRXMLLine* line)
{
    // Binding the line to this paragraph first lets it reach the block and page through par().
    line->setPar(this);
    m_lines.insert(index, line);
}

QRectF KVXFRXMLPar::coords() const
{
    QRectF rect;
    for (int i = 0; i < m_lines.count(); ++i)
        rect = i == 0 ? m_lines.at(i)->coords() : rect.united(m_lines.at(i)->coords());
    return rect;
}

QString KVXFRXMLPar::text() const
{
    QString result;
    for (const KVXFRXMLLine* line : m_lines)
        kvxfrxmltext::appendPart(result, line->text());
    return result;
}

bool KVXFRXMLPar::isBlankSpace() const
{
    // A paragraph without lines counts as blank, since all_of is true for an empty range.
    return std::all_of(m_lines.cbegin(), m_lines.cend(),
                       [](const KVXFRXMLLine* l) { return l->isBlankSpace(); });
}

KVXFRXMLPar* KVXFRXMLPar::clone() const
{
    auto* par = new KVXFRXMLPar(m_cell);
    // The constructor derives the block from the cell, which gives null for a paragraph outside a
    // table, so the block is copied separately.
    par->m_block = m_block;
    for (const KVXFRXMLLine* line : m_lines)
        par->addLine(line->clone());
    return par;
}

void KVXFRXMLPar::debugInfo() const
{
    qDebug().noquote() << text();
}

bool KVXFRXMLPar::mergerLine(KVXFRXMLLine* line)
{
    if (m_lines.isEmpty()) {
        insertLine(0, line->clone());
        return true;
    }
    // The result tells where the paragraph lies as seen from the line: rptTop means the paragraph
    // is above, so the line goes to the end, and rptBottom puts it at the front. For rptSame
    // nothing is added.
    const KVXRectPositionType p = getRectPositionType(coords(), line->coords());
    switch (p) {
    case rptLeft:
    case rptRight:
        // Beside the paragraph: join the first line on the same side, or go in above a line it lies above.
        for (int j = 0; j < m_lines.count(); ++j) {
            const KVXRectPositionType q = getRectPositionType(m_lines.at(j)->coords(), line->coords());
            if (q == p) {
                m_lines.at(j)->mergerLine(line, p);
                break;
            }
            if (q == rptBottom) {
                insertLine(j, line->clone());
                break;
            }
            if (j == m_lines.count() - 1) {
                addLine(line->clone());
                break;
            }
        }
        break;
    case rptTop:
        addLine(line->clone());
        break;
    case rptBottom:
        insertLine(0, line->clone());
        break;
    case rptSame:
        break;
    }
    return true;
}
