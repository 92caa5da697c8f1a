/*
 * Checks printing from the page geometry to the finished paper. A print runs in a fixed order:
 * hand over the printer, hand over the PDF, compose a page into the print scene, add annotations,
 * paint the scene, then release the document. The tests look at the composed scene, then compare
 * the output with renderings of the source page, both by the viewer's own PDF library and by
 * poppler as an independent witness. Comparisons tolerate small differences, so they are paired
 * with a check against a wrong page or wrong rotation, which must differ clearly more.
 */
#include "../TestSupport.h"
#include "KVXDiagramRectItem.h"
#include "KVXPdfScence.h"
#include "VNLPdfCore.h"
#include "ViewerFixture.h"

#include <QGraphicsPixmapItem>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// A portrait A4 printer writing a PDF file at the given resolution, the whole paper printable.
class PdfPrinter
{
public:
    // The viewer is given the address of the printer inside, so this object must outlive the
    // painting. At 72 dpi one device pixel is one point, which makes A4 595 by 842 pixels.
    PdfPrinter(const QString& path, int dpi)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(dpi);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // Full page puts the origin at the corner of the paper instead of inside the margins.
        printer.setFullPage(true);
    }
    QPrinter printer;
};

// Renders one page, with a 0-based index; at scale 1 a pixel is a point. The page handle is closed
// by hand once the image exists, and clearing the page afterwards keeps it from holding on to the
// closed handle.
QImage pageImage(const VNLPdfDocument& document, int index, double scale)
{
    VNLPdfPage page = document.page(index);
    const QImage image = page.renderToImage(scale);
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    page.clear();
    return image;
}

// Page 1 of a PDF file rendered by poppler at 72 dpi.
QImage popplerPage(const QString& pdf, const QString& stem)
{
    // With -singlefile, pdftoppm adds no page number to the name, so the result is the stem plus
    // ".png". A failed run gives a null image, which the callers' size checks catch.
    if (testsupport::runTool("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, stem})
            .isNull())
        return QImage();
    return QImage(stem + ".png");
}

// Looks for one matching pixel in a square around the point, 7 by 7 with the default radius. The
// tolerance applies to red, green and blue separately and allows for smoothed or slightly shifted
// lines.
bool hasColourNear(const QImage& image, QPoint at, QColor colour, int radius = 3, int tolerance = 40)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            // Points outside the image are skipped, so a square may overlap the edge.
            if (!image.valid(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

// Returns the page picture of the print scene, the first pixmap item found there, or a null image
// if there is none.
QImage composedImage(const VNLPdfViewer& viewer)
{
    for (QGraphicsItem* item : viewer.printScene()->items())
        if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item))
            return pixmap->pixmap().toImage();
    return QImage();
}

class Printing : public ViewerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the check for the tools; a skip here keeps the test
        // body from running.
        ViewerFixture::SetUp();
        if (!testsupport::hasTool("pdftoppm") || !testsupport::hasTool("pdfinfo"))
            GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) are not installed";
    }

    // Composes page 1 of the file (with an annotation when one is given) and prints it into out.pdf.
    QString print(const QString& pdf, int dpi, const QRectF& annotation = QRectF())
    {
        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        PdfPrinter p(out, dpi);
        viewer->preparePrint(&p.printer);
        viewer->preparePrintPdf(pdf);
        EXPECT_TRUE(viewer->preparePage(1, true));
        if (!annotation.isNull()) {
            KVXDiagramItem* item = viewer->newItem(KVXDiagramRect);
            item->setActualCoords(annotation);
            viewer->appendItem(item);
        }
        QPainter painter(&p.printer);
        viewer->printPages(&painter);
        painter.end();
        viewer->clearPrintDoc();
        return out;
    }

    // Returns what pdfinfo prints after the 10 characters of "Page size:", without the padding, or
    // an empty string if that line is missing.
    static QString pdfPageSize(const QString& pdf)
    {
        const QString info = QString::fromLocal8Bit(testsupport::runTool("pdfinfo", {pdf}));
        for (const QString& line : info.split('\n'))
            if (line.startsWith(QLatin1String("Page size:")))
                return line.mid(10).simplified();
        return QString();
    }
};

} // namespace

