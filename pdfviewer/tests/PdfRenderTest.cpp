#include "PdfCoreAccess.h"
#include "PdfEngine.h"
#include "TestPdfs.h"
#include "TestSupport.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Same engine, same anti-aliasing: only rounding at the edges of shapes may differ.
constexpr int kChannelTolerance = 16;
constexpr double kMaxDifferingShare = 0.002;
// Tiles clip dashed strokes at their edges, which moves some dashes by a pixel (mutool's own banded
// rendering does the same): a little more room there.
constexpr double kMaxTileDifferingShare = 0.005;

const char* const kCorpusPdfs[] = {
    "ezdxf_dimtad-dimjust_bricscad.pdf", "openscad_csg_diagram.pdf", "pdfjs_Test-plusminus_cad_sheet.pdf",
    "qcad_drawcsv_doc_3pages.pdf",       "qcad_flange.pdf",          "qcad_flange_pdf_2016.a.pdf",
    "qcad_flange_pdf_2016.b.pdf",        "qcad_plan_cadastral.pdf",
};

bool isAllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != 0xFFFFFFFF)
                return false;
        }
    }
    return true;
}

QImage stitchedQuarters(const VNLPdfPage& page, int w, int h)
{
    QImage stitched(w, h, QImage::Format_ARGB32);
    stitched.fill(Qt::red);
    QPainter painter(&stitched);
    const int halfW = w / 2, halfH = h / 2;
    const QRect tiles[] = {{0, 0, halfW, halfH},
                           {halfW, 0, w - halfW, halfH},
                           {0, halfH, halfW, h - halfH},
                           {halfW, halfH, w - halfW, h - halfH}};
    for (const QRect& t : tiles) {
        const QImage tile =
            page.renderToImage(0, 0, t.width(), t.height(), t.x(), t.y(), t.width(), t.height(), w, h, 1);
        painter.drawImage(t.topLeft(), tile);
    }
    return stitched;
}

} // namespace

TEST(PdfRender, ScaleGivesTheScaledSizeWhiteWhereBlank)
{
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("corner", 20, 800)});
    OpenPage p{VNLPdfDocument::openMemory("a4.pdf", bytes), {}};
    p.page = p.doc.page(0);
    ASSERT_FALSE(p.page.isEmpty());
    const QImage image = p.page.renderToImage(2.0);
    ASSERT_EQ(image.size(), QSize(1190, 1684));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(1000, 1500), 0xFFFFFFFF);
    // The text near the top left corner is drawn, dark.
    bool dark = false;
    for (int y = 60; y < 120 && !dark; ++y)
        for (int x = 40; x < 300 && !dark; ++x)
            dark = qGray(image.pixel(x, y)) < 64;
    EXPECT_TRUE(dark);
}

