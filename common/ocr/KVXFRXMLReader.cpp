/*
 * Turns an OCR result file into a tree of pages, blocks, rows, cells, paragraphs, lines and words
 * by walking the XML from the top down. At each level the parent object creates or receives the
 * child before the child's node is read, because the child finds its page, and with it the
 * rotation, through its parents. Attributes are read before content, since the content depends on
 * the type, position and font set there. The page keeps its OCR size until its content is done, as
 * the rotation of each rectangle needs it. A separate part, mergerRow, joins two table rows that
 * are already in the model.
 */
#include "KVXFRXMLReader.h"

#include "KVXFRXMLBlock.h"
#include "KVXFRXMLCell.h"
#include "KVXFRXMLETender.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLPage.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLRow.h"
#include "KVXFRXMLWord.h"
#include "KVXXMLDocument.h"
#include "VNLPaths.h"
#include "VNLStrings.h"
#include "VNLXMLDocument.h"

#include <QDomElement>

using namespace kvxmathutils;

namespace {

// The direct child elements of node, in order, whose tag equals name.
QList<VNLXMLNode> childElements(const VNLXMLNode& node, const QString& name, Qt::CaseSensitivity cs)
{
    // Looks at one level of the tree and does not descend, so a tag of the same name nested deeper
    // is not picked up.
    QList<VNLXMLNode> children;
    for (QDomNode child = node.domNode().firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName().compare(name, cs) == 0)
            children.append(VNLXMLNode(child));
    }
    return children;
}

QList<VNLXMLNode> descendants(const VNLXMLNode& node, const QString& name)
{
    QList<VNLXMLNode> result;
    KVXXMLDocument::elementsByTagName(node, name, result);
    return result;
}

// An element's attributes, looked up where they are rather than copied into a dictionary first; a missing
// one reads as an empty text.
struct Attributes
{
    explicit Attributes(const VNLXMLNode& node) : element(node.domNode().toElement()) {}
    QString text(const QString& name) const { return element.attribute(name); }
    int toInt(const QString& name) const { return strToIntDef(text(name), 0); }
    bool toBool(const QString& name) const { return strToBoolDef(text(name), false); }
    double toFloat(const QString& name) const { return strToFloatDef(text(name), 0.0); }
    bool has(const QString& name) const { return element.hasAttribute(name); }
    // The rectangle of the l, t, r and b edges.
    QRectF edges() const
    {
        // The file gives edges while QRectF wants a size: l=100, t=50, r=300, b=90 becomes x 100,
        // y 50, width 200, height 40. A missing edge counts as 0.
        const int l = toInt(QStringLiteral("l")), t = toInt(QStringLiteral("t"));
        return QRectF(l, t, toInt(QStringLiteral("r")) - l, toInt(QStringLiteral("b")) - t);
    }

    QDomElement element;
};

// Converts a rectangle from OCR coordinates to the upright page. It uses the page's current width
// and height, so it must run while those still hold the values from the file. Without a page the
// rectangle is returned as it is.
QRectF upright(const KVXFRXMLPage* page, const QRectF& rect)
{
    if (!page)
        return rect;
    return rotateOcr2IdentCoords(page->rotationType(), page->width(), page->height(), rect);
}

// Works for lines in table cells as well, because a paragraph made for a cell takes its block from
// the cell's row. Any missing link on the way gives null, and upright then leaves the rectangle
// alone.
const KVXFRXMLPage* pageOfLine(const KVXFRXMLLine* line)
{
    const KVXFRXMLPar* par = line ? line->par() : nullptr;
    return par && par->block() ? par->block()->page() : nullptr;
}

const KVXFRXMLPage* pageOfRow(const KVXFRXMLRow* row)
{
    return row && row->block() ? row->block()->page() : nullptr;
}

// The attribute names and the font flags they switch, shared by the line's formatting and the
// single words, so a style added here is read in both places.
const struct
{
    const char* name;
    KVXMicroFont::KVXFontStyle style;
} kStyles[] = {{"bold", KVXMicroFont::FontBold},
               {"underline", KVXMicroFont::FontUnderline},
               {"italic", KVXMicroFont::FontItalic}};

void setStyle(KVXMicroFont& font, KVXMicroFont::KVXFontStyle style, bool on)
{
    // Changes the one flag and keeps the others: switching bold off on a bold italic font leaves
    // italic.
    font.setFontStyle(on ? font.fontStyle() | style : font.fontStyle() & ~style);
}

} // namespace

KVXFRXMLReader::KVXFRXMLReader() = default;

KVXFRXMLReader::~KVXFRXMLReader() = default;

