/*
 * Tests the viewer for PDFs and pictures, from opening a file to scrolling, zooming and turning
 * its pages. The files come from a drawing corpus, whose absence skips the test, from the source
 * tree, or are made in a temporary folder. Typically a file is opened, a page is shown by number,
 * and wheel or key events follow, with the outcome read from the scroll bars, the offset and the
 * scale. One scroll bar unit stands for ten pixels. Page numbers count from 1, but the page
 * indexes of bookmarks from 0.
 */
#include "viewers/PDFViewer.h"
#include "TestPdfs.h"
#include "VNLPdfBookMark.h"
#include "VNLPdfCore.h"
#include "viewers/PDFScrollArea.h"
#include "viewers/tests/SidewaysPhoto.h"
#include "viewers/tests/ViewerEvents.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace viewerevents;

namespace {

// Gives an empty string for a missing file, which is what NEED_CORPUS and SetUp test before they
// skip.
QString corpus(const QString& relative)
{
    const QString path = QDir(QStringLiteral(CONTRAVA_DATA_DIR)).filePath(relative);
    return QFile::exists(path) ? path : QString();
}

// This has to be a macro: GTEST_SKIP must return from the test itself, and the variable must stay
// visible in the test's scope. It expands to several statements, so it belongs at the top level of
// a test body.
#define NEED_CORPUS(var, rel)                                                                                \
    const QString var = corpus(rel);                                                                         \
    if (var.isEmpty())                                                                                       \
        GTEST_SKIP() << "the drawing corpus (" << rel << ") is not beside the checkout";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure. Empty bytes succeed, since 0 written equals size 0, and
    // leave an empty file. The file is closed on return, so a viewer can read it next.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A two-page PDF with an outline: "Plan" (page 2, one child "Detail" on page 2), an entry with an empty
// title and no destination, and a UTF-16 title leading to page 1.
QByteArray outlinePdf()
{
    // Entry i becomes object i + 1, so the references inside the strings depend on this order: the
    // pages are objects 3 and 4, the outline root is 5 and its entries are 6 to 9. An object
    // inserted in the middle would shift them. The hex title opens with the byte order mark FEFF,
    // which marks it as UTF-16.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
        "<< /Type /Outlines /First 6 0 R /Last 8 0 R /Count 3 >>",
        "<< /Title (Plan) /Parent 5 0 R /Next 7 0 R /Dest [4 0 R /Fit] /First 9 0 R /Last 9 0 R /Count 1 >>",
        "<< /Title () /Parent 5 0 R /Prev 6 0 R /Next 8 0 R >>",
        "<< /Title <FEFF005300630068006E00690074007400200394> /Parent 5 0 R /Prev 7 0 R /Dest [3 0 R /Fit] "
        ">>",
        "<< /Title (Detail) /Parent 6 0 R /Dest [4 0 R /XYZ 0 100 0] >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the cross-reference table needs the byte at
        // which each object starts. The first offset is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    // The count is one more than the number of objects, 10 for 9, because the table begins with
    // the free entry 0. Each entry must be exactly 20 bytes long, hence the padding to ten digits
    // and the space before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The corpus's three-page drawing in a viewer inside its scroll area.
struct PdfViewerTest : ::testing::Test
{
    void SetUp() override
    {
        path = corpus("pdf/qcad_drawcsv_doc_3pages.pdf");
        if (path.isEmpty())
            GTEST_SKIP() << "the drawing corpus (pdf/qcad_drawcsv_doc_3pages.pdf) is not beside the checkout";
        viewer = new PDFViewer;
        area = std::make_unique<PDFScrollArea>(viewer);
        area->resize(400, 300);
        area->show();
        ASSERT_TRUE(viewer->open(path, QString()));
        viewer->showPage(1);
    }
    QScrollBar* vbar() const { return area->verticalScrollBar(); }

    QString path;
    PDFViewer* viewer = nullptr;
    std::unique_ptr<PDFScrollArea> area;
};

TEST_F(PdfViewerTest, ShowPageClampsButReportsTheNumberAsked)
{
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_TRUE(viewer->isPDF());
    EXPECT_EQ(viewer->scaleType(), QImageViewer::RenderScale);
    QSignalSpy shown(viewer, &PDFViewer::afterGotoPageSignal);
    const struct
    {
        // Numbers below 1 lead to page 1 and numbers past the end to the last page, so 999 shows
        // page 3.
        int asked, shown;
    } cases[] = {{0, 1}, {-3, 1}, {2, 2}, {999, 3}, {1, 1}};
    for (const auto& c : cases) {
        viewer->showPage(c.asked);
        EXPECT_EQ(viewer->currPageNo(), c.shown) << c.asked;
        ASSERT_FALSE(shown.isEmpty());
        // The signal carries the number asked for, even when the page on screen is another or has
        // not changed. takeLast also removes it, so that a later case cannot pass on this one.
        EXPECT_EQ(shown.takeLast().at(0).toInt(), c.asked);
    }
}

TEST_F(PdfViewerTest, WheelPastTheEndsTurnsPages)
{
    viewer->showPage(2);
    // Without a scroll range the top and the bottom would be the same place, and the steps below
    // could not tell them apart.
    ASSERT_GT(vbar()->maximum(), 0);
    area->scroll(0, vbar()->maximum()); // bottom of page 2
    wheel(viewer, QPointF(50, 50), -120);
    EXPECT_EQ(viewer->currPageNo(), 3);
    EXPECT_EQ(vbar()->value(), 0);
    EXPECT_EQ(viewer->offset().y(), 0);
    // At the bottom of the last page the view stays there.
    area->scroll(0, vbar()->maximum());
    wheel(viewer, QPointF(50, 50), -120);
    EXPECT_EQ(viewer->currPageNo(), 3);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    // Up from the top of page 2 shows page 1 at its bottom.
    viewer->showPage(2);
    area->scroll(0, 0);
    wheel(viewer, QPointF(50, 50), 120);
    EXPECT_EQ(viewer->currPageNo(), 1);
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    EXPECT_EQ(viewer->offset().y(), -10.0 * vbar()->maximum());
}

TEST_F(PdfViewerTest, PlainWheelScrollsEightUnitsAndSevenNone)
{
    const double scale = viewer->scale();
    area->scroll(0, 10);
    wheel(viewer, QPointF(50, 50), -120);
    EXPECT_EQ(vbar()->value(), 18);
    // 18 units of ten pixels each, negative because the page moves up as the bar goes down.
    EXPECT_EQ(viewer->offset().y(), -180);
    // A notch of 120 gives 8 units, which is 15 for each unit, so a delta of 7 comes to less than
    // half a unit.
    wheel(viewer, QPointF(50, 50), 7);
    EXPECT_EQ(vbar()->value(), 18);
    EXPECT_EQ(viewer->scale(), scale);
}

TEST_F(PdfViewerTest, KeyTable)
{
    const struct
    {
        int key;
        int startPage, startH, startV;
        // Each case sets a page and both bars, sends the key and compares all three. Left raises
        // the horizontal bar from 10 to 18 and Right lowers it to 2. Page Up on page 1 and Page
        // Down on page 3 leave the bar at 20 and do not jump to the top. Up at the top of page 2
        // lands at the bottom of page 1, a position known only at run time, hence the -1.
        int page, h, v; // v -1: the bar's maximum
    } cases[] = {
        {Qt::Key_Home, 3, 0, 20, 1, 0, 0},     {Qt::Key_End, 1, 0, 20, 3, 0, 0},
        {Qt::Key_Left, 2, 10, 20, 2, 18, 20},  {Qt::Key_Right, 2, 10, 20, 2, 2, 20},
        {Qt::Key_Up, 2, 0, 20, 2, 0, 12},      {Qt::Key_Down, 2, 0, 20, 2, 0, 28},
        {Qt::Key_PageUp, 2, 0, 20, 1, 0, 0},   {Qt::Key_PageUp, 1, 0, 20, 1, 0, 20},
        {Qt::Key_PageDown, 2, 0, 20, 3, 0, 0}, {Qt::Key_PageDown, 3, 0, 20, 3, 0, 20},
        {Qt::Key_Up, 2, 0, 0, 1, 0, -1},
    };
    viewer->fitHeight();
    for (int notch = 0; notch < 3; ++notch)
        wheel(viewer, QPointF(0, 0), 120, Qt::ControlModifier); // big enough to scroll both ways
    for (const auto& c : cases) {
        viewer->showPage(c.startPage);
        area->scroll(c.startH, c.startV);
        key(area.get(), c.key);
        EXPECT_EQ(viewer->currPageNo(), c.page) << c.key << " from page " << c.startPage;
        EXPECT_EQ(area->horizontalScrollBar()->value(), c.h) << c.key;
        EXPECT_EQ(vbar()->value(), c.v < 0 ? vbar()->maximum() : c.v) << c.key;
    }
}

TEST_F(PdfViewerTest, ControlWheelRendersThePageAtTheNewScale)
{
    const double before = viewer->scale();
    // Three notches: the page image then runs to tens of megabytes.
    for (int notch = 0; notch < 3; ++notch)
        wheel(viewer, QPointF(120, 80), 120, Qt::ControlModifier);
    const double scale = viewer->scale();
    // Each notch divides the scale by 0.618, so three of them enlarge the page about 4.24 times.
    EXPECT_NEAR(scale, before / (0.618 * 0.618 * 0.618), 1e-9);
    EXPECT_GT(viewer->getImage().sizeInBytes(), qsizetype(16) << 20);
    VNLPdfDocument doc = VNLPdfDocument::openMemory(path, readFile(path));
    VNLPdfPage page = doc.page(0);
    // Rendered afresh at the same scale. Equal pixels show that the viewer draws the page again
    // and does not stretch an earlier image.
    const QImage direct = page.renderToImage(scale);
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    EXPECT_EQ(viewer->getImage().convertToFormat(QImage::Format_ARGB32),
              direct.convertToFormat(QImage::Format_ARGB32));
    // The page point under the cursor stayed under it.
    const QPointF p = viewer->screenToWorld(QPointF(120, 80), true) / scale;
    wheel(viewer, QPointF(120, 80), -120, Qt::ControlModifier);
    // Dividing by the scale of the moment gives a position on the page itself, which can be
    // compared across the zoom.
    const QPointF q = viewer->screenToWorld(QPointF(120, 80), true) / viewer->scale();
    EXPECT_NEAR(p.x(), q.x(), 2.0);
    EXPECT_NEAR(p.y(), q.y(), 2.0);
}

// Turned by a quarter, a half or three quarters, the page still scrolls: the bars span the turned page
// as soon as it turns, and the wheel moves it by 8 units without turning to another page.
TEST_F(PdfViewerTest, TurnedPageScrollsWithTheWheelAndKeepsItsPage)
{
    viewer->showPage(2);
    viewer->fitHeight();
    for (int notch = 0; notch < 2; ++notch)
        wheel(viewer, QPointF(200, 150), 120, Qt::ControlModifier); // larger than the window both ways
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // The turns add up, so the loop sees 90, 180 and 270 degrees.
        viewer->rotate(90);
        const QImage& image = viewer->getImage();
        // The image stays as it was rendered and only its display is turned. After one or three
        // quarters its width therefore runs down the screen and its height across.
        const bool onSide = quarter != 2;
        const int across = onSide ? image.height() : image.width();
        const int down = onSide ? image.width() : image.height();
        // The range is rounded up so that the last pixels can be reached: an excess of 1005 pixels
        // gives 101 units, not 100.
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), int(std::ceil((across - viewer->width()) / 10.0)))
            << quarter;
        EXPECT_EQ(vbar()->maximum(), int(std::ceil((down - viewer->height()) / 10.0))) << quarter;
        area->scroll(0, 0);
        wheel(viewer, QPointF(50, 50), -120);
        EXPECT_EQ(viewer->currPageNo(), 2) << quarter;
        EXPECT_EQ(vbar()->value(), 8) << quarter;
        // shownBounds tells where the turned page lies before the offset is added, so the sum is
        // the page's top edge in the window: 8 units, or 80 pixels, above it.
        EXPECT_NEAR(viewer->offset().y() + viewer->shownBounds().top(), -80, 1e-9) << quarter;
    }
}

