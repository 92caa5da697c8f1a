#include "compare/ImageComparer.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImagePaper.h"
#include "raster/QMultiImage.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(kWhite);
    return image;
}

// The picture as a JPEG file of that quality holds it, read back.
QImage savedAsJpeg(const QImage& drawing, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "JPG", quality);
    return QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_ARGB32);
}

void hline(QImage& image, int x0, int x1, int y, QRgb colour = kBlack)
{
    for (int x = x0; x <= x1; ++x)
        image.setPixel(x, y, colour);
}

// One tile per grid cell of tileSize; a size of 0 gives one tile.
QMultiImage tiled(const QImage& image, int tileSize = 0)
{
    return QMultiImage::fromImage(image, tileSize > 0 ? QSize(tileSize, tileSize) : image.size());
}

// The whole picture put together from the tiles at their origins.
QImage assembled(const QMultiImage& multi, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QMultiImage::Tile& tile : multi.tiles())
        if (!tile.image.isNull())
            painter.drawImage(tile.originX, tile.originY, tile.image);
    return image;
}

// Selection as the workspace stores it: left, top (y up), width and height in the box's four fields.
HarlDiffer::Box2d selection(double left, double top, double width, double height)
{
    HarlDiffer::Box2d box;
    box.minx = left;
    box.miny = top;
    box.maxx = width;
    box.maxy = height;
    return box;
}

// Whether a pixel is ink on the paper, as the comparer sees it; sure ink and sure paper lie past the band
// around the margin.
bool ink(QRgb p, const ImagePaper& paper)
{
    const uchar bgr[3] = {uchar(qBlue(p)), uchar(qGreen(p)), uchar(qRed(p))};
    return paper.isInk(bgr);
}
bool surelyInk(QRgb p, const ImagePaper& paper)
{
    const uchar bgr[3] = {uchar(qBlue(p)), uchar(qGreen(p)), uchar(qRed(p))};
    return paper.isSurelyInk(bgr);
}
bool surelyPaper(QRgb p, const ImagePaper& paper)
{
    const uchar bgr[3] = {uchar(qBlue(p)), uchar(qGreen(p)), uchar(qRed(p))};
    return paper.isSurelyPaper(bgr);
}

bool isMark(QRgb p, QRgb colour)
{
    return (p & 0xFFFFFF) == (colour & 0xFFFFFF);
}

int distance(QRgb p, const ImagePaper& paper)
{
    const uchar bgr[3] = {uchar(qBlue(p)), uchar(qGreen(p)), uchar(qRed(p))};
    return paper.distance(bgr);
}

// Whether the picture shows paper at (x, y) for ink `own` from the other picture's paper: sure paper there,
// and its strongest ink within the place tolerance none, or dark against dark ink.
bool paperFor(const QImage& image, const ImagePaper& paper, int x, int y, int own)
{
    if (!surelyPaper(image.pixel(x, y), paper))
        return false;
    const int t = ImageComparer::PlaceTolerance;
    int near = 0;
    for (int dy = -t; dy <= t; ++dy)
        for (int dx = -t; dx <= t; ++dx) {
            const QPoint at(x + dx, y + dy);
            near = std::max(near, image.valid(at) ? distance(image.pixel(at), paper) : 0);
        }
    return near < ImagePaper::SurePaper || (near >= ImagePaper::FaintInk && own >= ImagePaper::FaintInk);
}

struct Outcome
{
    QImage out1, out2;
    int progressCalls = 0;
    int lastTotal = 0;
    bool painted1 = false;
    bool painted2 = false;
};

Outcome runCompare(const QImage& a, const QImage& b, int flags, HarlDiffer::Point2d offset = {0, 0},
                   HarlDiffer::Box2d select = HarlDiffer::Box2d(), int tile1 = 0, int tile2 = 0,
                   int workers = 0)
{
    QMultiImage m1 = tiled(a, tile1), m2 = tiled(b, tile2);
    GDWGCompareOptions options;
    options.setOffset(offset);
    options.setSelectRect(select);
    ImageComparer comparer;
    comparer.setWorkerCount(workers);
    QAtomicInt calls, total;
    QObject::connect(
        &comparer, &ImageComparer::progress, &comparer,
        [&](int, int t) {
            calls.fetchAndAddOrdered(1);
            total.storeRelaxed(t);
        },
        Qt::DirectConnection);
    comparer.compare(m1, options, m2, flags);
    return {assembled(m1, a.size()), assembled(m2, b.size()),  calls.loadRelaxed(),
            total.loadRelaxed(),     comparer.paintedImage1(), comparer.paintedImage2()};
}