KVXFRXMLETender* KVXFRXMLReader::readFromFile(const QString& fileName)
{
    auto* tender = new KVXFRXMLETender();
    if (!fileExists(fileName))
        return tender;
    VNLXMLDocument document;
    document.loadFromFile(fileName);
    VNLXMLNode root = document.documentElement();
    // Without a root element there is nothing to walk, and the caller gets the document with no
    // pages.
    if (!root.isNull())
        readTender(root, tender);
    return tender;
}

void KVXFRXMLReader::readTender(VNLXMLNode& node, KVXFRXMLETender* tender)
{
    for (VNLXMLNode pageNode : childElements(node, QStringLiteral("page"), Qt::CaseSensitive))
        readPage(pageNode, tender->newPage());
}

void KVXFRXMLReader::readPage(VNLXMLNode& node, KVXFRXMLPage* page)
{
    // Rotation and size have to be known before the content is read, because the rectangles below
    // are turned with them.
    readPageAttr(node, page);
    readPageContent(node, page);
    // The blocks were turned with the OCR page's size; the page itself turns last.
    const QRectF size = rotateOcr2IdentCoords(page->rotationType(), page->width(), page->height(),
                                              QRectF(0, 0, page->width(), page->height()));
    // The casts cut off any fraction, as the page stores whole units.
    page->setWidth(static_cast<int>(size.width()));
    page->setHeigt(static_cast<int>(size.height()));
}

void KVXFRXMLReader::readPageAttr(VNLXMLNode& node, KVXFRXMLPage* page)
{
    Attributes attrs(node);
    // A missing attribute reads as an empty text, which matches no keyword and gives rtNone.
    page->setRotationType(strToRotationType(attrs.text(QStringLiteral("rotation"))));
    page->setWidth(attrs.toInt(QStringLiteral("width")));
    page->setHeigt(attrs.toInt(QStringLiteral("height")));
    page->setResolution(attrs.toInt(QStringLiteral("resolution")));
}

void KVXFRXMLReader::readPageContent(VNLXMLNode& node, KVXFRXMLPage* page)
{
    for (VNLXMLNode blockNode : childElements(node, QStringLiteral("block"), Qt::CaseSensitive))
        readBlock(blockNode, page->newBlock());
}

void KVXFRXMLReader::readBlock(VNLXMLNode& node, KVXFRXMLBlock* block)
{
    // The type decides whether rows or paragraphs are read next, and the rows are laid out from
    // the block's rectangle, so both must be set first.
    readBlockAttr(node, block);
    readBlockContent(node, block);
}

void KVXFRXMLReader::readBlockAttr(VNLXMLNode& node, KVXFRXMLBlock* block)
{
    Attributes attrs(node);
    block->setBlockType(strToBlockType(attrs.text(QStringLiteral("blockType"))));
    block->setCoords(upright(block->page(), attrs.edges()));
}

void KVXFRXMLReader::readBlockContent(VNLXMLNode& node, KVXFRXMLBlock* block)
{
    // Paragraphs of a table are reached through its rows and cells, so the table branch returns
    // before the general search, which would list them a second time directly under the block.
    if (block->blockType() == fbtTable) {
        for (VNLXMLNode rowNode : descendants(node, QStringLiteral("row")))
            readRow(rowNode, block->newRow());
        return;
    }
    for (const VNLXMLNode& parNode : descendants(node, QStringLiteral("par")))
        readPar(parNode, block->newPar());
}

void KVXFRXMLReader::readRow(VNLXMLNode& node, KVXFRXMLRow* row)
{
    readRowAttr(node, row);
    readRowContent(node, row);
}

void KVXFRXMLReader::readRowAttr(VNLXMLNode&, KVXFRXMLRow* row)
{
    // Rows have no position in the file: each starts one unit below the one before.
    const QRectF block = row->block()->coords();
    // Relies on the previous row being complete, with its height already taken from its cells.
    // With a block top of 100 and a first row 30 high, the second row starts at 100 + 30 + 1 =
    // 131. The height stays 0 until readRowContent has read the cells.
    const KVXFRXMLRow* previous = row->prevRow();
    const double y = previous ? previous->coords().y() + previous->coords().height() + 1 : block.y();
    row->setCoords(QRectF(block.x(), y, block.width(), 0));
}

void KVXFRXMLReader::readRowContent(VNLXMLNode& node, KVXFRXMLRow* row)
{
    for (VNLXMLNode cellNode : childElements(node, QStringLiteral("cell"), Qt::CaseSensitive)) {
        // Must be fetched before newCell, which appends to the row: afterwards lastCell would
        // return the new cell itself.
        KVXFRXMLCell* previous = row->lastCell();
        readCell(cellNode, row->newCell(), previous);
    }
    // The height of the tallest cell becomes the row's height, which readRowAttr needs to place
    // the next row.
    row->reCalcHeight();
}