// AutoFit fits a page or a picture into the window as it is turned on screen, centred.
TEST_F(PdfViewerTest, AutoFitFitsTheTurnedPage)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("wide.png");
    QImage picture(900, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(png));
    const struct
    {
        QString file;
        double degrees;
    } cases[] = {{path, 90}, {path, 30}, {path, 180}, {png, 90}, {png, 45}};
    for (const auto& c : cases) {
        PDFViewer* turned = new PDFViewer;
        PDFScrollArea box(turned);
        box.resize(400, 300);
        box.show();
        ASSERT_TRUE(turned->open(c.file, QString()));
        turned->showPage(1);
        turned->rotate(c.degrees);
        turned->fitHeight();
        const QRectF shown = turned->shownBounds().translated(turned->offset());
        const QSizeF room(turned->width(), turned->height());
        EXPECT_LE(shown.width(), room.width()) << c.file.toStdString() << " " << c.degrees;
        EXPECT_LE(shown.height(), room.height()) << c.file.toStdString() << " " << c.degrees;
        // Staying inside the window would also be true of a tiny page, so the tighter direction
        // must fill more than 97 percent of it.
        EXPECT_GT(std::max(shown.width() / room.width(), shown.height() / room.height()), 0.97)
            << c.file.toStdString() << " " << c.degrees;
        EXPECT_NEAR(shown.center().x(), turned->width() / 2.0, 1) << c.file.toStdString() << " " << c.degrees;
        EXPECT_NEAR(shown.center().y(), turned->height() / 2.0, 1)
            << c.file.toStdString() << " " << c.degrees;
    }
}

