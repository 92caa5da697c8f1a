/*
 * Owns a table cell's paragraphs and derives its text, lines and rectangles from them. The stored
 * rectangle is separate state: addPar widens it, reCalcCoords rebuilds it, and lineCoords computes
 * one without storing it. mergerCell compares two cells' rectangles, has doMergerCell spread the
 * other cell's lines over the paragraphs here, and then sets the merged rectangle.
 */
#include "KVXFRXMLCell.h"

#include "KVXFRXMLLine.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLText.h"

#include <QDebug>

#include <algorithm>

using namespace kvxmathutils;

KVXFRXMLCell::KVXFRXMLCell(KVXFRXMLRow* row) : m_row(row) {}

KVXFRXMLCell::~KVXFRXMLCell()
{
    qDeleteAll(m_pars);
}

KVXFRXMLPar* KVXFRXMLCell::pars(int index) const
{
    return index >= 0 && index < m_pars.count() ? m_pars.at(index) : nullptr;
}

bool KVXFRXMLCell::hasLine() const
{
    return std::any_of(m_pars.cbegin(), m_pars.cend(),
                       [](const KVXFRXMLPar* p) { return p->lineCount() > 0; });
}

KVXFRXMLLine* KVXFRXMLCell::firstLine() const
{
    // Asks the first paragraph alone, even when only a later one has lines.
    return m_pars.isEmpty() ? nullptr : m_pars.first()->firstLine();
}

KVXFRXMLLine* KVXFRXMLCell::lastLine() const
{
    return m_pars.isEmpty() ? nullptr : m_pars.last()->lastLine();
}

QList<KVXFRXMLLine*> KVXFRXMLCell::lineList() const
{
    QList<KVXFRXMLLine*> lines;
    for (const KVXFRXMLPar* par : m_pars)
        lines += par->lineList();
    return lines;
}

void KVXFRXMLCell::addPar(KVXFRXMLPar* par)
{
    par->setCell(this);
    m_pars.append(par);
    kvxfrxmltext::foldRect(m_coords, par->coords());
}

KVXFRXMLPar* KVXFRXMLCell::newPar()
{
    auto* par = new KVXFRXMLPar(this);
    addPar(par);
    return par;
}

KVXFRXMLLine* KVXFRXMLCell::newLine()
{
    if (m_pars.isEmpty())
        addPar(new KVXFRXMLPar(this));
    return m_pars.last()->newLine();
}

QString KVXFRXMLCell::text() const
{
    QString result;
    for (const KVXFRXMLPar* par : m_pars)
        kvxfrxmltext::appendPart(result, par->text());
    return result;
}

QRectF KVXFRXMLCell::lineCoords() const
{
    QRectF rect;
    for (int i = 0; i < m_pars.count(); ++i)
        rect = i == 0 ? m_pars.at(i)->coords() : rect.united(m_pars.at(i)->coords());
    return rect;
}

void KVXFRXMLCell::reCalcCoords()
{
    QRectF rect;
    for (const KVXFRXMLPar* par : m_pars)
        kvxfrxmltext::foldRect(rect, par->coords());
    m_coords = rect;
}

bool KVXFRXMLCell::isBlankSpace() const
{
    // A cell without paragraphs counts as blank.
    return std::all_of(m_pars.cbegin(), m_pars.cend(),
                       [](const KVXFRXMLPar* p) { return p->isBlankSpace(); });
}

KVXFRXMLCell* KVXFRXMLCell::clone() const
{
    auto* cell = new KVXFRXMLCell(m_row);
    cell->m_colSpan = m_colSpan;
    cell->m_rowSpan = m_rowSpan;
    for (const KVXFRXMLPar* par : m_pars)
        cell->addPar(par->clone());
    // Comes after the loop because addPar changes the copy's rectangle, while the original may
    // have been set by setCoords. The copy keeps the row pointer but is not added to that row; the
    // caller owns it.
    cell->m_coords = m_coords;
    return cell;
}

void KVXFRXMLCell::debugInfo() const
{
    qDebug() << "KVXFRXMLCell";
    qDebug().noquote() << "Value:" << text();
    qDebug() << "Text Coords:" << lineCoords();
    qDebug().noquote().nospace() << "Coords:" << m_coords.x() << "," << m_coords.y() << ","
                                 << m_coords.x() + m_coords.width() << ","
                                 << m_coords.y() + m_coords.height();
}

bool KVXFRXMLCell::doMergerCell(KVXFRXMLCell* other)
{
    // The loop needs at least one paragraph, or the lines would be dropped.
    if (m_pars.isEmpty())
        addPar(new KVXFRXMLPar(this));
    QList<KVXFRXMLLine*> lines = other->lineList();
    bool result = true;
    int index = 0;
    // Each round either takes a line or moves to the next paragraph, so the loop ends. A paragraph
    // takes a line that lies beside or above it, and the last paragraph takes whatever remains.
    // The list is a copy, so the other cell keeps its lines.
    while (index < m_pars.count() && !lines.isEmpty()) {
        KVXFRXMLPar* par = m_pars.at(index);
        const KVXRectPositionType p = getRectPositionType(par->coords(), lines.first()->coords());
        const bool besideOrAbove = p == rptLeft || p == rptRight || p == rptBottom;
        if (besideOrAbove || index == m_pars.count() - 1)
            result = par->mergerLine(lines.takeFirst());
        else
            ++index;
    }
    return result;
}

bool KVXFRXMLCell::mergerCell(KVXFRXMLCell* other)
{
    const KVXRectPositionType p = getRectPositionType(m_coords, other->coords());
    // Equal rectangles are not merged; that is a success only if the other cell has no lines to
    // lose.
    if (p == rptSame)
        return !other->hasLine();
    // Saved first because doMergerCell may add a paragraph, which changes m_coords.
    const QRectF before = m_coords;
    if (!doMergerCell(other))
        return false;
    const QRectF theirs = other->coords();
    if (p == rptLeft || p == rptRight) {
        m_coords = before.united(theirs);
    } else {
        // Stacked cells keep this cell's x and width and add up the heights: (0, 0, 100, 20) and
        // (0, 20, 100, 30) give (0, 0, 100, 50).
        m_coords = QRectF(before.x(), qMin(before.y(), theirs.y()), before.width(),
                          before.height() + theirs.height());
    }
    return true;
}