struct EdgeCase
{
    const char* name;
    std::function<void(QImage& a, QImage& b)> draw;
    int flags;
    HarlDiffer::Point2d offset;
    HarlDiffer::Box2d select;
    // The expected pictures, from the drawn ones.
    std::function<void(QImage& a, QImage& b)> expect;
    // Pieces of work: the pair, and the parts of each picture the other does not cover.
    int items = 1;
};

void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageComparerEdgeCases : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(ImageComparerEdgeCases, PaintsExactlyTheExpectedPixels)
{
    const EdgeCase& c = GetParam();
    QImage a = blank(100, 80), b = blank(100, 80);
    c.draw(a, b);
    QImage wantA = a.copy(), wantB = b.copy();
    c.expect(wantA, wantB);
    const Outcome run = runCompare(a, b, c.flags, c.offset, c.select);
    EXPECT_EQ(run.out1, wantA);
    EXPECT_EQ(run.out2, wantB);
    // Callers skip restoring an image the comparison says it did not write: it must be left as it was, and
    // one it wrote must have changed.
    EXPECT_EQ(run.painted1, run.out1 != a);
    EXPECT_EQ(run.painted2, run.out2 != b);
    EXPECT_EQ(run.progressCalls, c.items);
}

const HarlDiffer::Box2d kNone;

INSTANTIATE_TEST_SUITE_P(
    Table, ImageComparerEdgeCases,
    ::testing::Values(
        EdgeCase{"EqualImages",
                 [](QImage& a, QImage& b) { hline(a, 10, 60, 20), hline(b, 10, 60, 20); },
                 3,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage&) {}},
        EdgeCase{"OnlyIn2Shown",
                 [](QImage&, QImage& b) { hline(b, 5, 50, 30); },
                 2,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage& b) { hline(b, 5, 50, 30, kRed); }},
        EdgeCase{"OnlyIn2Hidden",
                 [](QImage&, QImage& b) { hline(b, 5, 50, 30); },
                 1,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage&) {}},
        EdgeCase{"OnlyIn1Flags1",
                 [](QImage& a, QImage&) { hline(a, 5, 50, 30); },
                 1,
                 {0, 0},
                 kNone,
                 [](QImage& a, QImage&) { hline(a, 5, 50, 30, kGreen); }},
        EdgeCase{"OnlyIn1Flags3",
                 [](QImage& a, QImage&) { hline(a, 5, 50, 30); },
                 3,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage& b) { hline(b, 5, 50, 30, kGreen); }},
        // Left half selected (x 0..50, rows 0..80 = y 0..-80): marked inside, image 1's ink copied outside.
        EdgeCase{"LeftHalfSelection",
                 [](QImage& a, QImage& b) {
                     hline(a, 10, 90, 30, qRgb(0, 0, 200));
                     hline(b, 20, 80, 60);
                 },
                 3,
                 {0, 0},
                 selection(0, 0, 50, 80),
                 [](QImage&, QImage& b) {
                     hline(b, 10, 49, 30, kGreen);
                     hline(b, 50, 90, 30, qRgb(0, 0, 200));
                     hline(b, 20, 49, 60, kRed);
                 }},
        // On white paper a grey within an eighth of the range of white is no ink (a faint fringe); a grey
        // within the band around that margin is neither ink nor paper, and makes no difference; one past
        // the band is ink.
        EdgeCase{"FaintFringeIsNoInk",
                 [](QImage&, QImage& b) {
                     hline(b, 5, 50, 30, qRgb(224, 224, 224));
                     hline(b, 5, 50, 35, qRgb(215, 215, 215));
                     hline(b, 5, 50, 40, qRgb(214, 214, 214));
                 },
                 3,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage& b) { hline(b, 5, 50, 40, kRed); }},
        // Ink past the margin but within the band in one picture, sure paper in the other: no difference
        // either way round.
        EdgeCase{"NearTheMarginInOnePictureOnly",
                 [](QImage& a, QImage& b) {
                     hline(a, 5, 50, 30, qRgb(220, 220, 220));
                     hline(b, 5, 50, 50, qRgb(220, 220, 220));
                     hline(a, 60, 90, 70, kBlack), hline(b, 60, 90, 70, qRgb(228, 228, 228));
                 },
                 3,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage&) {}},
        // A faint line a pixel beside a dark one (across or slanting), either way round, is the same line:
        // another renderer's hairline. Two pixels away it is not.
        EdgeCase{"FaintLineAPixelBesideADarkOne",
                 [](QImage& a, QImage& b) {
                     hline(a, 5, 50, 20), hline(b, 5, 50, 21, qRgb(160, 160, 160));
                     for (int x = 5; x <= 50; ++x)
                         a.setPixel(x, 30 + x / 4, qRgb(200, 200, 200)),
                             b.setPixel(x + 1, 31 + x / 4, kBlack);
                     hline(a, 60, 90, 40), hline(b, 60, 90, 42, qRgb(160, 160, 160));
                 },
                 3,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage& b) { hline(b, 60, 90, 40, kGreen), hline(b, 60, 90, 42, kRed); }},
        // A dark line a pixel away from a dark one has moved.
        EdgeCase{"DarkLineMovedAPixel",
                 [](QImage& a, QImage& b) { hline(a, 5, 50, 30), hline(b, 5, 50, 31); },
                 3,
                 {0, 0},
                 kNone,
                 [](QImage&, QImage& b) { hline(b, 5, 50, 30, kGreen), hline(b, 5, 50, 31, kRed); }},
        // Image 2's pixel (x, y) meets image 1's (x + 10, y + 5).
        EdgeCase{"Offset10And5",
                 [](QImage& a, QImage& b) {
                     hline(a, 30, 40, 25), hline(b, 20, 30, 20); // the same line
                     hline(b, 50, 55, 50);                       // only in 2
                     hline(a, 70, 75, 70);                       // only in 1: meets (60..65, 65) of 2
                 },
                 3,
                 {10, 5},
                 kNone,
                 [](QImage&, QImage& b) {
                     hline(b, 50, 55, 50, kRed);
                     hline(b, 60, 65, 65, kGreen);
                 },
                 3}), // the pair, and a band along two edges of each picture that the other leaves bare
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// Scans and photos lie on paper that is seldom pure white, screenshots on a dark background: what stands
// apart from each picture's own paper is ink.
struct PaperCase
{
    const char* name;
    QRgb paper1, paper2, ink;
};