TEST_F(PdfViewerTest, PathsCompareAsTheFileSystemDoes)
{
    QTemporaryDir dir;
    const QByteArray bytes = readFile(path);
    ASSERT_TRUE(writeFile(dir.filePath("plan.pdf"), bytes));
    // The two names differ only in case, so the test needs a file system that keeps them as two
    // files. The page counts, 3 and 1, tell which of them is open.
    ASSERT_TRUE(writeFile(dir.filePath("PLAN.pdf"), testpdf::makePdf({testpdf::textPage("one page")})));
    PDFViewer v;
    ASSERT_TRUE(v.open(dir.filePath("plan.pdf"), QString()));
    EXPECT_EQ(v.pageCount(), 3);
    ASSERT_TRUE(v.open(dir.filePath("PLAN.pdf"), QString()));
    EXPECT_EQ(v.fileName(), dir.filePath("PLAN.pdf"));
    EXPECT_EQ(v.pageCount(), 1);
    // The same file by another spelling of its path is not opened again.
    v.showPage(1);
    // Stays empty when open recognises the file it already holds, because no page is then shown
    // again.
    QSignalSpy shown(&v, &PDFViewer::afterGotoPageSignal);
    EXPECT_TRUE(v.open(dir.path() + "/./PLAN.pdf", QString()));
    EXPECT_EQ(v.currPageNo(), 1);
    EXPECT_EQ(v.fileName(), dir.filePath("PLAN.pdf"));
    EXPECT_TRUE(shown.isEmpty());
    // Once closed, the same file opens again.
    v.close();
    // After close the number is -1, whereas a failed open in a new viewer leaves it at 1.
    EXPECT_EQ(v.currPageNo(), -1);
    ASSERT_TRUE(v.open(dir.filePath("PLAN.pdf"), QString()));
    v.showPage(1);
    EXPECT_EQ(v.currPageNo(), 1);
}

