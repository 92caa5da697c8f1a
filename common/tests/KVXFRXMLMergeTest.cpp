// Words and sentences of a line, merging lines, cells and table rows, and table rows from text lines.
#include "FRXMLBuilders.h"
#include "KVXFRXMLBlock.h"
#include "KVXFRXMLCell.h"
#include "KVXFRXMLETender.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLPage.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLReader.h"
#include "KVXFRXMLRow.h"
#include "KVXFRXMLRowMgr.h"
#include "KVXFRXMLWord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace kvxmathutils;

namespace {

// A line of words of the given widths and x positions, one character each unless given.
void fillWords(KVXFRXMLLine& line, const QList<QPair<double, double>>& xw, int chars = 1)
{
    // All the words share one top and height, so only their x positions and widths can influence a
    // result.
    for (const auto& p : xw)
        addWord(&line, QString(chars, QLatin1Char('w')), QRectF(p.first, 0, p.second, 10));
}

// Makes mergerRow callable from a test, which drives it without reading a document.
class ReaderAccess : public KVXFRXMLReader
{
public:
    using KVXFRXMLReader::mergerRow;
};

} // namespace

TEST(KVXFRXMLLineText, AverageWidthDropsOutliers)
{
    // In the first case 10.0 is dropped and (1.0 + 1.2 + 1.1) / 3 gives 1.1. In the second the
    // outlier is the small 0.2, and (5.0 + 5.5 + 6.0) / 3 gives 5.5. A line without words gives 0.
    const struct
    {
        QList<double> widths;
        double average;
    } cases[] = {{{1.0, 1.2, 1.1, 10.0}, 1.1}, {{0.2, 5.0, 5.5, 6.0}, 5.5}, {{}, 0}};
    for (const auto& c : cases) {
        KVXFRXMLLine line(nullptr);
        double x = 0;
        for (double w : c.widths) {
            addWord(&line, QStringLiteral("a"), QRectF(x, 0, w, 10));
            x += 20;
        }
        EXPECT_NEAR(line.getAverCharWidth(), c.average, 1e-9);
    }
    KVXFRXMLLine empty(nullptr);
    // A word without characters has a width but nothing to divide it by, so it must not take part
    // in the average.
    addWord(&empty, QString(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(empty.getAverCharWidth(), 0);
}

TEST(KVXFRXMLLineText, SentencesSplitOnGapsWiderThanTwoCharacters)
{
    // At width 5 the limit is 10, and a gap of exactly 10 does not split. At 5.9 a gap of 11
    // already splits although twice the width is 11.8, so the limit follows the whole part of the
    // width, 5, and is again 10.
    const struct
    {
        double charWidth;
        double gap;
        int sentences;
    } cases[] = {{5, 10, 1}, {5, 11, 2}, {5.9, 11, 2}, {5.9, 10, 1}};
    for (const auto& c : cases) {
        KVXFRXMLLine line(nullptr);
        fillWords(line, {{0, c.charWidth * 2}, {c.charWidth * 2 + c.gap, c.charWidth * 2}}, 2);
        const auto result = line.mergeWordsToSentences(QRectF(0, 0, 1000, 10));
        EXPECT_EQ(result.count(), c.sentences) << c.charWidth << " gap " << c.gap;
    }
}

TEST(KVXFRXMLLineText, WalkStopsAtTheAreasRightEdge)
{
    // The area runs from x 45 to 100. The word "left" ends at 40 and is passed over, "in" lies
    // inside, and "stop" begins exactly at the right edge and ends the walk. Words are visited in
    // list order, so "late" is not reached although its 60 to 90 would fit.
    KVXFRXMLLine line(nullptr);
    addWord(&line, QStringLiteral("left"), QRectF(0, 0, 40, 10));
    addWord(&line, QStringLiteral("in"), QRectF(50, 0, 20, 10));
    addWord(&line, QStringLiteral("stop"), QRectF(100, 0, 40, 10));
    addWord(&line, QStringLiteral("late"), QRectF(60, 0, 30, 10)); // after the stop, though inside
    QRectF rect;
    EXPECT_EQ(line.getText(QRectF(45, 0, 55, 10), rect), QStringLiteral("in"));
    EXPECT_EQ(rect, QRectF(50, 0, 20, 10));
    const auto sentences = line.mergeWordsToSentences(QRectF(45, 0, 55, 10));
    ASSERT_EQ(sentences.count(), 1);
    EXPECT_EQ(sentences[0].first, QStringLiteral("in"));
    EXPECT_TRUE(line.mergeWordsToSentences(QRectF(500, 0, 10, 10)).isEmpty());
    // The rectangle still holds the earlier hit here, so this shows that a search without a hit
    // resets it.
    EXPECT_EQ(line.getText(QRectF(500, 0, 10, 10), rect), QString());
    EXPECT_EQ(rect, QRectF());
}

TEST(KVXFRXMLLineText, AddWordsAndAppend)
{
    KVXFRXMLLine source(nullptr);
    addWord(&source, QStringLiteral("b"), QRectF(100, 0, 10, 10));
    // Only borrows the word from source. It is passed to three lines, and source must still own it
    // at the end.
    QList<KVXFRXMLWord*> right{source.words(0)};

    KVXFRXMLLine line(nullptr);
    addWord(&line, QStringLiteral("a"), QRectF(50, 0, 10, 10));
    // The new word starts at 100, right of the end of "a" at 60, so it goes behind and the line
    // grows to 50 through 110.
    line.addWords(right);
    EXPECT_EQ(line.text(), QStringLiteral("a b"));
    EXPECT_EQ(line.coords(), QRectF(50, 0, 60, 10));

    KVXFRXMLLine front(nullptr);
    // The added word ends at 110, exactly where "c" begins. Touching is not overlapping, so it is
    // accepted and placed in front.
    addWord(&front, QStringLiteral("c"), QRectF(110, 0, 10, 10));
    front.addWords(right);
    EXPECT_EQ(front.text(), QStringLiteral("b c"));

    KVXFRXMLLine overlap(nullptr);
    // This word covers 95 to 105 and the added one 100 to 110. Overlapping words are not taken in,
    // so the text and the average width both stay as they were.
    addWord(&overlap, QStringLiteral("d"), QRectF(95, 0, 10, 10));
    const double before = overlap.getAverCharWidth();
    overlap.addWords(right);
    EXPECT_EQ(overlap.text(), QStringLiteral("d"));
    EXPECT_EQ(overlap.getAverCharWidth(), before);
    EXPECT_EQ(source.count(), 1);

    KVXFRXMLWord word(nullptr), left(nullptr);
    word.setText(QStringLiteral("x"));
    word.setCoords(QRectF(20, 0, 10, 10));
    left.setText(QStringLiteral("y"));
    left.setCoords(QRectF(0, 0, 10, 10));
    // The appended word lies further left, so its text goes in front and the rectangle grows to 0
    // through 30, gap included.
    word.append(&left);
    EXPECT_EQ(word.text(), QStringLiteral("y x"));
    EXPECT_EQ(word.coords(), QRectF(0, 0, 30, 10));
}

TEST(KVXFRXMLMerge, LineIntoParagraph)
{
    // The cast gives the null pointer a type and so selects the constructor that takes a block.
    KVXFRXMLPar par(static_cast<KVXFRXMLBlock*>(nullptr));
    addLine(&par, QRectF(0, 0, 50, 10), QStringLiteral("one"));
    addLine(&par, QRectF(0, 20, 50, 10), QStringLiteral("two"));
    KVXFRXMLPar other(static_cast<KVXFRXMLBlock*>(nullptr));
    KVXFRXMLLine* beside = addLine(&other, QRectF(60, 20, 30, 10), QStringLiteral("side"));
    KVXFRXMLLine* below = addLine(&other, QRectF(0, 40, 50, 10), QStringLiteral("below"));
    KVXFRXMLLine* above = addLine(&other, QRectF(0, -20, 50, 10), QStringLiteral("above"));

    EXPECT_TRUE(par.mergerLine(beside));
    EXPECT_EQ(par.lineCount(), 2);
    EXPECT_EQ(par.lines(0)->text(), QStringLiteral("one side"));
    // New lines are placed by their vertical position and not by the order of the calls: y 40 goes
    // to the end and y -20 to the front.
    par.mergerLine(below);
    par.mergerLine(above);
    EXPECT_EQ(par.text(), QStringLiteral("above\none side\ntwo\nbelow"));
    EXPECT_EQ(par.lines(0)->par(), &par);

    KVXFRXMLPar same(static_cast<KVXFRXMLBlock*>(nullptr));
    // Merging a line into the paragraph that already holds it must not double the text.
    KVXFRXMLLine* only = addLine(&same, QRectF(0, 0, 50, 10), QStringLiteral("x"));
    same.mergerLine(only);
    EXPECT_EQ(same.text(), QStringLiteral("x"));
    EXPECT_EQ(other.lineCount(), 3); // the sources stay
}

TEST(KVXFRXMLMerge, CellIntoCell)
{
    KVXFRXMLRow row(nullptr, nullptr);
    KVXFRXMLCell* top = row.newCell();
    addLine(top->newPar(), QRectF(0, 0, 100, 20), QStringLiteral("top"));
    top->setCoords(QRectF(0, 0, 100, 20));
    KVXFRXMLCell* bottom = row.newCell();
    addLine(bottom->newPar(), QRectF(0, 20, 100, 30), QStringLiteral("bottom"));
    bottom->setCoords(QRectF(0, 20, 100, 30));

    // Merging changes the receiving cell, so clones take that part and the originals can serve as
    // input for both directions. The caller owns a clone.
    std::unique_ptr<KVXFRXMLCell> a(top->clone()), b(bottom->clone());
    EXPECT_TRUE(a->mergerCell(bottom));
    EXPECT_EQ(a->coords(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(a->text(), QStringLiteral("top\nbottom"));
    EXPECT_TRUE(b->mergerCell(top));
    EXPECT_EQ(b->coords(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(bottom->text(), QStringLiteral("bottom"));

    // The twin has the same rectangle but no paragraph. Merging it into the filled cell succeeds,
    // while the opposite direction is refused.
    KVXFRXMLCell* twin = row.newCell();
    twin->setCoords(top->coords());
    std::unique_ptr<KVXFRXMLCell> c(top->clone());
    EXPECT_TRUE(c->mergerCell(twin));
    EXPECT_FALSE(twin->mergerCell(c.get()));
}

TEST(KVXFRXMLMerge, MatchCellListsAndRowCellMerging)
{
    KVXFRXMLRow row(nullptr, nullptr);
    // The cells cover 0 to 10, 10 to 20, 20 to 30 and 30 to 40, and each has its own x as text, so
    // a result shows which cells went into it.
    for (int x : {0, 10, 20, 30}) {
        KVXFRXMLCell* cell = row.newCell();
        addLine(cell->newPar(), QRectF(x, 0, 10, 10), QString::number(x));
        cell->setWidth(10);
    }
    // The area from 5 to 15 overlaps the first two cells. The next one starts at 40, where the
    // last cell ends, and a shared edge alone is no match.
    QRectF area(5, 0, 10, 10);
    EXPECT_EQ(row.matchCell(area), QList<KVXFRXMLCell*>({row.cells(0), row.cells(1)}));
    QRectF touching(40, 0, 10, 10);
    EXPECT_TRUE(row.matchCell(touching).isEmpty());
    // The arguments are a start index and a count. Cells 2 to 4 would be needed but the last index
    // is 3, and the request is refused as a whole instead of being shortened.
    EXPECT_TRUE(row.getCellList(2, 3).isEmpty());
    EXPECT_EQ(row.getCellList(1, 3).count(), 3);
    EXPECT_TRUE(row.getCellList(-1, 2).isEmpty());
    EXPECT_TRUE(row.getCellList(0, 0).isEmpty());

    // Starting at 3, two cells would run past the end, so nothing is merged. Cells 0 and 1 then
    // become one and the row shrinks from four cells to three.
    EXPECT_FALSE(row.mergerCell(3, 2));
    EXPECT_TRUE(row.mergerCell(0, 2));
    EXPECT_EQ(row.count(), 3);
    EXPECT_EQ(row.cells(0)->text(), QStringLiteral("0 10"));
    // Without pieces to split along, the call fails and leaves the row as it is.
    QList<KVXFRXMLCell*> none;
    EXPECT_FALSE(row.splitCell(0, none));
    EXPECT_EQ(row.count(), 3);
}

TEST(KVXFRXMLMerge, SplitCellAlongTheNextRow)
{
    KVXFRXMLBlock block(nullptr);
    block.setBlockType(fbtTable);
    KVXFRXMLRow* row = block.newRow();
    KVXFRXMLCell* wide = row->newCell();
    addLine(wide->newPar(), QRectF(0, 0, 100, 10), QStringLiteral("wide"));
    wide->setCoords(QRectF(0, 0, 100, 20));
    KVXFRXMLRow* next = block.newRow();
    for (int x : {0, 60}) {
        KVXFRXMLCell* cell = next->newCell();
        cell->setCoords(QRectF(x, 20, x == 0 ? 60 : 40, 20));
    }
    // The cells of the next row only lend their edges: the cell from 0 to 100 is cut at 60 into
    // widths 60 and 40. The lent cells stay in their own row, whose count is checked last.
    QList<KVXFRXMLCell*> pieces = next->getCellList();
    EXPECT_TRUE(row->splitCell(0, pieces));
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->cells(0)->coords().x(), 0);
    EXPECT_EQ(row->cells(0)->width(), 60);
    EXPECT_EQ(row->cells(1)->coords().x(), 60);
    EXPECT_EQ(row->cells(1)->width(), 40);
    EXPECT_EQ(row->cells(1)->row(), row);
    EXPECT_EQ(row->cells(1)->text(), QStringLiteral("wide"));
    EXPECT_EQ(next->count(), 2);
}

TEST(KVXFRXMLMerge, CanMergerRowWidthTest)
{
    KVXFRXMLBlock table(nullptr);
    table.setBlockType(fbtTable);
    // Lays cells side by side from x 0, each given as a width and a column span. The rows belong
    // to the table block, whose type takes part in the decision.
    const auto makeRow = [&table](const QList<QPair<int, int>>& widthSpan) {
        KVXFRXMLRow* row = table.newRow();
        int x = 0;
        for (const auto& ws : widthSpan) {
            KVXFRXMLCell* cell = row->newCell();
            cell->setCoords(QRectF(x, 0, ws.first, 10));
            cell->setColSpan(ws.second);
            x += ws.first;
        }
        return row;
    };
    // One cell of width 100 spanning two columns matches 60 + 40, whichever row is passed first.
    KVXFRXMLRow* spanning = makeRow({{100, 2}});
    KVXFRXMLRow* split = makeRow({{60, 1}, {40, 1}});
    EXPECT_TRUE(KVXFRXMLRow::canMergerRow(spanning, split));
    EXPECT_TRUE(KVXFRXMLRow::canMergerRow(split, spanning));
    // Three cells of 30 add up to 90 and not to 100, so the spanning cell does not fit them.
    KVXFRXMLRow* threeWide = makeRow({{100, 3}});
    KVXFRXMLRow* thirds = makeRow({{30, 1}, {30, 1}, {30, 1}});
    EXPECT_FALSE(KVXFRXMLRow::canMergerRow(threeWide, thirds));
    EXPECT_FALSE(KVXFRXMLRow::canMergerRow(split, thirds)); // no spans
    EXPECT_FALSE(KVXFRXMLRow::canMergerRow(split, nullptr));
    // A row span is enough by itself: the widths of 10 and 90 do not match, yet the rows may be
    // merged.
    KVXFRXMLRow* tall = makeRow({{10, 1}});
    tall->cells(0)->setRowSpan(2);
    EXPECT_TRUE(KVXFRXMLRow::canMergerRow(tall, thirds));

    // The same row span has no effect in a text block, as only table rows qualify.
    KVXFRXMLBlock text(nullptr);
    text.setBlockType(fbtText);
    KVXFRXMLRow* textRow = text.newRow();
    textRow->newCell()->setRowSpan(2);
    EXPECT_FALSE(KVXFRXMLRow::canMergerRow(textRow, split));
}

TEST(KVXFRXMLMerge, MergerRowShiftsPastARowSpanningCell)
{
    KVXFRXMLBlock table(nullptr);
    table.setBlockType(fbtTable);
    KVXFRXMLRow* row = table.newRow();
    // The left cell reaches down into the next row, which therefore has only one cell of its own,
    // recorded at x 0. Before merging it must move right by 50 to meet the second column instead
    // of the first.
    KVXFRXMLCell* tall = row->newCell();
    tall->setCoords(QRectF(0, 0, 50, 20));
    tall->setRowSpan(2);
    KVXFRXMLCell* right = row->newCell();
    addLine(right->newPar(), QRectF(50, 0, 50, 20), QStringLiteral("head"));
    right->setCoords(QRectF(50, 0, 50, 20));
    KVXFRXMLRow* next = table.newRow();
    KVXFRXMLCell* lower = next->newCell();
    addLine(lower->newPar(), QRectF(50, 20, 50, 20), QStringLiteral("tail"));
    lower->setCoords(QRectF(0, 20, 50, 20));

    // The merge changes its first argument, so it works on a clone. The second argument is changed
    // too: the cell in next keeps its shifted position, though the row keeps its cell.
    std::unique_ptr<KVXFRXMLRow> work(row->clone());
    ReaderAccess reader;
    EXPECT_TRUE(reader.mergerRow(work.get(), next));
    // One of the two spanned rows has been absorbed, so the span drops from 2 to 1, and the
    // heights 20 and 20 add up to 40.
    EXPECT_EQ(work->cells(0)->rowSpan(), 1);
    EXPECT_EQ(lower->coords().x(), 50); // shifted right by the spanning cell's width
    EXPECT_EQ(work->cells(1)->text(), QStringLiteral("head\ntail"));
    EXPECT_EQ(work->coords().height(), 40);
    EXPECT_EQ(next->count(), 1);

    KVXFRXMLRow empty(&table, nullptr);
    EXPECT_FALSE(reader.mergerRow(&empty, next));
}

namespace {

// Supplies a page with text blocks for the row manager. The tender must be declared before page,
// because members are initialised in that order and the page is created from it.
struct PageFixture
{
    PageFixture() : page(tender.newPage()) {}
    KVXFRXMLBlock* textBlock(const QList<QPair<QRectF, QString>>& lines, KVXFRXMLBlockType type = fbtText)
    {
        KVXFRXMLBlock* block = page->newBlock();
        block->setBlockType(type);
        KVXFRXMLPar* par = block->newPar();
        for (const auto& l : lines)
            addLine(par, l.first, l.second);
        return block;
    }
    // Writes each row as its cell texts joined by a bar, so one list states both the grouping and
    // the order.
    static QStringList rowTexts(KVXFRXMLBlock* block)
    {
        QStringList texts;
        for (KVXFRXMLRow* row : block->rowList(0)) {
            QStringList cells;
            for (KVXFRXMLCell* cell : row->getCellList())
                cells << cell->text();
            texts << cells.join(QLatin1Char('|'));
        }
        return texts;
    }
    KVXFRXMLETender tender;
    KVXFRXMLPage* page;
};

} // namespace

TEST(KVXFRXMLRowMgr, RowsFromLinesOfSeveralBlocks)
{
    PageFixture f;
    // The lines are given out of order on purpose. "b" at x 300 and "a" at x 10 of the other block
    // share the top 0 and form the row "a|b"; "mid" at 50 and "c" at 100 follow. The line with an
    // empty rectangle gives no row, and neither do the picture block and the block of type
    // fbtNone.
    KVXFRXMLBlock* a = f.textBlock({{QRectF(0, 100, 80, 20), "c"},
                                    {QRectF(300, 0, 80, 20), "b"},
                                    {QRectF(0, 50, 80, 20), "mid"},
                                    {QRectF(), "blank"}});
    KVXFRXMLBlock* b = f.textBlock({{QRectF(10, 0, 80, 20), "a"}});
    KVXFRXMLBlock* picture = f.textBlock({{QRectF(0, 200, 80, 20), "pic"}}, fbtPicture);
    KVXFRXMLBlock* none = f.textBlock({{QRectF(0, 300, 80, 20), "none"}}, fbtNone);
    QList<KVXFRXMLBlock*> blocks{a, b, picture, none};
    std::unique_ptr<KVXFRXMLRowMgr> mgr(new KVXFRXMLRowMgr(f.page));
    mgr->mergerRowByLine(blocks);
    const QStringList expected{"a|b", "mid", "c"};
    EXPECT_EQ(PageFixture::rowTexts(mgr->block()), expected);
    // A second run must replace the rows of the first and not add to them. The page still counts
    // its four source blocks, so the manager's own block is not among them.
    mgr->mergerRowByLine(blocks);
    EXPECT_EQ(PageFixture::rowTexts(mgr->block()), expected);
    EXPECT_EQ(f.page->count(), 4);
    // Destroying the manager early shows that the source lines are still there afterwards, in
    // their original order.
    mgr.reset();
    EXPECT_EQ(a->pars(0)->lineCount(), 4);
    EXPECT_EQ(a->pars(0)->text(), QStringLiteral("c\nb\nmid\nblank"));
}

TEST(KVXFRXMLRowMgr, MiddleOfTheRowAndTheMiddleBand)
{
    // The first line covers y 0 to 20, so its middle is at 10. Beside it, a line from 5 to 25
    // joins the row, while one from 15 to 35 does not, although the two still share 15 to 20.
    const struct
    {
        QRectF second;
        int rows;
    } cases[] = {
        {QRectF(10, 10, 80, 20), 1},  // overlaps horizontally, top exactly at the middle
        {QRectF(10, 11, 80, 20), 2},  // just below the middle
        {QRectF(200, 5, 80, 20), 1},  // beside, its band crosses the row
        {QRectF(200, 15, 80, 20), 2}, // beside and overlapping, but neither band meets the other
    };
    for (const auto& c : cases) {
        PageFixture f;
        QList<KVXFRXMLBlock*> blocks{f.textBlock({{QRectF(0, 0, 100, 20), "one"}, {c.second, "two"}})};
        // Declared after the fixture, so it is destroyed before the page it works on.
        KVXFRXMLRowMgr mgr(f.page);
        mgr.mergerRowByLine(blocks);
        EXPECT_EQ(mgr.block()->rowCount(), c.rows) << c.second.x() << "," << c.second.y();
    }
}

TEST(KVXFRXMLRowMgr, SortIsAStablePermutationForTiesAndCycles)
{
    KVXFRXMLPar par(static_cast<KVXFRXMLBlock*>(nullptr));
    // Same top, overlapping: each "comes first" under the bare geometric order.
    KVXFRXMLLine* t1 = addLine(&par, QRectF(0, 0, 50, 10), "t1");
    KVXFRXMLLine* t2 = addLine(&par, QRectF(20, 0, 50, 10), "t2");
    KVXFRXMLLine* t3 = addLine(&par, QRectF(0, 0, 50, 10), "t3");
    // A cyclic triple: side by side and aligned pairs ordered by x, overlapping pairs by y.
    KVXFRXMLLine* c1 = addLine(&par, QRectF(100, 100, 20, 40), "c1"); // before c2 by x
    KVXFRXMLLine* c2 = addLine(&par, QRectF(150, 90, 20, 30), "c2");  // before c3 by y, not aligned
    KVXFRXMLLine* c3 = addLine(&par, QRectF(50, 110, 20, 30), "c3");  // before c1 by x
    const QList<KVXFRXMLLine*> input{c1, t2, c3, t1, c2, t3};
    QList<KVXFRXMLLine*> first = input;
    KVXFRXMLRowMgr::sortLines(first);
    // Repeats the sort on the same input, since the result may depend on nothing but the list
    // passed in.
    for (int run = 0; run < 5; ++run) {
        QList<KVXFRXMLLine*> again = input;
        KVXFRXMLRowMgr::sortLines(again);
        EXPECT_EQ(again, first);
    }
    // Sorting both lists by pointer makes them comparable as sets, which shows that no line was
    // lost or doubled.
    QList<KVXFRXMLLine*> sortedIn = input, sortedOut = first;
    std::sort(sortedIn.begin(), sortedIn.end());
    std::sort(sortedOut.begin(), sortedOut.end());
    EXPECT_EQ(sortedIn, sortedOut);
    // t1 and t3 have the same rectangle, so their places in the input, 3 and 5, decide. t2 has the
    // same top but starts at 20 and so comes after both, although it stood before them in the
    // input.
    EXPECT_LT(first.indexOf(t1), first.indexOf(t3)); // tie by top and left, then list position
    EXPECT_LT(first.indexOf(t3), first.indexOf(t2));
}