TEST(PdfRender, BadSizesGiveNullImagesAndOutsideWindowsWhite)
{
    const QByteArray bytes = testpdf::makePdf({testpdf::textPage("size")});
    OpenPage p{VNLPdfDocument::openMemory("a4.pdf", bytes), {}};
    p.page = p.doc.page(0);
    EXPECT_TRUE(p.page.renderToImage(0.0).isNull());
    EXPECT_TRUE(p.page.renderToImage(-1.0).isNull());
    EXPECT_TRUE(p.page.renderToImage(1e7).isNull());
    EXPECT_TRUE(p.page.renderToImage(std::nan(""), 100, 1).isNull());
    EXPECT_TRUE(p.page.renderToImage(0, 0, 0, 10, 0, 0, 10, 10, 100, 100, 1).isNull());
    EXPECT_TRUE(p.page.renderToImage(0, 0, -5, 10, 0, 0, 10, 10, 100, 100, 1).isNull());
    EXPECT_TRUE(p.page.renderToImage(0, 0, 100000, 100000, 0, 0, 10, 10, 100, 100, 1).isNull());
    // Zero window or full sizes draw nothing: white.
    EXPECT_TRUE(isAllWhite(p.page.renderToImage(0, 0, 20, 20, 0, 0, 0, 0, 100, 100, 1)));
    EXPECT_TRUE(isAllWhite(p.page.renderToImage(0, 0, 20, 20, 0, 0, 20, 20, 0, -3, 1)));
    // A window beside the page renders white.
    EXPECT_TRUE(isAllWhite(p.page.renderToImage(0, 0, 50, 50, 5000, 5000, 50, 50, 595, 842, 1)));
    EXPECT_TRUE(isAllWhite(p.page.renderToImage(0, 0, 50, 50, -500, -500, 50, 50, 595, 842, 1)));
    // A huge full size with a small window is only a small image.
    EXPECT_EQ(p.page.renderToImage(0, 0, 64, 64, 100000, 100000, 64, 64, 1000000, 1400000, 1).size(),
              QSize(64, 64));

    VNLPdfPage empty;
    EXPECT_TRUE(empty.renderToImage(1.0).isNull());
    EXPECT_EQ(empty.rect(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(empty.size(), QSizeF(-1, -1));
    EXPECT_EQ(empty.number(), -1);
}

TEST(PdfRender, AnnotationsDrawOnlyWithFlagBitZero)
{
    const QByteArray bytes = testpdf::makeOutlinePdf();
    OpenPage p{VNLPdfDocument::openMemory("links.pdf", bytes), {}};
    p.page = p.doc.page(0);
    const QImage with = p.page.renderToImage(595, 842, 1);
    const QImage without = p.page.renderToImage(595, 842, 0);
    ASSERT_FALSE(with.isNull());
    ASSERT_FALSE(without.isNull());
    // Links have no appearance: both look the same here, and neither fails.
    EXPECT_LT(testsupport::differingShare(with, without, 0), 0.01);
}

namespace {

// Strokes thinner than a pixel, as plans exported from CAD programs draw them: width 0 (the thinnest line
// the device can draw) and 0.05 pt, across, down and slanting, at places that fall anywhere within a pixel.
struct ThinStroke
{
    double width;
    QPointF from, to; // points, y up
};

const ThinStroke kThinStrokes[] = {
    {0, {20, 180.13}, {180, 180.13}}, {0, {20, 170.51}, {180, 170.51}},  {0.05, {20, 160.77}, {180, 160.77}},
    {0, {20.29, 20}, {20.29, 150}},   {0.05, {30.64, 20}, {30.64, 150}}, {0, {40, 20}, {180, 70.9}},
    {0.05, {40, 30}, {180, 150.3}},   {0, {45.5, 20}, {120.2, 150}},     {0, {130.7, 20}, {178.3, 148.1}},
};

QByteArray thinStrokesContent()
{
    QByteArray content;
    for (const ThinStroke& s : kThinStrokes)
        content += QByteArray::number(s.width) + " w " + QByteArray::number(s.from.x()) + ' ' +
                   QByteArray::number(s.from.y()) + " m " + QByteArray::number(s.to.x()) + ' ' +
                   QByteArray::number(s.to.y()) + " l S\n";
    return content;
}

// The darkest grey across the stroke, for the lightest place along it (its ends left out): 0 when every
// step along it has a pixel of full ink, 127 or less when one at least half inked.
int faintestStep(const QImage& image, const ThinStroke& s, double scale, double pageHeight)
{
    const QPointF a(s.from.x() * scale, (pageHeight - s.from.y()) * scale);
    const QPointF b(s.to.x() * scale, (pageHeight - s.to.y()) * scale);
    const QPointF d = b - a;
    const bool across = std::abs(d.x()) >= std::abs(d.y());
    const int steps = int(across ? std::abs(d.x()) : std::abs(d.y()));
    int faintest = 0;
    for (int i = 2; i < steps - 2; ++i) {
        const QPointF at = a + d * ((i + 0.5) / steps);
        int darkest = 255;
        for (int k = -3; k <= 3; ++k) {
            const QPoint p =
                across ? QPoint(int(at.x()), int(at.y()) + k) : QPoint(int(at.x()) + k, int(at.y()));
            if (image.rect().contains(p))
                darkest = std::min(darkest, qGray(image.pixel(p)));
        }
        faintest = std::max(faintest, darkest);
    }
    return faintest;
}

} // namespace

// At any size, in the viewer's whole-page rendering and in the compare's tiles, every stroke has a pixel at
// least half inked all along it, as a line one pixel wide has wherever it falls: clearly dark for the eye,
// sure ink for the comparison.
TEST(PdfRender, StrokesThinnerThanAPixelAreClearlyDarkAtEverySize)
{
    testpdf::Page page;
    page.width = page.height = 200;
    page.content = thinStrokesContent();
    OpenPage p{VNLPdfDocument::openMemory("thin.pdf", testpdf::makePdf({page})), {}};
    p.page = p.doc.page(0);
    ASSERT_FALSE(p.page.isEmpty());
    constexpr int kHalfInk = 127;
    for (const double scale : {2.37, 0.61}) {
        const int side = int(200 * scale);
        const QImage whole = p.page.renderToImage(scale);
        const QImage tiled = stitchedQuarters(p.page, side, side);
        ASSERT_EQ(whole.size(), QSize(side, side));
        for (size_t i = 0; i < std::size(kThinStrokes); ++i) {
            EXPECT_LE(faintestStep(whole, kThinStrokes[i], scale, 200), kHalfInk)
                << "stroke " << i << " at scale " << scale << ", whole page";
            EXPECT_LE(faintestStep(tiled, kThinStrokes[i], scale, 200), kHalfInk)
                << "stroke " << i << " at scale " << scale << ", in tiles";
        }
    }
}

TEST(PdfCorpus, PageCountsAndSizesMatchTheManifest)
{
    const QByteArray manifest = testsupport::readFile(testsupport::corpusPdfDir() + "/../MANIFEST.md");
    if (manifest.isEmpty())
        GTEST_SKIP() << "drawing corpus absent (" << qPrintable(testsupport::corpusPdfDir()) << ")";
    const QString pdfSection = QString::fromUtf8(manifest).section("## pdf/", 1).section("\n## ", 0, 0);
    const QRegularExpression rowName("^\\| `([^`]+)` \\|");
    const QRegularExpression format("(\\d+) page\\(s\\), ([\\d.]+) x ([\\d.]+) pts");
    int checked = 0;
    for (const QString& line : pdfSection.split('\n')) {
        const auto name = rowName.match(line);
        if (!name.hasMatch())
            continue;
        QStringList files = {name.captured(1)};
        if (files[0].contains("{a,b}"))
            files =
                QStringList{QString(files[0]).replace("{a,b}", "a"), QString(files[0]).replace("{a,b}", "b")};
        auto formats = format.globalMatch(line);
        for (const QString& file : files) {
            ASSERT_TRUE(formats.hasNext()) << qPrintable(file);
            const auto f = formats.next();
            VNLPdfDocument doc =
                VNLPdfDocument::openMemory(file, testsupport::readFile(testsupport::corpusPdf(file)));
            ASSERT_FALSE(doc.isEmpty()) << qPrintable(file);
            EXPECT_EQ(doc.pageCount(), f.captured(1).toInt()) << qPrintable(file);
            OpenPage p{doc, doc.page(0)};
            EXPECT_NEAR(p.page.size().width(), f.captured(2).toDouble(), 1.0) << qPrintable(file);
            EXPECT_NEAR(p.page.size().height(), f.captured(3).toDouble(), 1.0) << qPrintable(file);
            ++checked;
        }
    }
    EXPECT_GE(checked, 8);
}

class PdfCorpusPage : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        path = testsupport::corpusPdf(GetParam());
        if (path.isEmpty())
            GTEST_SKIP() << "corpus file absent: " << GetParam();
        p.doc = VNLPdfDocument::openMemory(path, testsupport::readFile(path));
        ASSERT_FALSE(p.doc.isEmpty());
        p.page = p.doc.page(0);
        ASSERT_FALSE(p.page.isEmpty());
    }
    QString path;
    OpenPage p;
};