TEST(PdfViewerOpen, FailedOpenClearsTheFileAndARepairedFileOpens)
{
    NEED_CORPUS(source, "pdf/qcad_drawcsv_doc_3pages.pdf");
    const QByteArray bytes = readFile(source);
    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.pdf");
    // Three kinds of damage: text without any PDF structure, the first third of a good file, which
    // lacks the table at its end, and an empty file.
    const QByteArray bad[] = {QByteArray("garbage, not a PDF at all"), bytes.left(bytes.size() / 3),
                              QByteArray()};
    for (const QByteArray& broken : bad) {
        ASSERT_TRUE(writeFile(path, broken));
        PDFViewer v;
        QSignalSpy shown(&v, &PDFViewer::afterGotoPageSignal);
        if (!v.open(path, QString())) {
            EXPECT_TRUE(v.fileName().isEmpty());
            EXPECT_EQ(v.pageCount(), -1);
            EXPECT_EQ(v.currPageNo(), 1); // no PDF held
            v.showPage(1);
            EXPECT_TRUE(v.getImage().isNull());
            EXPECT_TRUE(v.getBookMarks().isEmpty());
        } else {
            // The engine repaired what was left of a truncated file: whatever it shows must hold up.
            v.showPage(1);
            v.showPage(v.pageCount());
        }
        // The good bytes go to the same path and the same viewer, so nothing left by the first
        // attempt may keep the file from opening.
        ASSERT_TRUE(writeFile(path, bytes));
        EXPECT_TRUE(v.open(path, QString()));
        EXPECT_EQ(v.pageCount(), 3);
        v.showPage(2);
        EXPECT_EQ(v.currPageNo(), 2);
        EXPECT_FALSE(v.getImage().isNull());
    }
}

