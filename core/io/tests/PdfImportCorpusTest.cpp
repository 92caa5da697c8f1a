// PDF pages through the real reader library and the page import into a model. The entity counts per kind
// of every page of the sample PDFs are kept in pdf_import_counts.txt beside this file; after a deliberate
// change to the reader or the import, run the tests with CONTRAVA_UPDATE_GOLDEN=1 to rewrite the file and
// review the difference by eye.

#include "CorpusData.h"
#include "PdfTestWriter.h"
#include "geometry/PointList.h"
#include "io/GPdfFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadTextEdo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace HarlDiffer;

namespace {

// The path lies in the source tree, so an update run rewrites the file beside this one and not a
// copy in the build folder.
const char* const kPdfGoldenFile = CONTRAVA_SOURCE_DIR "/core/io/tests/pdf_import_counts.txt";

QString pdfDir()
{
    return corpusPath(QStringLiteral("pdf"));
}

// Gives the number of entities per kind in the order lines, arcs, circles, texts, hatches. The
// type value is the index, and types outside 0 to 4 are not counted.
QString countsOf(GCadModel& model)
{
    int counts[5] = {0, 0, 0, 0, 0};
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        const int type = it->current()->getType();
        if (type >= 0 && type < 5)
            ++counts[type];
    }
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(counts[0])
        .arg(counts[1])
        .arg(counts[2])
        .arg(counts[3])
        .arg(counts[4]);
}