void KVXFRXMLReader::readCell(VNLXMLNode& node, KVXFRXMLCell* cell, KVXFRXMLCell* previous)
{
    readCellAttr(node, cell, previous);
    readCellContent(node, cell);
}

void KVXFRXMLReader::readCellAttr(VNLXMLNode& node, KVXFRXMLCell* cell, KVXFRXMLCell* previous)
{
    Attributes attrs(node);
    // Spans are set just when the file names them; otherwise the cell keeps the value it was
    // created with.
    if (attrs.has(QStringLiteral("rowSpan")))
        cell->setRowSpan(attrs.toInt(QStringLiteral("rowSpan")));
    if (attrs.has(QStringLiteral("colSpan")))
        cell->setColSpan(attrs.toInt(QStringLiteral("colSpan")));
    // The file gives cells a size but no position, so they are lined up from the left: the first
    // rectangle starts at the row's left edge, a later one at the right edge of the cell before
    // it. With a row at x 50 and a first cell 100 wide, the second starts at 150.
    const QRectF from = previous ? previous->coords() : cell->row()->coords();
    const double x = previous ? from.x() + from.width() : from.x();
    const QRectF rect(x, from.y(), attrs.toInt(QStringLiteral("width")),
                      attrs.toInt(QStringLiteral("height")));
    cell->setCoords(upright(pageOfRow(cell->row()), rect));
}

void KVXFRXMLReader::readCellContent(VNLXMLNode& node, KVXFRXMLCell* cell)
{
    for (const VNLXMLNode& parNode : descendants(node, QStringLiteral("par"))) {
        // The constructor links the paragraph to the cell but does not list it there, which addPar
        // does. The link has to exist before readPar, as the lines look up their page through it.
        auto* par = new KVXFRXMLPar(cell);
        cell->addPar(par);
        readPar(parNode, par);
    }
}

// The node comes by value because the callers loop over const references, while the read methods
// take a modifiable one.
void KVXFRXMLReader::readPar(VNLXMLNode node, KVXFRXMLPar* par)
{
    for (VNLXMLNode lineNode : descendants(node, QStringLiteral("line")))
        readLine(lineNode, par->newLine());
}

void KVXFRXMLReader::readLine(VNLXMLNode& node, KVXFRXMLLine* line)
{
    // The line's rectangle and font come first: a word without a position of its own borrows the
    // rectangle, and readWord adds its styles to the font.
    readLineAttr(node, line);
    readLineContent(node, line);
}

void KVXFRXMLReader::readLineAttr(VNLXMLNode& node, KVXFRXMLLine* line)
{
    Attributes attrs(node);
    line->setCoords(upright(pageOfLine(line), attrs.edges()));
    line->setBaseLine(attrs.toInt(QStringLiteral("baseline")));
    readLineFont(node, line);
}

void KVXFRXMLReader::readLineFont(VNLXMLNode& node, KVXFRXMLLine* line)
{
    const VNLXMLNode formatting = KVXXMLDocument::findChildElement(node, QStringLiteral("formatting"));
    // Without a formatting element the line keeps the font it was created with.
    if (formatting.isNull())
        return;
    Attributes attrs(formatting);
    // Starts from a default font, so attributes that are absent leave the defaults in place.
    KVXMicroFont font;
    for (const auto& entry : kStyles) {
        if (attrs.has(QLatin1String(entry.name)))
            setStyle(font, entry.style, attrs.toBool(QLatin1String(entry.name)));
    }
    if (attrs.has(QStringLiteral("ff")))
        font.setFontName(attrs.text(QStringLiteral("ff")));
    if (attrs.has(QStringLiteral("fs"))) {
        const double size = attrs.toFloat(QStringLiteral("fs"));
        // Keeps the size above zero: a value that is zero, negative or not a number ends up as
        // 0.1.
        font.setFontSizeF(size > 0 ? size : 0.1);
    }
    line->setFont(font);
}

void KVXFRXMLReader::readLineContent(VNLXMLNode& node, KVXFRXMLLine* line)
{
    for (const VNLXMLNode& formatting :
         childElements(node, QStringLiteral("formatting"), Qt::CaseInsensitive)) {
        const QList<VNLXMLNode> words = descendants(formatting, QStringLiteral("wordRecVariant"));
        // Formatting without word elements still carries text, so the whole text becomes one word.
        // It takes the line's rectangle, which is already upright and must not be turned again.
        if (words.isEmpty()) {
            KVXFRXMLWord* word = line->newWord();
            word->setText(formatting.value());
            word->setCoords(line->coords());
            continue;
        }
        for (const VNLXMLNode& wordNode : words)
            readWord(wordNode, line->newWord());
    }
}