void PrintTo(const PaperCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageComparerPaper : public ::testing::TestWithParam<PaperCase>
{
};

TEST_P(ImageComparerPaper, MarksTheChangesAndNothingElse)
{
    const PaperCase& c = GetParam();
    QImage a = blank(100, 80), b = blank(100, 80);
    a.fill(c.paper1);
    b.fill(c.paper2);
    hline(a, 10, 90, 20, c.ink), hline(b, 10, 90, 20, c.ink); // in both
    hline(b, 10, 90, 50, c.ink);                              // only in 2
    hline(a, 10, 90, 70, c.ink);                              // only in 1
    const Outcome run = runCompare(a, b, 3);
    QImage want = b.copy();
    hline(want, 10, 90, 50, kRed);
    hline(want, 10, 90, 70, kGreen);
    EXPECT_EQ(run.out2, want);
    EXPECT_EQ(run.out1, a);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageComparerPaper,
    ::testing::Values(
        PaperCase{"WhitePaper", kWhite, kWhite, kBlack},
        PaperCase{"PaperJustBelowWhite", qRgb(254, 254, 254), qRgb(254, 254, 254), kBlack},
        PaperCase{"OffWhiteScansOfTheirOwnGreys", qRgb(250, 250, 250), qRgb(245, 245, 245), qRgb(40, 40, 40)},
        PaperCase{"CreamPaperBlueInk", qRgb(250, 240, 215), qRgb(252, 243, 220), qRgb(20, 40, 160)},
        PaperCase{"DarkScreenshots", qRgb(30, 30, 30), qRgb(34, 34, 38), qRgb(230, 230, 230)}),
    [](const ::testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.name); });

// A drawing saved as JPEG at two qualities: the savings differ by compression noise, which is no
// difference. What may be marked is a speck where one saving's pixel falls just past the margin and the
// other's just short of it: at the edge of a line both savings have, seldom on the paper beside it.
TEST(ImageComparer, TwoJpegQualitiesOfOneDrawingShowOnlySpecksAtLineEdges)
{
    QImage drawing = blank(400, 300);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(10, 10, 380, 280);
        painter.drawEllipse(QPointF(200, 150), 80, 60);
        for (int i = 0; i < 12; ++i)
            painter.drawLine(30 + 25 * i, 40, 60 + 20 * i, 260);
        painter.setPen(QPen(QColor(30, 60, 200), 1));
        painter.drawLine(20, 200, 380, 120);
    }
    const QImage a = savedAsJpeg(drawing, 92), b = savedAsJpeg(drawing, 70);
    ASSERT_FALSE(a.isNull());
    ASSERT_NE(a, b);
    const Outcome run = runCompare(a, b, 3);
    EXPECT_EQ(run.out1, a);
    const ImagePaper white;
    const auto inkInBoth = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < a.width() && y < a.height() && ink(a.pixel(x, y), white) &&
               ink(b.pixel(x, y), white);
    };
    int marks = 0, onPaper = 0, inkPixels = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            inkPixels += ink(drawing.pixel(x, y), white);
            if (run.out2.pixel(x, y) == b.pixel(x, y))
                continue;
            ++marks;
            bool atEdge = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    atEdge = atEdge || inkInBoth(x + dx, y + dy);
            onPaper += atEdge ? 0 : 1;
        }
    EXPECT_LT(marks, inkPixels / 50);
    EXPECT_LE(onPaper, 5);
}

