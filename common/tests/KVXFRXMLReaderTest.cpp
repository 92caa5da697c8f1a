// The OCR result reader on small files of the OCR engine's format, one per edge case.
#include "KVXFRXMLReader.h"
#include "KVXFRXMLBlock.h"
#include "KVXFRXMLCell.h"
#include "KVXFRXMLETender.h"
#include "KVXFRXMLLine.h"
#include "KVXFRXMLPage.h"
#include "KVXFRXMLPar.h"
#include "KVXFRXMLRow.h"
#include "KVXFRXMLWord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ReaderFixture : public ::testing::Test
{
protected:
    // Reads the given XML text as an OCR result file.
    std::unique_ptr<KVXFRXMLETender> read(const QByteArray& xml)
    {
        const QString path = m_dir.filePath(QStringLiteral("result%1.xml").arg(m_count++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();
        return std::unique_ptr<KVXFRXMLETender>(KVXFRXMLReader().readFromFile(path));
    }

    // One page with the given content and attributes.
    std::unique_ptr<KVXFRXMLETender> readPage(const QByteArray& content,
                                              const QByteArray& attrs = "width=\"1000\" height=\"800\"")
    {
        return read("<document><page " + attrs + ">" + content + "</page></document>");
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

const QByteArray kTextLine = "<block blockType=\"Text\" l=\"0\" t=\"0\" r=\"100\" b=\"20\"><par>";

} // namespace

TEST_F(ReaderFixture, MissingAndUnparsableFilesGiveEmptyDocuments)
{
    std::unique_ptr<KVXFRXMLETender> missing(KVXFRXMLReader().readFromFile(m_dir.filePath("none.xml")));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->count(), 0);
    EXPECT_EQ(read("<document><page width=")->count(), 0);
    EXPECT_EQ(read("")->count(), 0);
    EXPECT_EQ(read("<document><Page width=\"10\"/></document>")->count(), 0);
}

TEST_F(ReaderFixture, RotatedPageTurnsBlocksAndSwapsItsSize)
{
    auto doc = readPage("<block blockType=\"text\" l=\"100\" t=\"50\" r=\"300\" b=\"150\"/>"
                        "<block blockType=\"Unknown\"/>",
                        "rotation=\"rotatedclockwise\" width=\"1000\" height=\"800\" resolution=\"300\"");
    ASSERT_EQ(doc->count(), 1);
    KVXFRXMLPage* page = doc->pages(0);
    EXPECT_EQ(page->rotationType(), kvxmathutils::rt90);
    EXPECT_EQ(page->width(), 800);
    EXPECT_EQ(page->height(), 1000);
    EXPECT_EQ(page->resolution(), 300);
    ASSERT_EQ(page->count(), 2);
    EXPECT_EQ(page->blocks(0)->blockType(), fbtText);
    EXPECT_EQ(page->blocks(0)->coords(), QRectF(650, 100, 100, 200));
    EXPECT_EQ(page->blocks(1)->blockType(), fbtNone);
    EXPECT_EQ(page->blocks(1)->coords(), QRectF());
}

TEST_F(ReaderFixture, RotationKeywords)
{
    const struct
    {
        QByteArray keyword;
        kvxmathutils::KVXRotationType type;
    } cases[] = {{"RotatedUpsideDown", kvxmathutils::rt180},
                 {"ROTATEDCOUNTERCLOCKWISE", kvxmathutils::rt270},
                 {"Normal", kvxmathutils::rtNone}};
    for (const auto& c : cases)
        EXPECT_EQ(readPage("", "rotation=\"" + c.keyword + "\"")->pages(0)->rotationType(), c.type);
}

TEST_F(ReaderFixture, TableRowsAndCellsGetTheirGeometry)
{
    auto doc = readPage(
        "<block blockType=\"Table\" l=\"10\" t=\"20\" r=\"510\" b=\"320\">"
        "<par><line l=\"0\" t=\"0\" r=\"5\" b=\"5\"/></par>"
        "<row><cell width=\"100\" height=\"30\"/><cell width=\"50\" height=\"40\" colSpan=\"abc\"/></row>"
        "<row><cell width=\"0\" height=\"25\" rowSpan=\"2\"><par><line l=\"12\" t=\"70\" r=\"40\" "
        "b=\"80\"><formatting>x</formatting></line></par></cell></row>"
        "</block>");
    KVXFRXMLBlock* block = doc->pages(0)->blocks(0);
    EXPECT_EQ(block->coords(), QRectF(10, 20, 500, 300));
    EXPECT_EQ(block->parCount(), 0);
    ASSERT_EQ(block->rowCount(), 2);
    KVXFRXMLRow* first = block->rows(0);
    EXPECT_EQ(first->coords(), QRectF(10, 20, 500, 40));
    EXPECT_EQ(first->cells(0)->coords(), QRectF(10, 20, 100, 30));
    EXPECT_EQ(first->cells(1)->coords(), QRectF(110, 20, 50, 40));
    EXPECT_EQ(first->cells(0)->colSpan(), 1);
    EXPECT_EQ(first->cells(0)->rowSpan(), 1);
    EXPECT_EQ(first->cells(1)->colSpan(), 0);
    KVXFRXMLRow* second = block->rows(1);
    EXPECT_EQ(second->coords().y(), 61);
    KVXFRXMLCell* zeroWidth = second->cells(0);
    EXPECT_EQ(zeroWidth->rowSpan(), 2);
    EXPECT_EQ(zeroWidth->coords(), QRectF());
    EXPECT_EQ(zeroWidth->text(), QStringLiteral("x"));
    EXPECT_EQ(zeroWidth->pars(0)->block(), block);
}

TEST_F(ReaderFixture, PictureBlocksKeepTheirParagraphs)
{
    auto doc =
        readPage("<block blockType=\"Picture\" l=\"0\" t=\"0\" r=\"50\" b=\"50\"><region><par><line l=\"1\" "
                 "t=\"2\" r=\"30\" b=\"12\" baseline=\"10\"><formatting>caption</formatting></line></par>"
                 "</region></block>");
    KVXFRXMLBlock* block = doc->pages(0)->blocks(0);
    EXPECT_EQ(block->blockType(), fbtPicture);
    ASSERT_EQ(block->parCount(), 1);
    KVXFRXMLLine* line = block->pars(0)->firstLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->baseLine(), 10);
    EXPECT_EQ(line->baseLineOffset(), -2);
    ASSERT_EQ(line->count(), 1);
    EXPECT_EQ(line->words(0)->text(), QStringLiteral("caption"));
    EXPECT_EQ(line->words(0)->coords(), QRectF(1, 2, 29, 10));
    EXPECT_EQ(line->font().fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(line->font().fontSizeF(), 0.0);
}

TEST_F(ReaderFixture, LineFontsAndWordStyles)
{
    auto doc =
        readPage(kTextLine +
                 "<line l=\"0\" t=\"0\" r=\"100\" b=\"20\"><formatting ff=\"Times\" fs=\"-3\">"
                 "<wordRecVariant l=\"0\" t=\"0\" r=\"40\" b=\"20\" bold=\"true\">one</wordRecVariant>"
                 "<wordRecVariant l=\"50\" t=\"0\" r=\"100\" b=\"20\" italic=\"false\">two</wordRecVariant>"
                 "</formatting></line>"
                 "<line l=\"0\" t=\"30\" r=\"100\" b=\"50\"><formatting fs=\"0\" bold=\"1\">"
                 "<wordRecVariant l=\"0\" t=\"30\" r=\"40\" b=\"50\" bold=\"false\">a</wordRecVariant>"
                 "</formatting></line>"
                 "<line l=\"0\" t=\"60\" r=\"100\" b=\"80\"><formatting fs=\"9.5\">y</formatting></line>"
                 "<line l=\"0\" t=\"90\" r=\"100\" b=\"99\"/>"
                 "</par></block>");
    const QList<KVXFRXMLLine*> lines = doc->pages(0)->blocks(0)->pars(0)->lineList();
    ASSERT_EQ(lines.count(), 4);
    EXPECT_EQ(lines[0]->text(), QStringLiteral("one two"));
    EXPECT_EQ(lines[0]->words(1)->coords(), QRectF(50, 0, 50, 20));
    EXPECT_EQ(lines[0]->font().fontName(), QStringLiteral("Times"));
    EXPECT_EQ(lines[0]->font().fontSizeF(), 0.1);
    EXPECT_TRUE(lines[0]->font().bold());
    EXPECT_FALSE(lines[0]->font().italic());
    EXPECT_TRUE(lines[1]->font().bold());
    EXPECT_EQ(lines[1]->font().fontSizeF(), 0.1);
    EXPECT_EQ(lines[2]->font().fontSizeF(), 9.5);
    EXPECT_EQ(lines[2]->words(0)->coords(), QRectF(0, 60, 100, 20));
    EXPECT_EQ(lines[3]->font().fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(lines[3]->font().fontSizeF(), 0.0);
    EXPECT_EQ(lines[3]->count(), 0);
}