TEST(PdfViewerOpen, PasswordProtectedNeedsItsPasswordAndMissingFilesFail)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.pdf");
    ASSERT_TRUE(writeFile(path, testpdf::makeEncryptedPdf("user secret", "owner secret", -1)));
    PDFViewer v;
    EXPECT_FALSE(v.open(path, QString()));
    EXPECT_FALSE(v.open(path, "wrong"));
    EXPECT_TRUE(v.fileName().isEmpty());
    EXPECT_TRUE(v.open(path, "user secret"));
    v.showPage(1);
    EXPECT_EQ(v.currPageNo(), 1);
    EXPECT_FALSE(v.getImage().isNull());
    // A failed open also gives up the document shown before it, so its image is gone.
    EXPECT_FALSE(v.open(dir.filePath("missing.pdf"), QString()));
    EXPECT_TRUE(v.getImage().isNull());
}

TEST(PdfViewerOpen, RasterFilesShowAsOnePage)
{
    NEED_CORPUS(png, "images/qcad_flange_png_small.a.png");
    PDFViewer v;
    QSignalSpy shown(&v, &PDFViewer::afterGotoPageSignal);
    ASSERT_TRUE(v.open(png, QString()));
    EXPECT_FALSE(v.isPDF());
    EXPECT_EQ(v.scaleType(), QImageViewer::TransformScale);
    EXPECT_EQ(v.getImage().size(), QImage(png).size());
    EXPECT_EQ(v.pageCount(), 1);
    EXPECT_EQ(v.currPageNo(), 1);
    v.showPage(5);
    // A count of one also shows that open sent no such signal itself. It carries the 5 asked for,
    // although a picture has a single page.
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 5);
    EXPECT_TRUE(v.getBookMarks().isEmpty());

    QTemporaryDir dir;
    const QString unknown = dir.filePath("notes.xyz");
    ASSERT_TRUE(writeFile(unknown, "plain text"));
    EXPECT_FALSE(v.open(unknown, QString()));
    EXPECT_EQ(v.pageCount(), -1);
}

// A phone photo of a sheet shows upright, as its orientation tag turns it.
TEST(PdfViewerOpen, PhotoShowsUprightAsItsOrientationTagSays)
{
    QTemporaryDir dir;
    // In the Exif orientation tag 3 is a half turn, while 6 and 8 are the quarter turns, for which
    // width and height change places.
    for (const int orientation : {3, 6, 8}) {
        SCOPED_TRACE(orientation);
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(orientation));
        ASSERT_TRUE(sidewaysphoto::write(path, orientation));
        PDFViewer v;
        ASSERT_TRUE(v.open(path, QString()));
        EXPECT_TRUE(sidewaysphoto::upright(v.getImage(), orientation));
    }
}

TEST(PdfViewerBookmarks, OutlineTitlesPagesAndChildren)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("outline.pdf");
    ASSERT_TRUE(writeFile(path, outlinePdf()));
    PDFViewer v;
    EXPECT_TRUE(v.getBookMarks().isEmpty()); // nothing open yet
    ASSERT_TRUE(v.open(path, QString()));
    const QList<VNLPdfBookMark*> marks = v.getBookMarks();
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks[0]->title(), "Plan");
    // The entry leads to object 4, the second page, which has index 1.
    EXPECT_EQ(marks[0]->pageIndex(), 1);
    ASSERT_EQ(marks[0]->child().size(), 1);
    EXPECT_EQ(marks[0]->child()[0]->title(), "Detail");
    EXPECT_EQ(marks[0]->child()[0]->pageIndex(), 1);
    EXPECT_EQ(marks[1]->title(), QString());
    EXPECT_EQ(marks[1]->pageIndex(), -1); // no destination: no page
    EXPECT_EQ(marks[2]->title(), QString::fromUtf8("Schnitt \xce\x94"));
    EXPECT_EQ(marks[2]->pageIndex(), 0);
    // The lists hold pointers, so equality here means the same bookmark objects and not equal
    // copies.
    EXPECT_EQ(v.getBookMarks(), marks); // read once, kept by the viewer
}