// A faint extension line whose grey lies near the ink margin, unchanged, in a drawing saved as JPEG at
// quality 92 and at 70: its pixels fall on either side of the margin from one saving to the other, along its
// whole length. Lines one and two pixels wide, across and down, in every place within the JPEG blocks.
TEST(ImageComparer, FaintLineNearTheMarginSavedAtTwoJpegQualitiesMarksNothing)
{
    QImage drawing = blank(96, 80);
    {
        QPainter painter(&drawing);
        int at = 4;
        for (const int grey : {219, 221, 223}) {
            for (const int width : {1, 2}) {
                painter.setPen(QPen(QColor(grey, grey, grey), width));
                painter.drawLine(4, at, 91, at);
                painter.drawLine(at, 4, at, 75);
                at += 5;
            }
        }
    }
    const QImage a = savedAsJpeg(drawing, 92), b = savedAsJpeg(drawing, 70);
    ASSERT_FALSE(a.isNull());
    // The savings do put the lines' pixels on both sides of the margin.
    const ImagePaper white;
    int inkIn1Only = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            inkIn1Only += ink(a.pixel(x, y), white) && !ink(b.pixel(x, y), white);
    ASSERT_GT(inkIn1Only, 0);
    const Outcome run = runCompare(a, b, 3);
    EXPECT_EQ(run.out1, a);
    EXPECT_EQ(run.out2, b);
}

// A sheet of thin lines, anti-aliased, at places of every kind within the pixels and at every slant, and a
// dashed circle, drawn as two renderers draw a page: a pixel wide in dark ink (as this program renders a PDF
// page), or as light grey hairlines, as thin as the page has them. The shapes are sampled about a pixel
// apart along them.
struct SheetOfLines
{
    static constexpr int Width = 400, Height = 300;
    static constexpr int Lines = 8;
    static QLineF line(int i)
    {
        static const QLineF lines[Lines] = {
            {20, 20.3, 380, 20.3}, {20, 30.5, 380, 30.5}, {50.2, 40, 50.2, 290},   {70.5, 40, 70.5, 290},
            {20, 60, 380, 100.4},  {20, 120, 200, 290},   {300.3, 40, 330.6, 290}, {100, 280.2, 390, 150}};
        return lines[i];
    }
    static QPointF centre() { return {250, 190}; }
    static constexpr double Radius = 60;

    static QImage draw(double penWidth, int leftOut = -1)
    {
        QImage image = blank(Width, Height);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        for (int i = 0; i < Lines; ++i)
            if (i != leftOut)
                painter.drawLine(line(i));
        // Dashes of 11 degrees and gaps of 4, at one place in both pictures.
        const QRectF square(centre() - QPointF(Radius, Radius), QSizeF(2 * Radius, 2 * Radius));
        for (int angle = 0; angle < 360; angle += 15)
            painter.drawArc(square, angle * 16, 11 * 16);
        return image;
    }

    // Points about a pixel apart along line i, its ends left out; along the circle.
    static QVector<QPointF> along(int i)
    {
        QVector<QPointF> points;
        if (i < Lines) {
            const QLineF l = line(i);
            const int steps = int(l.length());
            for (int k = 3; k < steps - 3; ++k)
                points << l.pointAt((k + 0.5) / steps);
        } else {
            const int steps = int(2 * M_PI * Radius);
            for (int k = 0; k < steps; ++k)
                points << centre() + Radius * QPointF(std::cos(2 * M_PI * k / steps),
                                                      std::sin(2 * M_PI * k / steps));
        }
        return points;
    }
};

// The share of the points with a pixel in that colour within two pixels.
double markedShare(const QImage& image, const QVector<QPointF>& points, QRgb colour)
{
    int marked = 0;
    for (const QPointF& at : points) {
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                const QPoint p(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy);
                found = image.valid(p) && isMark(image.pixel(p), colour);
            }
        marked += found;
    }
    return double(marked) / points.size();
}

class ImageComparerHairlines : public ::testing::TestWithParam<bool>
{
};