TEST(PrintGeometry, PaperWidthGivesTheShorterSideAndBothScales)
{
    // The length in pixels of the page's shorter side: paper width in inches at 200 pixels per
    // inch plus a half, 595 / 72 * 200 + 0.5 = 1653.28.
    const double l72 = 595.0 / 72 * 200 + 0.5;
    // Page scale is this length over the page's shorter side, so 595 points give 2.7786 and the
    // 842 side becomes 2339.6, cut to 2339. A landscape page divides by the paper's long side for
    // the paper scale: 1653.28 / 842. The 1191 by 842 page is scaled by 1653.28 / 842 = 1.9635, so
    // its width is 2338.5, cut to 2338. A page without width gives zeros throughout.
    const struct
    {
        QSizeF page, paper;
        double length, pageScale, paperScale;
        QSize image;
    } cases[] = {
        {{595, 842}, {595, 842}, l72, l72 / 595, l72 / 595, {1653, 2339}},
        {{842, 595}, {595, 842}, l72, l72 / 595, l72 / 842, {2339, 1653}},
        {{1191, 842}, {595, 842}, l72, l72 / 842, l72 / 842, {2338, 1653}},
        {{0, 842}, {595, 842}, 0, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto g = VNLPdfViewer::printGeometry(c.page, c.paper);
        EXPECT_DOUBLE_EQ(g.length, c.length) << c.page.width();
        EXPECT_DOUBLE_EQ(g.pageScale, c.pageScale) << c.page.width();
        EXPECT_DOUBLE_EQ(g.paperScale, c.paperScale) << c.page.width();
        EXPECT_EQ(QSize(int(g.imageSize.width()), int(g.imageSize.height())), c.image) << c.page.width();
    }
}

TEST(PrintGeometry, HighResolutionStaysInTheBudgetWithScalesThatFollow)
{
    // A4 at 600 dpi would compose about 13800 by 19500 pixels.
    for (const QSizeF page : {QSizeF(595, 842), QSizeF(842, 595)}) {
        const auto g = VNLPdfViewer::printGeometry(page, QSizeF(4960, 7016));
        // The budget counts whole pixels, so both sides are cut before they are multiplied.
        const double pixels = std::trunc(g.imageSize.width()) * std::trunc(g.imageSize.height());
        EXPECT_LE(pixels, double(VNLPdfViewer::PrintPixelBudget));
        // The lower bound keeps the reduction from going further than the budget demands.
        EXPECT_GT(pixels, 0.99 * VNLPdfViewer::PrintPixelBudget);
        // Both scales must come from the reduced length; with the unreduced one, annotations would
        // be placed and sized for a larger picture.
        EXPECT_DOUBLE_EQ(g.pageScale, g.length / 595);
        EXPECT_DOUBLE_EQ(g.paperScale, g.length / (page.width() > page.height() ? 7016 : 4960));
    }
}

TEST_F(Printing, NothingToComposeWithoutPrinterDocumentOrPage)
{
    CORPUS_OR_SKIP(pdf, "qcad_drawcsv_doc_3pages.pdf");
    PdfPrinter p(dir.filePath("x.pdf"), 72);
    EXPECT_FALSE(viewer->preparePage(1, true)); // no printer, no document
    viewer->preparePrint(&p.printer);
    EXPECT_FALSE(viewer->preparePage(1, true)); // no document
    viewer->preparePrintPdf(dir.filePath("missing.pdf"));
    EXPECT_FALSE(viewer->preparePage(1, true));
    viewer->preparePrintPdf(pdf);
    // The file has three pages and numbering starts at 1, so these are the values just outside the
    // range and a negative one.
    for (int pageNo : {0, 4, -1})
        EXPECT_FALSE(viewer->preparePage(pageNo, true)) << pageNo;
    // Print mode is on although no page could be composed.
    EXPECT_TRUE(viewer->printMode());
    // Neither the empty composition nor the screen is printed; print mode ends.
    QImage target(100, 100, QImage::Format_RGB32);
    // With a red target, a painted page or screen would show at the centre pixel tested below.
    target.fill(Qt::red);
    QPainter painter(&target);
    viewer->printPages(&painter);
    painter.end();
    EXPECT_EQ(target.pixel(50, 50), QColor(Qt::red).rgb());
    EXPECT_FALSE(viewer->printMode());
    // The end of print mode keeps printer and document, so another page can still be composed;
    // only clearPrintDoc makes this fail.
    EXPECT_TRUE(viewer->preparePage(3, true));
    viewer->clearPrintDoc();
    EXPECT_FALSE(viewer->preparePage(1, true));
}

TEST_F(Printing, PortraitPageComposesAtPaperResolutionAndPrintsUprightWithItsAnnotation)
{
    CORPUS_OR_SKIP(pdf, "qcad_drawcsv_doc_3pages.pdf");
    const QRectF mark(100, 200, 220, 120); // page points
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    {
        // The inner block makes sure the printer is gone and the file complete before it is read
        // back.
        PdfPrinter p(out, 72);
        viewer->preparePrint(&p.printer);
        viewer->preparePrintPdf(pdf);
        ASSERT_TRUE(viewer->preparePage(1, true));
        // This is the geometry for A4 at 72 dpi: 1653 by 2339 pixels for 595 by 842 points.
        EXPECT_EQ(viewer->printScene()->sceneRect(), QRectF(0, 0, 1653, 2339));
        KVXDiagramItem* item = viewer->newItem(KVXDiagramRect);
        item->setActualCoords(mark);
        viewer->appendItem(item);
        EXPECT_EQ(viewer->findItems(KVXDiagramRect).size(), 1);
        EXPECT_EQ(item->scene(), viewer->printScene());
        const double scale = viewer->printScene()->m_pageScale;
        // Annotations are given in page points and placed in scene pixels: 100 and 200 points at
        // scale 2.7786 are about 278 and 556.
        EXPECT_EQ(item->pos(), mark.topLeft() * scale);
        EXPECT_DOUBLE_EQ(item->printScale(), viewer->printScene()->m_paperScale);
        QPainter painter(&p.printer);
        viewer->printPages(&painter);
        painter.end();
        viewer->clearPrintDoc();
    }
    EXPECT_FALSE(viewer->printMode());
    EXPECT_TRUE(viewer->printScene()->items().isEmpty());
    // Releasing the document empties the print scene and resets its scale to the initial 1.
    EXPECT_DOUBLE_EQ(viewer->printScene()->m_paperScale, 1.0);
    EXPECT_TRUE(pdfPageSize(out).startsWith(QLatin1String("595 x 842"))) << pdfPageSize(out).toStdString();

    const VNLPdfDocument original = VNLPdfDocument::openMemory(pdf, testsupport::readFile(pdf));
    const QImage expected = pageImage(original, 0, 1.0);
    // A different page of the same file serves as the control for the comparison below.
    const QImage otherPage = pageImage(original, 1, 1.0);
    const VNLPdfDocument printed = VNLPdfDocument::openMemory(out, testsupport::readFile(out));
    ASSERT_EQ(printed.pageCount(), 1);
    const QImage ours = pageImage(printed, 0, 1.0);
    const QImage poppler = popplerPage(out, dir.filePath(QStringLiteral("poppler")));
    const QColor green(2, 142, 71);
    // Poppler reads the file independently, so a mistake shared by the viewer's writing and
    // reading would still show.
    for (const QImage& image : {ours, poppler}) {
        ASSERT_EQ(image.size(), QSize(595, 842));
        // Upright: the printout is the page; the border lies where it was placed, in its colour.
        const double share = testsupport::differingShare(image, expected, 80);
        EXPECT_LT(share, 0.05);
        // Pages are mostly white, so a small difference alone proves little. With a share of 0.02
        // the wrong page has to differ by more than 0.05.
        EXPECT_GT(testsupport::differingShare(image, otherPage, 80), 2 * share + 0.01);
        // The mark spans 100 to 320 across and 200 to 320 down. These points lie on the middle of
        // its left, right and bottom edges; the last is its centre, which must stay unfilled.
        EXPECT_TRUE(hasColourNear(image, QPoint(100, 260), green));
        EXPECT_TRUE(hasColourNear(image, QPoint(320, 260), green));
        EXPECT_TRUE(hasColourNear(image, QPoint(210, 320), green));
        EXPECT_FALSE(hasColourNear(image, QPoint(210, 260), green));
    }
}

TEST_F(Printing, LandscapePageIsComposedLandscapeAndPrintedTurned)
{
    CORPUS_OR_SKIP(pdf, "qcad_plan_cadastral.pdf");
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    {
        PdfPrinter p(out, 72);
        viewer->preparePrint(&p.printer);
        viewer->preparePrintPdf(pdf);
        ASSERT_TRUE(viewer->preparePage(1, true));
        EXPECT_EQ(viewer->printScene()->sceneRect(), QRectF(0, 0, 2339, 1653));
        // The painter is declared after the printer, so it is destroyed first and ends the print
        // while the printer still exists.
        QPainter painter(&p.printer);
        viewer->printPages(&painter);
    }
    // The paper stays portrait although the composition is landscape; the turn happens while
    // painting.
    EXPECT_TRUE(pdfPageSize(out).startsWith(QLatin1String("595 x 842"))) << pdfPageSize(out).toStdString();
    const VNLPdfDocument original = VNLPdfDocument::openMemory(pdf, testsupport::readFile(pdf));
    // The page as the printer got it: rendered at the print's resolution (hairlines are drawn as wide as
    // that device's thinnest line), brought to the paper's size.
    const QImage page = pageImage(original, 0, 2339.0 / 842)
                            .scaled(842, 595, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Image coordinates grow downwards, so a positive angle turns clockwise, and 842 by 595
    // becomes 595 by 842.
    const QImage clockwise = page.transformed(QTransform().rotate(90));
    const QImage counter = page.transformed(QTransform().rotate(270));
    const QImage poppler = popplerPage(out, dir.filePath(QStringLiteral("poppler")));
    // This also catches a failed poppler run, whose null image has no size.
    ASSERT_EQ(poppler.size(), QSize(595, 842));
    const double turned = testsupport::differingShare(poppler, clockwise, 80);
    EXPECT_LT(turned, 0.03);
    // The opposite turn has the same size and similar content, so only this check fixes the
    // direction.
    EXPECT_GT(testsupport::differingShare(poppler, counter, 80), 2 * turned + 0.01);
}

TEST_F(Printing, WithoutRenderingThePageIsWhiteOfTheSameSize)
{
    CORPUS_OR_SKIP(pdf, "qcad_drawcsv_doc_3pages.pdf");
    PdfPrinter p(dir.filePath("x.pdf"), 72);
    viewer->preparePrint(&p.printer);
    viewer->preparePrintPdf(pdf);
    ASSERT_TRUE(viewer->preparePage(2, true));
    const QRectF rendered = viewer->printScene()->sceneRect();
    const double pageScale = viewer->printScene()->m_pageScale;
    // The rendered page holds colour, so the white picture below cannot be this one left in place.
    EXPECT_FALSE(composedImage(*viewer).allGray());
    // Composing the same page again replaces the picture but has to keep size and scale, so
    // annotations land in the same place either way.
    ASSERT_TRUE(viewer->preparePage(2, false));
    EXPECT_EQ(viewer->printScene()->sceneRect(), rendered);
    EXPECT_DOUBLE_EQ(viewer->printScene()->m_pageScale, pageScale);
    QImage white(rendered.size().toSize(), QImage::Format_ARGB32);
    white.fill(0xFFFFFFFF);
    // Equal formats are needed for a plain comparison of pixels.
    EXPECT_EQ(composedImage(*viewer).convertToFormat(QImage::Format_ARGB32), white);
    // Without a painter nothing is drawn, but the call still ends print mode.
    viewer->printPages(nullptr);
    EXPECT_FALSE(viewer->printMode());
}

TEST_F(Printing, ItemsGoToThePrintSceneWhileComposing)
{
    CORPUS_OR_SKIP(pdf, "qcad_drawcsv_doc_3pages.pdf");
    PdfPrinter p(dir.filePath("x.pdf"), 72);
    viewer->preparePrint(&p.printer);
    viewer->preparePrintPdf(pdf);
    // The page content plays no part here, so it is not rendered.
    ASSERT_TRUE(viewer->preparePage(1, false));
    KVXDiagramItem* rect = viewer->newItem(KVXDiagramRect);
    rect->setActualCoords(QRectF(10, 10, 50, 50));
    viewer->appendItem(rect);
    KVXDiagramItem* pixmap = viewer->newItem(KVXDiagramPixmap);
    viewer->appendItem(pixmap); // templates are not printed
    EXPECT_EQ(pixmap->scene(), nullptr);
    // An item the viewer did not take has no scene to delete it, so the test does.
    delete pixmap;
    EXPECT_EQ(viewer->allItems(), QList<KVXDiagramItem*>{rect});
    EXPECT_TRUE(viewer->scene()->items().isEmpty());
    // Clearing takes the items out of the scene without deleting them; the pointer stays valid and
    // the test deletes the item itself.
    viewer->clearItems(KVXDiagramRect);
    EXPECT_EQ(rect->scene(), nullptr);
    EXPECT_TRUE(viewer->allItems().isEmpty());
    delete rect;
    viewer->printPages(nullptr);
}

TEST_F(Printing, HighResolutionPrintStaysInTheBudget)
{
    CORPUS_OR_SKIP(pdf, "qcad_drawcsv_doc_3pages.pdf");
    PdfPrinter p(dir.filePath(QStringLiteral("out.pdf")), 600);
    viewer->preparePrint(&p.printer);
    viewer->preparePrintPdf(pdf);
    ASSERT_TRUE(viewer->preparePage(1, true));
    const QRectF r = viewer->printScene()->sceneRect();
    EXPECT_LE(r.width() * r.height(), double(VNLPdfViewer::PrintPixelBudget));
    EXPECT_GT(r.width() * r.height(), 0.99 * VNLPdfViewer::PrintPixelBudget);
    // The composed length cancels out: (length / 595) / (length / paper width) is paper width /
    // 595, whatever the budget did to the length.
    EXPECT_NEAR(viewer->printScene()->m_pageScale / viewer->printScene()->m_paperScale,
                p.printer.paperRect(QPrinter::DevicePixel).width() / 595.0, 1e-9);
    // The bands land on a page-sized device as the page (the PDF device itself is covered at 72 dpi).
    QImage paper(595, 842, QImage::Format_RGB32);
    // A strip missed between two bands would stay black and raise the difference.
    paper.fill(Qt::black);
    QPainter painter(&paper);
    viewer->printPages(&painter);
    painter.end();
    // Sampled down about nine to one, thin lines come and go: compare what lies where, at a quarter size.
    const VNLPdfDocument original = VNLPdfDocument::openMemory(pdf, testsupport::readFile(pdf));
    // 595 by 842 divided by four is about 149 by 210.
    auto quarter = [](const QImage& image) {
        return image.scaled(149, 210, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const double share =
        testsupport::differingShare(quarter(paper), quarter(pageImage(original, 0, 1.0)), 60);
    EXPECT_LT(share, 0.05);
    EXPECT_GT(testsupport::differingShare(quarter(paper), quarter(pageImage(original, 1, 1.0)), 60),
              2 * share + 0.01);
}

// Printing the screen scene in bands gives what one whole render of it gives, upright and turned.
TEST_F(Printing, BandsPaintWhatOneWholeRenderPaints)
{
    // One upright and one wide picture, so that both the straight and the turned way of printing
    // are covered.
    for (const QSize size : {QSize(700, 1100), QSize(1300, 600)}) {
        QImage picture(size, QImage::Format_RGB32);
        QPainter draw(&picture);
        draw.fillRect(picture.rect(), Qt::white);
        draw.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 40; ++i)
            draw.drawLine(0, i * 37 % size.height(), size.width(), (i * 53 + 200) % size.height());
        draw.fillRect(10, 500, 50, 30, Qt::blue); // across the first band's edge
        draw.end();
        const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(size.width()));
        ASSERT_TRUE(picture.save(path));
        ASSERT_EQ(viewer->open(path), 0);
        KVXDiagramItem* mark = viewer->newItem(KVXDiagramRect);
        mark->setActualCoords(QRectF(100, 480, 200, 90));
        viewer->appendItem(mark);

        // A wide picture is expected to be turned clockwise, as the landscape page is.
        const bool turn = size.height() < size.width();
        QImage whole(size, QImage::Format_RGB32);
        whole.fill(Qt::white);
        QPainter wholePainter(&whole);
        viewer->scene()->render(&wholePainter, QRectF(0, 0, size.width(), size.height()),
                                viewer->scene()->sceneRect(), Qt::KeepAspectRatio);
        wholePainter.end();
        if (turn)
            whole = whole.transformed(QTransform().rotate(90));
        QImage expected(whole.size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter expectedPainter(&expected);
        // All rows but the last are copied, so the exact comparison expects the bottom row to stay
        // black, as unpainted rows do in the printed image.
        expectedPainter.drawImage(QPoint(0, 0), whole, whole.rect().adjusted(0, 0, 0, -1));
        expectedPainter.end();

        QImage printed(whole.size(), QImage::Format_RGB32);
        printed.fill(Qt::black);
        QPainter painter(&printed);
        viewer->printPages(&painter);
        painter.end();
        // No tolerance here: both images have the same size, format and black ground, so a single
        // differing pixel fails the test.
        EXPECT_EQ(printed, expected) << size.width();
        viewer->clearItems();
    }
}