TEST(PdfViewerBookmarks, DocumentWithoutOutlineGivesAnEmptyList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.pdf");
    ASSERT_TRUE(writeFile(path, testpdf::makePdf({testpdf::textPage("no outline")})));
    PDFViewer v;
    ASSERT_TRUE(v.open(path, QString()));
    EXPECT_TRUE(v.getBookMarks().isEmpty());
}

TEST(PdfViewerEngine, EveryViewerHoldsOneEngineReference)
{
    VNLPdfCore* core = VNLPdfCore::getInstance();
    // Only differences from this value are checked, since references may already be held elsewhere
    // in the process.
    const int before = core->initCount();
    {
        PDFViewer a, b;
        EXPECT_EQ(core->initCount(), before + 2);
    }
    EXPECT_EQ(core->initCount(), before);
}

// The viewer shows a picture with transparency as it lies on the white page, like the opaque original it was
// made from, whatever colour its transparent pixels store.
TEST(PdfViewerOpen, TransparentPictureShowsLikeItsOpaqueOriginal)
{
    const QString folder = QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/images/");
    PDFViewer v;
    // Set before the first picture, so that all the grabs have one size and can be compared whole.
    v.resize(200, 150);
    ASSERT_TRUE(v.open(folder + "picture_lines.png", QString()));
    const QImage original = v.grab().toImage();
    for (const char* copy : {"picture_lines.transparent.png", "picture_lines.transparent_black.png",
                             "picture_lines.transparent_palette.png"}) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(v.open(folder + copy, QString()));
        // The image the viewer holds is itself laid on white, not just the view painted from it.
        EXPECT_EQ(v.getImage().pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(v.grab().toImage(), original);
    }
}

// A wheel notch zooms about the cursor at every quarter turn: the page point under it stays under it and
// the page stays in the window (a turned page used to fly off and leave the view empty).
TEST(PdfViewerZoom, WheelKeepsThePagePointUnderTheCursorAtEveryQuarterTurn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("landscape.pdf");
    testpdf::Page page = testpdf::textPage("Flange", 60, 150);
    page.width = 600, page.height = 300;
    ASSERT_TRUE(writeFile(file, testpdf::makePdf({page})));
    const struct
    {
        double degrees;
        QPointF cursor;
        int delta;
    } cases[] = {
        {0, {120, 80}, 120},   {90, {120, 80}, 120},   {180, {120, 80}, 120},   {270, {120, 80}, 120},
        {0, {300, 200}, -120}, {90, {300, 200}, -120}, {180, {300, 200}, -120}, {270, {300, 200}, -120},
    };
    for (const auto& c : cases) {
        auto* viewer = new PDFViewer;
        PDFScrollArea box(viewer);
        box.resize(400, 300);
        box.show();
        ASSERT_TRUE(viewer->open(file, QString()));
        viewer->showPage(1);
        viewer->fitHeight();
        // Turned after fitting, the other way round than in the AutoFit test, so the page may
        // reach beyond the window here.
        viewer->rotate(c.degrees);
        const QPointF before = viewer->screenToWorld(c.cursor, true) / viewer->scale();
        wheel(viewer, c.cursor, c.delta, Qt::ControlModifier);
        const QPointF after = viewer->screenToWorld(c.cursor, true) / viewer->scale();
        EXPECT_NEAR(after.x(), before.x(), 2.0) << c.degrees << " degrees, delta " << c.delta;
        EXPECT_NEAR(after.y(), before.y(), 2.0) << c.degrees << " degrees, delta " << c.delta;
        // The mapping could agree with itself while the page is drawn elsewhere, so the place
        // where it is shown is checked separately.
        const QRectF shown = viewer->shownBounds().translated(viewer->offset());
        EXPECT_TRUE(shown.intersects(QRectF(0, 0, viewer->width(), viewer->height())))
            << c.degrees << " degrees, delta " << c.delta;
        // For the developer to look at, into the folder CONTRAVA_TEST_SHOTS names (when it is set).
        const QString shots = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
        // The name is built from the case: 90 degrees with a delta of -120 gives
        // turned-90-wheel--120.png.
        if (!shots.isEmpty())
            box.grab().save(
                QStringLiteral("%1/turned-%2-wheel-%3.png").arg(shots).arg(c.degrees).arg(c.delta));
    }
}

} // namespace