void KVXFRXMLReader::readWord(VNLXMLNode node, KVXFRXMLWord* word)
{
    Attributes attrs(node);
    word->setText(node.value());
    KVXFRXMLLine* line = word->line();
    word->setCoords(upright(pageOfLine(line), attrs.edges()));
    // A style marked on a word is carried up to its line; a false value changes nothing.
    KVXMicroFont font = line->font();
    // Styles add up over the words of a line: after one word with bold set to true the line is
    // bold, and a later word with bold set to false is skipped because the flag is already on.
    for (const auto& entry : kStyles) {
        if (!font.getFontStyle(entry.style) && attrs.has(QLatin1String(entry.name)))
            setStyle(font, entry.style, attrs.toBool(QLatin1String(entry.name)));
    }
    // Writes the font back just when a style was added.
    if (font.fontStyle() != line->font().fontStyle())
        line->setFont(font);
}

KVXFRXMLBlockType KVXFRXMLReader::strToBlockType(const QString& text)
{
    // The position in this list is cast straight to KVXFRXMLBlockType, so the order must follow
    // the enum: "table", in any letter case, gives index 1. A new keyword has to go where its enum
    // value is.
    static const char* const keywords[] = {"Text",      "Table",         "Picture",   "Barcode",
                                           "Separator", "SeparatorsBox", "Checkmark", "GroupCheckmark"};
    for (int i = 0; i < int(sizeof(keywords) / sizeof(keywords[0])); ++i) {
        if (text.compare(QLatin1String(keywords[i]), Qt::CaseInsensitive) == 0)
            return static_cast<KVXFRXMLBlockType>(i);
    }
    return fbtNone;
}

KVXRotationType KVXFRXMLReader::strToRotationType(const QString& text)
{
    if (text.compare(QLatin1String("RotatedClockwise"), Qt::CaseInsensitive) == 0)
        return rt90;
    if (text.compare(QLatin1String("RotatedUpsideDown"), Qt::CaseInsensitive) == 0)
        return rt180;
    if (text.compare(QLatin1String("RotatedCounterclockwise"), Qt::CaseInsensitive) == 0)
        return rt270;
    return rtNone;
}

// Walks both rows at once, i over the row and k over the next one. A cell that reaches down uses
// up no cell of the next row; another cell takes as many as its colSpan. With A spanning two rows
// and 40 wide, then B, above a single X, A's rowSpan drops to 1, X moves right by 40 and B merges
// with X.
bool KVXFRXMLReader::mergerRow(KVXFRXMLRow* row, KVXFRXMLRow* next)
{
    if (row->isEmpty())
        return false;
    const KVXFRXMLSpan span = row->maxSpan();
    bool result = false;
    int k = 0;
    int offset = 0;
    // The count is read again on each pass, because merging and splitting change the number of
    // cells in the row.
    for (int i = 0; i < row->count(); ++i) {
        KVXFRXMLCell* cell = row->cells(i);
        if (span.rowSpan > 1 && cell->rowSpan() == span.rowSpan) {
            // The cell reaches into the next row, whose cells start further right by its width.
            cell->setRowSpan(cell->rowSpan() - 1);
            offset += cell->width();
            continue;
        }
        QList<KVXFRXMLCell*> list = next->getCellList(k, cell->colSpan());
        // getCellList gives the full number or nothing, so a next row that runs out of cells ends
        // the merge: asking for 2 cells from k = 1 in a row of 2 gives none.
        if (list.isEmpty()) {
            result = false;
            break;
        }
        // Moves the next row's own cells, not copies, so that row is changed as well, even when
        // the merge fails later.
        if (offset > 0)
            moveCell(list, offset);
        // A single cell below that spans several columns lies under as many cells here, so those
        // are joined into one before it is merged in. Several cells below one cell here go the
        // other way: the upper cell is split to match them.
        if (list.count() == 1) {
            if (list.first()->colSpan() > 1)
                row->mergerCell(i, list.first()->colSpan());
            result = row->cells(i)->mergerCell(list.first());
        } else {
            result = row->splitCell(i, list);
        }
        if (!result)
            break;
        // A split into 3 puts three cells where one was, so i skips 2 more and the loop's own step
        // reaches the next unmerged cell, while k passes the 3 cells used up.
        k += list.count();
        i += list.count() - 1;
    }
    if (result)
        row->reCalcHeight();
    return result;
}

void KVXFRXMLReader::moveCell(QList<KVXFRXMLCell*>& cells, int offset)
{
    // Shifts to the right by offset; size and vertical position stay.
    for (KVXFRXMLCell* cell : cells)
        cell->setCoords(cell->coords().translated(offset, 0));
}
