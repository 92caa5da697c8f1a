// The OCR result model: bounds, links, joined texts, rectangle folding and clones.
#include "FRXMLBuilders.h"
#include "KVXFRXMLBlock.h"
#include "KVXFRXMLCell.h"
#include "KVXFRXMLETender.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLPage.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLRow.h"
#include "KVXFRXMLWord.h"

#include <gtest/gtest.h>

#include <memory>

// Reaches the block's private row removal.
class KVXFRXMLBlockTest
{
public:
    static void removeLastRow(KVXFRXMLBlock* block) { block->removeLastRow(); }
};

TEST(KVXFRXMLModel, IndexesOutsideTheListGiveNull)
{
    KVXFRXMLETender tender;
    KVXFRXMLPage* page = tender.newPage();
    KVXFRXMLBlock* block = page->newBlock();
    KVXFRXMLRow* row = block->newRow();
    KVXFRXMLCell* cell = row->newCell();
    KVXFRXMLLine* line = cell->newLine();
    line->newWord();
    EXPECT_EQ(tender.pages(0), page);
    for (int bad : {-1, 1}) {
        EXPECT_EQ(tender.pages(bad), nullptr);
        EXPECT_EQ(page->blocks(bad), nullptr);
        EXPECT_EQ(block->rows(bad), nullptr);
        EXPECT_EQ(block->pars(bad), nullptr);
        EXPECT_EQ(row->cells(bad), nullptr);
        EXPECT_EQ(cell->pars(bad), nullptr);
        EXPECT_EQ(cell->pars(0)->lines(bad), nullptr);
        EXPECT_EQ(line->words(bad), nullptr);
    }
    EXPECT_EQ(page->getFirstBlock(fbtTable), nullptr);
    EXPECT_EQ(block->page(), page);
    EXPECT_EQ(cell->pars(0)->block(), block);
}

TEST(KVXFRXMLModel, RowListBoundsAndRemoveLastRowLinks)
{
    KVXFRXMLBlock block(nullptr);
    for (int i = 0; i < 5; ++i)
        block.newRow();
    for (int n : {0, -1, 5, 9})
        EXPECT_EQ(block.rowList(n).count(), 5) << n;
    EXPECT_EQ(block.rowList(2), QList<KVXFRXMLRow*>({block.rows(0), block.rows(1)}));
    EXPECT_EQ(block.rows(0)->nextRow(), block.rows(1));
    EXPECT_EQ(block.rows(1)->prevRow(), block.rows(0));

    KVXFRXMLBlock two(nullptr);
    two.newRow();
    two.newRow();
    KVXFRXMLBlockTest::removeLastRow(&two);
    EXPECT_EQ(two.rowCount(), 1);
    EXPECT_EQ(two.lastRow()->nextRow(), nullptr);
    KVXFRXMLBlockTest::removeLastRow(&two);
    EXPECT_EQ(two.rowCount(), 0);
    KVXFRXMLBlockTest::removeLastRow(&two);
    EXPECT_EQ(two.lastRow(), nullptr);
}

TEST(KVXFRXMLModel, JoinedTextsKeepLaterEmptyParts)
{
    KVXFRXMLRow row(nullptr, nullptr);
    KVXFRXMLCell* cell = row.newCell();
    for (const char* text : {"a", "", "b"})
        addLine(cell->newPar(), QRectF(0, 0, 10, 10), QString::fromLatin1(text));
    EXPECT_EQ(cell->text(), QStringLiteral("a\n\nb"));
    KVXFRXMLCell* second = row.newCell();
    for (const char* text : {"", "b"})
        addLine(second->newPar(), QRectF(0, 0, 10, 10), QString::fromLatin1(text));
    EXPECT_EQ(second->text(), QStringLiteral("b"));
    KVXFRXMLLine* line = second->lastLine();
    line->newWord()->setText(QStringLiteral("c"));
    EXPECT_EQ(line->text(), QStringLiteral("b c"));
}

TEST(KVXFRXMLModel, RectangleFoldingRules)
{
    KVXFRXMLRow row(nullptr, nullptr);
    row.newCell(); // no paragraph: its empty rectangle is replaced, not united
    KVXFRXMLCell* cell = row.newCell();
    addLine(cell->newPar(), QRectF(50, 40, 10, 10), QStringLiteral("x"));
    EXPECT_EQ(row.lineCoords(), QRectF(50, 40, 10, 10));

    KVXFRXMLLine line(nullptr);
    line.reCalcCoords();
    EXPECT_EQ(line.coords(), QRectF());
    line.newWord()->setCoords(QRectF(0, 0, 10, 10));
    line.newWord()->setCoords(QRectF(20, 0, 10, 10));
    line.reCalcCoords();
    EXPECT_EQ(line.coords(), QRectF(0, 0, 30, 10));
}

TEST(KVXFRXMLModel, BlankSpaceSpansAndHeightOfEmptyRows)
{
    KVXFRXMLLine line(nullptr);
    EXPECT_TRUE(line.isBlankSpace());
    line.newWord()->setText(QStringLiteral(" "));
    EXPECT_FALSE(line.isBlankSpace());

    KVXFRXMLRow row(nullptr, nullptr);
    row.setCoords(QRectF(0, 0, 10, 10));
    EXPECT_EQ(row.maxSpan().rowSpan, 0);
    EXPECT_EQ(row.maxSpan().colSpan, 0);
    row.reCalcHeight();
    EXPECT_EQ(row.coords().height(), 0);
    EXPECT_TRUE(row.isBlankSpace());
    EXPECT_EQ(row.maxParCount(), 0);
}

TEST(KVXFRXMLModel, ClonesAreDeepAndKeepTheirRectangle)
{
    KVXFRXMLBlock block(nullptr);
    KVXFRXMLRow* row = block.newRow();
    row->setCoords(QRectF(0, 0, 300, 40));
    KVXFRXMLCell* cell = row->newCell();
    cell->setColSpan(2);
    addLine(cell->newPar(), QRectF(5, 5, 20, 10), QStringLiteral("text"));
    cell->setCoords(QRectF(0, 0, 100, 40));

    std::unique_ptr<KVXFRXMLCell> copy(cell->clone());
    EXPECT_EQ(copy->coords(), QRectF(0, 0, 100, 40));
    EXPECT_EQ(copy->colSpan(), 2);
    EXPECT_EQ(copy->text(), QStringLiteral("text"));
    EXPECT_NE(copy->firstLine(), cell->firstLine());
    EXPECT_EQ(copy->pars(0)->cell(), copy.get());

    std::unique_ptr<KVXFRXMLRow> rowCopy(row->clone());
    EXPECT_EQ(rowCopy->coords(), row->coords());
    EXPECT_EQ(rowCopy->prevRow(), nullptr);
    EXPECT_EQ(rowCopy->nextRow(), nullptr);
    EXPECT_EQ(rowCopy->cells(0)->row(), rowCopy.get());
    EXPECT_EQ(rowCopy->cells(0)->text(), QStringLiteral("text"));
}