// The image is the page at twice its size, truncated to whole pixels, and the page is fitted to exactly
// that size; mutool is asked for the same fit (-w, -h, -f) at 144 dpi, with strokes as wide at least as ours.
TEST_P(PdfCorpusPage, ScaleTwoMatchesMutoolAt144Dpi)
{
    if (!testsupport::hasTool("mutool"))
        GTEST_SKIP() << "mutool (mupdf-tools) not installed";
    const QImage ours = p.page.renderToImage(2.0);
    const QSizeF points = p.page.size();
    ASSERT_EQ(ours.size(), QSize(int(points.width() * 2), int(points.height() * 2)));
    QTemporaryDir dir;
    const QString png = dir.filePath("page.png");
    ASSERT_FALSE(testsupport::runTool(
                     "mutool", {"draw", "-q", "-r", "144", "-w", QString::number(ours.width()), "-h",
                                QString::number(ours.height()), "-f", "-l",
                                QString::number(contrava::pdfengine::MinStrokePixels), "-o", png, path, "1"})
                     .isNull());
    const QImage theirs(png);
    ASSERT_FALSE(theirs.isNull());
    EXPECT_EQ(theirs.size(), ours.size());
    EXPECT_LT(testsupport::differingShare(ours, theirs, kChannelTolerance), kMaxDifferingShare);
}

TEST_P(PdfCorpusPage, StitchedQuartersMatchTheWholePage)
{
    const QImage whole = p.page.renderToImage(1.0);
    ASSERT_FALSE(whole.isNull());
    const QImage stitched = stitchedQuarters(p.page, whole.width(), whole.height());
    EXPECT_LT(testsupport::differingShare(whole, stitched, kChannelTolerance), kMaxTileDifferingShare);
}

INSTANTIATE_TEST_SUITE_P(Corpus, PdfCorpusPage, ::testing::ValuesIn(kCorpusPdfs),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromLatin1(info.param).section('.', 0, -2);
                             return name.replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
                         });
