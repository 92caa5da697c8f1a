/*
 * Checks how page text is cut into words, how words are picked by area and how text is read for a
 * range of pages. Most tests build a small PDF in memory, open it and compare texts, indexes and
 * boxes with values that follow from the content stream. The last test compares the words of a
 * corpus file with the text output of mutool, and is skipped when either is absent.
 */
#include "PdfCoreAccess.h"
#include "TestPdfs.h"
#include "TestSupport.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

QStringList wordTexts(const QList<VNLPdfText>& words)
{
    QStringList texts;
    for (const VNLPdfText& word : words)
        texts << word.text;
    return texts;
}

} // namespace

TEST(PdfWords, RunsWithoutWhiteSpaceAreWordsWithFlippedBoxes)
{
    // Two spaces between the words: a run of white space must separate words without producing an
    // empty one.
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("xy  z", 100, 700)});
    OpenPage p{VNLPdfDocument::openMemory("xyz.pdf", bytes), {}};
    p.page = p.doc.page(0);
    const QList<VNLPdfText> words = p.page.texts();
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].index, 0);
    EXPECT_EQ(words[0].text, "xy");
    EXPECT_EQ(words[1].index, 1);
    EXPECT_EQ(words[1].text, "z");
    // Baseline at y = 700 from the bottom is 142 from the top; boxes grow downwards.
    for (const VNLPdfText& word : words) {
        EXPECT_GT(word.rect.width(), 0);
        EXPECT_GT(word.rect.height(), 0);
        EXPECT_LT(word.rect.top(), 142);
        // The bottom may lie a little below the baseline at 142, because the y in "xy" reaches
        // under it.
        EXPECT_GT(word.rect.bottom(), 135);
        EXPECT_LT(word.rect.bottom(), 150);
    }
    // The text starts at x = 100, and x is not flipped.
    EXPECT_NEAR(words[0].rect.left(), 100, 1.0);
    EXPECT_GT(words[1].rect.left(), words[0].rect.right());
}

TEST(PdfWords, AreaSelectsWordsAndTheCacheStays)
{
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("left middle right", 50, 400)});
    OpenPage p{VNLPdfDocument::openMemory("area.pdf", bytes), {}};
    p.page = p.doc.page(0);
    // A null rectangle selects the whole page.
    const QList<VNLPdfText> all = p.page.texts(QRectF());
    ASSERT_EQ(all.size(), 3);
    // The baseline is at 842 - 400 = 442 from the top, far from this corner.
    EXPECT_TRUE(p.page.texts(QRectF(0, 0, 10, 10)).isEmpty());
    // Shrunk by 2 on each side so that the area lies inside "middle" and can't touch its
    // neighbours.
    const QList<VNLPdfText> hit = p.page.texts(all[1].rect.adjusted(2, 2, -2, -2));
    ASSERT_EQ(hit.size(), 1);
    EXPECT_EQ(hit[0].text, "middle");
    // The index is the word's place on the page, not its place among the hits.
    EXPECT_EQ(hit[0].index, 1);
    EXPECT_EQ(p.page.texts().size(), 3);
}

TEST(PdfWords, LinesAndBlocksNeverMerge)
{
    testpdf::Page page;
    // There is no space character between the three texts, so only their positions can separate
    // them. The second BT resets the text position, which makes 72 300 absolute.
    page.content = "BT /F1 12 Tf 72 700 Td (end) Tj 0 -14 Td (start) Tj ET "
                   "BT /F1 12 Tf 72 300 Td (other) Tj ET";
    OpenPage p{VNLPdfDocument::openMemory("lines.pdf", testpdf::makePdf({page})), {}};
    p.page = p.doc.page(0);
    EXPECT_EQ(wordTexts(p.page.texts()), QStringList({"end", "start", "other"}));
}

TEST(PdfWords, TextPagesCoverTheAskedRange)
{
    QList<testpdf::Page> pages;
    for (int i = 0; i < 5; ++i)
        pages.append(testpdf::textPage("page" + QByteArray::number(i)));
    const VNLPdfDocument doc = VNLPdfDocument::openMemory("five.pdf", testpdf::makePdf(pages));
    ASSERT_EQ(doc.pageCount(), 5);
    struct Row
    {
        int start, count;
        QList<int> pages;
    };
    // A count of 0 or less reads to the last page, and a count that is too large is cut there: (3,
    // 10) gives 3 and 4. A start outside 0 to 4 gives an empty list.
    const Row rows[] = {{2, 0, {2, 3, 4}}, {3, 10, {3, 4}}, {5, 1, {}},
                        {-1, 2, {}},       {0, 1, {0}},     {1, -4, {1, 2, 3, 4}}};
    for (const Row& row : rows) {
        QList<int> got;
        for (const VNLPdfTextPage& tp : doc.textPages(row.start, row.count)) {
            got << tp.pageIndex;
            ASSERT_EQ(tp.words.size(), 1);
            EXPECT_EQ(tp.words[0].text, "page" + QString::number(tp.pageIndex));
        }
        EXPECT_EQ(got, row.pages) << "textPages(" << row.start << ", " << row.count << ")";
    }
    EXPECT_EQ(doc.textPage(4).pageIndex, 4);
    // An index outside the document is answered with a page whose pageIndex is -1.
    EXPECT_EQ(doc.textPage(5).pageIndex, -1);
    EXPECT_EQ(doc.textPage(-1).pageIndex, -1);
    EXPECT_TRUE(VNLPdfDocument().textPages(0, 1).isEmpty());
}

TEST(PdfWords, CorpusWordsEqualMutoolText)
{
    const QString path = testsupport::corpusPdf("qcad_drawcsv_doc_3pages.pdf");
    if (path.isEmpty())
        GTEST_SKIP() << "corpus file absent: qcad_drawcsv_doc_3pages.pdf";
    if (!testsupport::hasTool("mutool"))
        GTEST_SKIP() << "mutool (mupdf-tools) not installed";
    const VNLPdfDocument doc = VNLPdfDocument::openMemory(path, testsupport::readFile(path));
    const QList<VNLPdfTextPage> pages = doc.textPages(0, 0);
    ASSERT_EQ(pages.size(), 3);
    for (const VNLPdfTextPage& page : pages) {
        // mutool counts pages from 1, hence the + 1; "-o -" sends the text to standard output.
        const QByteArray text = testsupport::runTool(
            "mutool", {"draw", "-q", "-F", "txt", "-o", "-", path, QString::number(page.pageIndex + 1)});
        // runTool returns a null array on failure, while a page without text would give an empty
        // one that is not null.
        ASSERT_FALSE(text.isNull());
        // Splits at white space, which includes the form feed, and at NUL characters, so page
        // separators do not end up in a word.
        const QStringList expected =
            QString::fromUtf8(text).split(QRegularExpression("[\\s\\x{0}]+"), Qt::SkipEmptyParts);
        ASSERT_GT(expected.size(), 10);
        EXPECT_EQ(wordTexts(page.words), expected) << "page " << page.pageIndex + 1;
    }
}