// A page against another renderer's picture of it: each thin line is the same line in both, dark in one and
// light grey beside it in the other, and is marked along a tenth of its length at most, whichever picture is
// the dark one and wherever the tiles meet. A line the light picture leaves out is marked all along.
TEST_P(ImageComparerHairlines, AreTheSameLinesAsTheDarkOnes)
{
    const bool darkFirst = GetParam();
    const QImage dark = SheetOfLines::draw(1.0), light = SheetOfLines::draw(0.3);
    // The light picture's lines are light grey, some sure ink, some not ink at all.
    int lightInk = 0, darkInk = 0;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x) {
            lightInk += surelyInk(light.pixel(x, y), ImagePaper()) && qGray(light.pixel(x, y)) > 127;
            darkInk += qGray(dark.pixel(x, y)) <= 127;
        }
    ASSERT_GT(lightInk, 500);
    ASSERT_GT(darkInk, 2000);
    const QRgb darkMark = darkFirst ? kGreen : kRed, lightMark = darkFirst ? kRed : kGreen;
    const auto compare = [&](const QImage& lightPicture) {
        return darkFirst ? runCompare(dark, lightPicture, 3, {0, 0}, kNone, 128, 96).out2
                         : runCompare(lightPicture, dark, 3, {0, 0}, kNone, 128, 96).out2;
    };
    const QImage marks = compare(light);
    for (int i = 0; i <= SheetOfLines::Lines; ++i) {
        EXPECT_LE(markedShare(marks, SheetOfLines::along(i), darkMark), 0.1) << "shape " << i;
        EXPECT_LE(markedShare(marks, SheetOfLines::along(i), lightMark), 0.1) << "shape " << i;
    }
    const int removed = SheetOfLines::Lines - 1;
    const QImage marksWithoutOne = compare(SheetOfLines::draw(0.3, removed));
    EXPECT_EQ(markedShare(marksWithoutOne, SheetOfLines::along(removed), darkMark), 1.0);
    for (int i = 0; i < removed; ++i)
        EXPECT_LE(markedShare(marksWithoutOne, SheetOfLines::along(i), darkMark), 0.1) << "shape " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, ImageComparerHairlines, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DarkPicture1" : "DarkPicture2");
                         });

// Pictures of one drawing (three circles across the top, one below, a frame line), each the part of it from
// the top left to the picture's size, and picture 2 moved by an offset. Where the other picture has no
// pixel, a picture's ink is ink only in it: marked in its colour. Where they overlap, the marks are those of
// the pair.
struct SizeCase
{
    const char* name;
    QSize size1, size2;
    QPoint offset; // picture 2's pixel (x, y) meets picture 1's (x, y) + offset
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

QImage partOfDrawing(const QSize& size)
{
    QImage image = blank(size.width(), size.height());
    QPainter painter(&image);
    // Not smoothed: every pixel is black ink or white paper.
    painter.setPen(QPen(Qt::black, 3));
    for (const QPoint& centre : {QPoint(150, 150), QPoint(450, 150), QPoint(700, 150), QPoint(300, 450)})
        painter.drawEllipse(centre, 90, 90);
    painter.drawLine(10, 10, 790, 10);
    return image;
}

// Mismatches of one picture outside the overlap (ink not in its colour, paper changed); counts the marks.
int wrongOutside(const QImage& before, const QImage& after, const QRect& overlap, QRgb colour, int& marks)
{
    int wrong = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (overlap.contains(x, y))
                continue;
            const bool inked = before.pixel(x, y) == kBlack;
            marks += inked;
            wrong += inked ? !isMark(after.pixel(x, y), colour) : after.pixel(x, y) != before.pixel(x, y);
        }
    return wrong;
}