TEST(PdfImportCorpus, EveryPageImportsWithItsGoldenCounts)
{
    // Sorting by name keeps the rows in the same order on every machine; the result is compared as
    // a whole.
    const QStringList files = QDir(pdfDir()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no sample PDFs in " << pdfDir().toStdString();
    QStringList lines = {"# Entities per kind of every page of the sample PDFs in pdf/, as imported.",
                         "# file | page | lines arcs circles texts hatches"};
    for (const QString& name : files) {
        GPdfFileImporter counter(pdfDir() + '/' + name);
        const int pages = counter.getPageCount();
        ASSERT_GT(pages, 0) << name.toStdString();
        for (int page = 0; page < pages; ++page) {
            // Each page gets a new model and importer, so the counts of one page cannot carry over
            // into the next.
            GCadModel model;
            GPdfFileImporter importer(pdfDir() + '/' + name);
            ASSERT_TRUE(importer.importPage(page, &model)) << name.toStdString() << " page " << page;
            // A first page with one line, four arcs, one text and one hatch gives "name.pdf | 0 |
            // 1 4 0 1 1"; pages are numbered from 0.
            lines << QStringLiteral("%1 | %2 | %3").arg(name).arg(page).arg(countsOf(model));
        }
    }
    const QByteArray text = lines.join('\n').toUtf8() + '\n';
    // It is enough that the variable is set, whatever its value. The run then writes the file and
    // returns without comparing.
    if (qEnvironmentVariableIsSet("CONTRAVA_UPDATE_GOLDEN")) {
        // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
        // counts in place.
        QSaveFile out(QString::fromUtf8(kPdfGoldenFile));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        ASSERT_TRUE(out.commit());
        return;
    }
    QFile golden(QString::fromUtf8(kPdfGoldenFile));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "run with CONTRAVA_UPDATE_GOLDEN=1 and review the file";
    // The whole text is compared, including the two heading rows and the final line break, so an
    // added or removed sample PDF fails too.
    EXPECT_EQ(text.toStdString(), golden.readAll().toStdString());
}

TEST(PdfImportCorpus, BrokenCopiesFailToImport)
{
    QTemporaryDir dir;
    PdfTestPage page;
    page.content = "0 0 m 10 10 l S\n";
    const QString encrypted = dir.filePath("encrypted.pdf");
    ASSERT_TRUE(writeTestPdf(encrypted, {page}, "secret"));
    const QString empty = dir.filePath("empty.pdf");
    // Opening for writing creates a file of zero bytes; the temporary object closes it at the end
    // of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    QStringList broken = {encrypted, empty, dir.filePath("missing.pdf")};

    // The head of a real PDF, cut before its first page object, cannot be repaired into a page.
    QFile source(pdfDir() + "/qcad_plan_cadastral.pdf");
    // If the sample PDF is not there, the truncated case is left out and the other broken files
    // are still tested.
    if (source.open(QIODevice::ReadOnly)) {
        const QString truncated = dir.filePath("truncated.pdf");
        QFile out(truncated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(source.read(200));
        // Closing flushes the 200 bytes to disk before the importer opens the file.
        out.close();
        broken << truncated;
    }
    for (const QString& path : broken) {
        GCadModel model;
        GPdfFileImporter importer(path);
        EXPECT_FALSE(importer.importPage(0, &model)) << path.toStdString();
        EXPECT_EQ(model.getEdoCount(), 0);
    }
    GCadModel model;
    const QString good = dir.filePath("good.pdf");
    ASSERT_TRUE(writeTestPdf(good, {page}));
    GPdfFileImporter importer(good);
    // The document has one page, so 0 is the only valid index.
    EXPECT_FALSE(importer.importPage(3, &model)) << "a page index out of range";
}

// The expected values are the coordinates of the content stream times 2. Neither the shifted
// origin of the media box nor the rotation by 90 degrees may change them: the circle around (300,
// 400) is expected at (600, 800).
TEST(PdfImportGeometry, WrittenPageComesBackInDrawingCoordinates)
{
    QTemporaryDir dir;
    PdfTestPage page;
    page.mediaBox[0] = 100;
    page.mediaBox[1] = 200;
    page.mediaBox[2] = 700;
    page.mediaBox[3] = 900;
    page.rotate = 90;
    page.cadInfo = "ScaleFactor=0.5;LineWidthScale=1";
    // The second path is a circle of radius 50 made of four cubics, which come back as four arcs.
    // The filled path holds a square of side 100 and, wound the other way, one of side 60.
    page.content =
        "1 0 0 RG 150 250 m 250 250 l S\n"
        "350 400 m 350 427.614 327.614 450 300 450 c 272.386 450 250 427.614 250 400 c "
        "250 372.386 272.386 350 300 350 c 327.614 350 350 372.386 350 400 c h S\n"
        "0 0 1 rg 400 300 m 500 300 l 500 400 l 400 400 l h 420 320 m 420 380 l 480 380 l 480 320 l h f\n"
        "BT /F1 12 Tf 0 1 -1 0 200 600 Tm (Plan) Tj ET\n";
    const QString path = dir.filePath("geometry.pdf");
    ASSERT_TRUE(writeTestPdf(path, {page}));
    GCadModel model;
    GPdfFileImporter importer(path);
    ASSERT_TRUE(importer.importPage(0, &model));
    // One drawing unit is 0.5 page units, so the importer reports 1 / 0.5 = 2.
    EXPECT_DOUBLE_EQ(importer.scale(), 2.0);
    EXPECT_EQ(countsOf(model), QStringLiteral("1 4 0 1 1"));
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext()) {
        ICadEdo* edo = it->current();
        if (auto* arc = dynamic_cast<ICadArcEdo*>(edo)) {
            EXPECT_NEAR(arc->getCenter().x, 600, 1e-2);
            EXPECT_NEAR(arc->getCenter().y, 800, 1e-2);
            EXPECT_NEAR(arc->getRadius(), 100, 1e-2);
        } else if (auto* hatch = dynamic_cast<ICadHatchEdo*>(edo)) {
            ASSERT_EQ(hatch->getLoops()->size(), 2u);
            // Areas grow with the square of the scale: 100 * 100 * 4 = 40000 for the outer loop
            // and 60 * 60 * 4 = 14400 for the inner one, negative because it runs clockwise.
            EXPECT_NEAR(GetSignedArea(*(*hatch->getLoops())[0]), 40000, 1e-3);
            EXPECT_NEAR(GetSignedArea(*(*hatch->getLoops())[1]), -14400, 1e-3);
            EXPECT_EQ(hatch->getColor(), 0x0000FF);
        } else if (auto* text = dynamic_cast<ICadTextEdo*>(edo)) {
            EXPECT_EQ(text->getText(), QStringLiteral("Plan"));
            EXPECT_NEAR(text->getPosition().x, 400, 1e-3);
            EXPECT_NEAR(text->getPosition().y, 1200, 1e-3);
            // The font size 12 doubles to 24, and the text matrix 0 1 -1 0 is a quarter turn
            // counter-clockwise.
            EXPECT_NEAR(text->getHeight(), 24, 1e-3);
            EXPECT_NEAR(text->getAngle(), M_PI / 2, 1e-5);
        }
    }
}

} // namespace