class ImageComparerSizes : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ImageComparerSizes, LoneInkIsMarkedInItsPictureAtEveryOffset)
{
    const SizeCase& c = GetParam();
    const QImage a = partOfDrawing(c.size1), b = partOfDrawing(c.size2);
    const QRect overlap1 = QRect(QPoint(0, 0), c.size1) & QRect(c.offset, c.size2);
    const QRect overlap2 = overlap1.translated(-c.offset);
    // One tile a picture, and grids that do not line up with each other or with the overlap.
    for (const QSize tiles : {QSize(0, 0), QSize(256, 300)}) {
        SCOPED_TRACE(::testing::Message() << "tiles " << tiles.width());
        const Outcome run = runCompare(a, b, 3, {double(c.offset.x()), double(c.offset.y())}, kNone,
                                       tiles.width(), tiles.height(), 3);
        int marks = 0;
        EXPECT_EQ(wrongOutside(a, run.out1, overlap1, kGreen, marks), 0);
        EXPECT_EQ(wrongOutside(b, run.out2, overlap2, kRed, marks), 0);
        EXPECT_GT(marks, 0);
        // Inside the overlap: picture 2 differs from picture 1 where it is marked; picture 1 keeps its pixels
        // for the overlay, which draws picture 2 over it.
        int wrongInside = 0, marked = 0;
        for (int y = overlap1.top(); y <= overlap1.bottom(); ++y)
            for (int x = overlap1.left(); x <= overlap1.right(); ++x) {
                const QPoint q = QPoint(x, y) - c.offset;
                const bool differ = a.pixel(x, y) != b.pixel(q);
                const QRgb out2 = run.out2.pixel(q);
                const bool red = isMark(out2, kRed), green = isMark(out2, kGreen);
                marked += red || green;
                wrongInside += differ != (red || green) || (red && b.pixel(q) != kBlack) ||
                               (green && a.pixel(x, y) != kBlack) || run.out1.pixel(x, y) != a.pixel(x, y);
            }
        EXPECT_EQ(wrongInside, 0) << marked << " marked in the overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageComparerSizes,
    ::testing::Values(SizeCase{"TallOverWide", {600, 600}, {800, 300}, {0, 0}},
                      SizeCase{"TallOverWideMovedRightAndDown", {600, 600}, {800, 300}, {37, 120}},
                      SizeCase{"TallOverWideMovedLeftAndUp", {600, 600}, {800, 300}, {-150, -80}},
                      SizeCase{"TallOverWideDraggedPartlyOutside", {600, 600}, {800, 300}, {520, 450}},
                      SizeCase{"TallOverWideDraggedWhollyOutside", {600, 600}, {800, 300}, {600, 0}},
                      SizeCase{"WideOverTall", {800, 300}, {600, 600}, {0, 0}},
                      SizeCase{"WideOverTallMovedLeftAndUp", {800, 300}, {600, 600}, {-100, -200}},
                      SizeCase{"SameSizeMoved", {600, 600}, {600, 600}, {-3, 7}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(ImageComparer, FlagsZeroPaintsNothingAndReportsNoProgress)
{
    QImage a = blank(60, 40), b = blank(60, 40);
    hline(b, 0, 59, 10);
    const Outcome run = runCompare(a, b, 0);
    EXPECT_EQ(run.out2, b);
    EXPECT_EQ(run.progressCalls, 0);
    EXPECT_FALSE(run.painted1);
    EXPECT_FALSE(run.painted2);
}

TEST(ImageComparer, ProgressOncePerItem)
{
    QImage a = blank(100, 100), b = blank(100, 100);
    const Outcome run = runCompare(a, b, 3, {0, 0}, kNone, 50, 50, 3); // 2 x 2 tiles over 2 x 2 tiles
    EXPECT_EQ(run.progressCalls, 4);
    EXPECT_EQ(run.lastTotal, 4);
}

// A caller that asks to stop gets no more work done: of four pieces of work, only the one handed out before
// the stop is done.
TEST(ImageComparer, StopLeavesTheRestOfTheWorkUndone)
{
    QImage a = blank(100, 100), b = blank(100, 100);
    hline(b, 0, 99, 10);
    hline(b, 0, 99, 90);
    QMultiImage m1 = tiled(a, 50), m2 = tiled(b, 50);
    ImageComparer comparer;
    std::atomic<int> reports{0};
    QObject::connect(
        &comparer, &ImageComparer::progress, &comparer, [&reports](int, int) { ++reports; },
        Qt::DirectConnection);
    std::atomic<int> asked{0};
    comparer.setStopFunction([&asked] { return asked++ > 0; });
    comparer.compare(m1, GDWGCompareOptions(), m2, 3);
    EXPECT_EQ(reports.load(), 1);
}

// Two drawings with lines in both, some shared, some in one only, in colours and black.
void drawPair(QImage& a, QImage& b)
{
    QPainter pa(&a), pb(&b);
    for (int i = 0; i < 40; ++i) {
        const QLine line(13 * i % 650, 17 * i % 560, (29 * i + 200) % 690, (11 * i + 300) % 590);
        const QColor colour = i % 3 ? QColor(Qt::black) : QColor(30, 60, 200);
        if (i % 4 != 1)
            pa.setPen(colour), pa.drawLine(line);
        if (i % 4 != 2)
            pb.setPen(colour), pb.drawLine(line.translated(-37, 11));
    }
}

class MisalignedGrid : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

TEST_P(MisalignedGrid, MarksAsSingleTiles)
{
    const int workers = std::get<0>(GetParam());
    const HarlDiffer::Box2d select = std::get<1>(GetParam()) ? selection(101.5, -49.5, 400, 300) : kNone;
    QImage a = blank(700, 600), b = blank(700, 600);
    drawPair(a, b);
    const Outcome whole = runCompare(a, b, 3, {37, -11}, select, 0, 0, 1);
    const Outcome grid = runCompare(a, b, 3, {37, -11}, select, 300, 256, workers);
    EXPECT_NE(whole.out2, b); // the pair does differ
    EXPECT_EQ(grid.out1, whole.out1);
    EXPECT_EQ(grid.out2, whole.out2);
    EXPECT_EQ(grid.progressCalls, grid.lastTotal);
    const Outcome flags1 = runCompare(a, b, 1, {37, -11}, select, 0, 0, 1);
    const Outcome grid1 = runCompare(a, b, 1, {37, -11}, select, 300, 256, workers);
    EXPECT_EQ(grid1.out1, flags1.out1);
    EXPECT_EQ(grid1.out2, flags1.out2);
}

INSTANTIATE_TEST_SUITE_P(Workers, MisalignedGrid,
                         ::testing::Combine(::testing::Values(1, 2, 9), ::testing::Bool()));

TEST(ImageComparer, ZeroSizeTilesAmongRealOnesLeaveNoItemUncompared)
{
    QImage a = blank(200, 100), b = blank(200, 100);
    hline(b, 0, 199, 50);
    QMultiImage m1 = tiled(a, 100), m2(1, 6);
    for (int c = 0; c < 6; ++c) // empty pictures between the real halves
        m2.setTile(0, c,
                   QMultiImage::Tile(c < 3 ? 0 : 100, 0,
                                     c % 3 == 1 ? b.copy(c < 3 ? 0 : 100, 0, 100, 100) : QImage()));
    GDWGCompareOptions options;
    ImageComparer comparer;
    comparer.setWorkerCount(6);
    QAtomicInt calls;
    QObject::connect(
        &comparer, &ImageComparer::progress, &comparer, [&](int, int) { calls.ref(); }, Qt::DirectConnection);
    comparer.compare(m1, options, m2, 2);
    EXPECT_EQ(calls.loadRelaxed(), 2);
    QImage want = b.copy();
    hline(want, 0, 199, 50, kRed);
    EXPECT_EQ(assembled(m2, b.size()), want);
}

TEST(ImageComparer, PaintsTheTilesOfTheGivenImagesEvenWhenTheirPicturesAreShared)
{
    const QImage a = blank(50, 50);
    QImage b = blank(50, 50);
    hline(b, 0, 49, 7);
    const QImage original = b.copy();
    QMultiImage m1(1, 1), m2(1, 1);
    m1.setTile(0, 0, QMultiImage::Tile(0, 0, a));
    m2.setTile(0, 0, QMultiImage::Tile(0, 0, b)); // shares b's pixels
    GDWGCompareOptions options;
    ImageComparer comparer;
    comparer.setWorkerCount(3);
    comparer.compare(m1, options, m2, 2);
    QImage want = original.copy();
    hline(want, 0, 49, 7, kRed);
    EXPECT_EQ(m2.tiles().first().image, want);
    EXPECT_EQ(b, original); // the caller's own picture is left as it was
}

TEST(ImageComparer, OtherFormatsAreConvertedAndMarked)
{
    QImage a = blank(40, 20).convertToFormat(QImage::Format_Indexed8);
    QImage b = blank(40, 20);
    hline(b, 0, 39, 5);
    b = b.convertToFormat(QImage::Format_RGB888);
    const Outcome run = runCompare(a, b, 3);
    QImage want = blank(40, 20);
    hline(want, 0, 39, 5, kRed);
    EXPECT_EQ(run.out2, want);
}

struct BadInput
{
    const char* name;
    HarlDiffer::Point2d offset;
    HarlDiffer::Box2d select;
    int tile2;
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class ImageComparerBadInput : public ::testing::TestWithParam<BadInput>
{
};

// Nothing crashes or throws. An offset that is no number places picture 2 nowhere: nothing is painted. A
// picture moved wholly off the other keeps no ink in common with it: all its ink is marked.
TEST_P(ImageComparerBadInput, NoCrashAndLoneInkMarked)
{
    const BadInput& c = GetParam();
    QImage a = blank(64, 48), b = blank(64, 48);
    hline(a, 0, 63, 3), hline(b, 0, 63, 40);
    Outcome run;
    EXPECT_NO_THROW(run = runCompare(a, b, 3, c.offset, c.select, 0, c.tile2, 4));
    const bool placed = std::isfinite(c.offset.x) && std::isfinite(c.offset.y);
    const bool overlaps = std::abs(c.offset.x) < 64 && std::abs(c.offset.y) < 48;
    if (!placed) {
        EXPECT_EQ(run.out1, a);
        EXPECT_EQ(run.out2, b);
    } else if (!overlaps) {
        QImage want1 = a.copy(), want2 = b.copy();
        hline(want1, 0, 63, 3, kGreen);
        hline(want2, 0, 63, 40, kRed);
        EXPECT_EQ(run.out1, want1);
        EXPECT_EQ(run.out2, want2);
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, ImageComparerBadInput,
    ::testing::Values(BadInput{"HugeOffset", {1e12, -1e12}, kNone, 0},
                      BadInput{"OffsetPastImage", {64, 0}, kNone, 16},
                      BadInput{"NaNOffset", {kNaN, 0}, kNone, 0},
                      BadInput{"InfiniteOffset", {0, kInf}, kNone, 16},
                      BadInput{"SelectionOutsideBoth", {0, 0}, selection(500, -500, 20, 20), 0},
                      BadInput{"FractionalSelection", {0.5, -0.25}, selection(-0.5, 0.5, 64.9, 48.7), 16},
                      BadInput{"NaNSelection", {0, 0}, selection(kNaN, 0, 10, 10), 0},
                      BadInput{"FractionalOffsetTiles", {3.7, 2.2}, selection(10.3, -5.6, 20.2, 20.9), 7}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(ImageComparer, NullAndEmptyMultiImages)
{
    QMultiImage empty, m2 = tiled(blank(10, 10));
    QMultiImage withNull(1, 1);
    withNull.setTile(0, 0, QMultiImage::Tile(0, 0, QImage()));
    GDWGCompareOptions options;
    ImageComparer comparer;
    comparer.compare(empty, options, m2, 3);
    comparer.compare(withNull, options, m2, 3);
    comparer.compare(m2, options, withNull, 3);
    EXPECT_EQ(assembled(m2, QSize(10, 10)), blank(10, 10));
}

TEST(ImageComparer, EndsWhenCalledFromTheOnlyThreadOfTheGlobalPool)
{
    QImage a = blank(100, 100), b = blank(100, 100);
    hline(b, 0, 99, 9);
    Outcome run;
    // Its workers cannot start while the caller holds the pool's only thread: the caller does the work.
    QThreadPool* global = QThreadPool::globalInstance();
    const int before = global->maxThreadCount();
    global->setMaxThreadCount(1);
    global->start([&] { run = runCompare(a, b, 2, {0, 0}, kNone, 10, 10, 4); });
    global->waitForDone();
    global->setMaxThreadCount(before);
    QImage want = b.copy();
    hline(want, 0, 99, 9, kRed);
    EXPECT_EQ(run.out2, want);
    EXPECT_EQ(run.progressCalls, 100);
}

// The corpus pairs, in tiles: the marked pixels are those whose ink differs, and they lie in the listed
// boxes.
struct CorpusPair
{
    const char* name;
    QRect box; // inclusive corners from the corpus list
};

void PrintTo(const CorpusPair& c, std::ostream* os)
{
    *os << c.name;
}

class ImageComparerCorpus : public ::testing::TestWithParam<CorpusPair>
{
};

TEST_P(ImageComparerCorpus, MarksExactlyTheDifferingInk)
{
    const QDir dir(QStringLiteral(CONTRAVA_DATA_DIR "/images"));
    const QString name = QString::fromLatin1(GetParam().name);
    const QString pathA = dir.filePath(name + ".a.png"), pathB = dir.filePath(name + ".b.png");
    if (!QFileInfo::exists(pathA) || !QFileInfo::exists(pathB))
        GTEST_SKIP() << "corpus pair " << qPrintable(name) << " not found in " << qPrintable(dir.path());
    const QImage a = QImage(pathA).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(pathB).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(a.size(), b.size());
    const Outcome run = runCompare(a, b, 3, {0, 0}, kNone, 256, 200, 3);
    const ImagePaper paperA = ImagePaper::of(tiled(a)), paperB = ImagePaper::of(tiled(b));
    const QRect box = GetParam().box;
    int marked = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y), out = run.out2.pixel(x, y);
            const bool onlyIn2 = surelyInk(q, paperB) && paperFor(a, paperA, x, y, distance(q, paperB));
            const bool onlyIn1 = surelyInk(p, paperA) && paperFor(b, paperB, x, y, distance(p, paperA));
            const QRgb want = onlyIn2 ? kRed : onlyIn1 ? kGreen : q;
            ASSERT_EQ(qRgb(qRed(out), qGreen(out), qBlue(out)), qRgb(qRed(want), qGreen(want), qBlue(want)))
                << "at " << x << ", " << y;
            if (onlyIn1 || onlyIn2) {
                ++marked;
                EXPECT_TRUE(box.contains(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(marked, 0);
    EXPECT_EQ(run.out1, a);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, ImageComparerCorpus,
    ::testing::Values(CorpusPair{"qcad_flange_png_small", QRect(QPoint(614, 443), QPoint(937, 719))},
                      // On paper of grey 250.
                      CorpusPair{"ezdxf_dim_linear_rotated", QRect(QPoint(24, 41), QPoint(581, 472))}),
    [](const ::testing::TestParamInfo<CorpusPair>& info) { return std::string(info.param.name); });

} // namespace
