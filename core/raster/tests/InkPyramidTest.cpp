#include "raster/InkPyramid.h"
#include "compare/ImagePaper.h"
#include "raster/QMultiImage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Grey = 0xFF808080;

// Lines one pixel wide on a white picture of 1300 x 900 pixels in tiles of 500: on the tiles' last row and
// first column, a slanting one over a seam, faint grey ones, the picture's top and right edges and the
// comparison's red and green marks, the red one over a black line. Lines of other colours lie apart.
struct Line
{
    QPoint from, to;
    QRgb colour;
};

const Line kLines[] = {
    {{20, 499}, {1280, 499}, Black}, {{500, 20}, {500, 880}, Black},  {{999, 60}, {999, 200}, Grey},
    {{560, 250}, {1200, 250}, Grey}, {{30, 40}, {460, 460}, Black},   {{700, 300}, {1250, 480}, Black},
    {{540, 880}, {980, 560}, Green}, {{60, 700}, {460, 705}, Black},  {{60, 700}, {460, 705}, Red},
    {{0, 0}, {1299, 0}, Black},      {{1299, 0}, {1299, 899}, Black},
};

QMultiImage picture(QImage::Format format)
{
    QImage whole(1300, 900, QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    for (const Line& line : kLines) {
        painter.setPen(QPen(QColor::fromRgb(line.colour), 0));
        painter.drawLine(line.from, line.to);
    }
    painter.end();
    QMultiImage tiled = QMultiImage::fromImage(whole, QSize(500, 500));
    for (QMultiImage::Tile& tile : tiled.tiles())
        tile.image = tile.image.convertToFormat(format, Qt::ThresholdDither);
    return tiled;
}

// The steps along a line on the device (its ends left out) with no pixel of its colour within a pixel.
int gapsAlong(const QImage& shown, const QTransform& toDevice, const Line& line)
{
    const QPointF a = toDevice.map(QPointF(line.from) + QPointF(0.5, 0.5));
    const QPointF b = toDevice.map(QPointF(line.to) + QPointF(0.5, 0.5));
    const int steps = int(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    int gaps = 0;
    for (int i = 1; i < steps; ++i) {
        const QPointF at = a + (b - a) * (double(i) / steps);
        bool seen = false;
        for (int dy = -1; dy <= 1 && !seen; ++dy)
            for (int dx = -1; dx <= 1 && !seen; ++dx) {
                const QPoint p(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy);
                seen = shown.valid(p) && shown.pixel(p) == line.colour;
            }
        gaps += !seen;
    }
    return gaps;
}

struct Shown
{
    const char* name;
    double scale;
    QPointF shift; // device pixels
    QImage::Format format;
    bool prepared;
};

void PrintTo(const Shown& c, std::ostream* os)
{
    *os << c.name;
}

class InkPyramidShown : public ::testing::TestWithParam<Shown>
{
};

// However small the picture is shown, with its reductions made or not: each line keeps its colour all
// along (the red mark over the black line too), paper stays paper and nothing shows beside the picture.
TEST_P(InkPyramidShown, EveryLineKeepsItsColourAllAlong)
{
    const Shown& c = GetParam();
    const QMultiImage image = picture(c.format);
    const QTransform toDevice =
        QTransform::fromScale(c.scale, c.scale) * QTransform::fromTranslate(c.shift.x(), c.shift.y());
    InkPyramid ink;
    if (c.prepared)
        ink.prepare(image, toDevice);
    const QRect area(0, 0, int(1300 * c.scale + c.shift.x()) + 3, int(900 * c.scale + c.shift.y()) + 3);
    const QImage shown = ink.render(image, toDevice, area, true);
    ASSERT_EQ(shown.size(), area.size());
    for (const Line& line : kLines) {
        if (line.colour == Black && line.from == QPoint(60, 700))
            continue; // under the red mark
        if (c.format == QImage::Format_Mono && line.colour != Black)
            continue; // a one-bit scan has only black
        EXPECT_EQ(gapsAlong(shown, toDevice, line), 0)
            << "the line from (" << line.from.x() << ", " << line.from.y() << ") in colour " << std::hex
            << line.colour;
    }
    // Paper between the lines, and nothing beyond the picture's edge.
    const QPoint paper = toDevice.map(QPointF(300.5, 250.5)).toPoint();
    EXPECT_EQ(shown.pixel(paper), 0xFFFFFFFF);
    EXPECT_EQ(qAlpha(shown.pixel(area.right(), area.bottom())), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InkPyramidShown,
    ::testing::Values(Shown{"Below1to1", 0.7, {3.3, 1.6}, QImage::Format_RGB32, false},
                      Shown{"AThird", 0.3, {0.5, 0.25}, QImage::Format_RGB32, true},
                      Shown{"ATenth", 0.1, {0.7, 0.2}, QImage::Format_RGB32, true},
                      Shown{"ATenthUnprepared", 0.1, {0.7, 0.2}, QImage::Format_RGB32, false},
                      Shown{"AThirtieth", 1.0 / 30, {0.1, 0.9}, QImage::Format_ARGB32_Premultiplied, true},
                      Shown{"OneBitScanATenth", 0.1, {0.4, 0.6}, QImage::Format_Mono, true},
                      Shown{"OneBitScanAThird", 0.3, {0.4, 0.6}, QImage::Format_Mono, false}),
    [](const ::testing::TestParamInfo<Shown>& info) { return std::string(info.param.name); });

// Pictures on papers of every kind, in tiles of 400, with lines one pixel wide in two inks that stand out
// from the paper, each ink apart from the other, and the comparison's marks.
struct OnPaper
{
    const char* name;
    QRgb paper;
    QRgb ink1, ink2;
    double scale;
};

void PrintTo(const OnPaper& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Line> linesOn(const OnPaper& c)
{
    return {{{10, 101}, {470, 101}, c.ink1}, {{530, 103}, {960, 103}, c.ink2},
            {{201, 10}, {201, 690}, c.ink1}, {{803, 10}, {803, 690}, c.ink2},
            {{20, 650}, {460, 420}, c.ink1}, {{540, 680}, {980, 400}, c.ink2},
            {{230, 300}, {470, 330}, Red},   {{830, 200}, {980, 230}, Green},
            {{0, 0}, {999, 0}, c.ink2},      {{999, 0}, {999, 699}, c.ink1}};
}

class InkPyramidOnPaper : public ::testing::TestWithParam<OnPaper>
{
};

// Shown at half and at a tenth of its size, with the paper found on a sample of the picture: every line
// stays whole in its own colour, however it stands out from the paper, and paper stays paper.
TEST_P(InkPyramidOnPaper, EveryLineKeepsItsColourAllAlong)
{
    const OnPaper& c = GetParam();
    QImage whole(1000, 700, QImage::Format_RGB32);
    whole.fill(c.paper);
    QPainter painter(&whole);
    for (const Line& line : linesOn(c)) {
        painter.setPen(QPen(QColor::fromRgb(line.colour), 0));
        painter.drawLine(line.from, line.to);
    }
    painter.end();
    const QMultiImage image = QMultiImage::fromImage(whole, QSize(400, 400));
    const ImagePaper paper = ImagePaper::sampled(image);
    EXPECT_EQ(paper.colour(), c.paper);
    const QTransform toDevice = QTransform::fromScale(c.scale, c.scale) * QTransform::fromTranslate(0.3, 0.6);
    InkPyramid ink;
    ink.setPaper(paper.colour());
    ink.prepare(image, toDevice);
    const QImage shown =
        ink.render(image, toDevice, QRect(0, 0, int(1000 * c.scale) + 2, int(700 * c.scale) + 2));
    for (const Line& line : linesOn(c))
        EXPECT_EQ(gapsAlong(shown, toDevice, line), 0)
            << "the line from (" << line.from.x() << ", " << line.from.y() << ") in colour " << std::hex
            << line.colour;
    EXPECT_EQ(shown.pixel(toDevice.map(QPointF(400.5, 200.5)).toPoint()), c.paper);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InkPyramidOnPaper,
    ::testing::Values(OnPaper{"WhiteAHalf", 0xFFFFFFFF, Black, Grey, 0.5},
                      OnPaper{"WhiteATenth", 0xFFFFFFFF, Black, Grey, 0.1},
                      OnPaper{"OffWhiteAHalf", 0xFFF2EFE6, 0xFF1E1E5A, 0xFF8C8C8C, 0.5},
                      OnPaper{"OffWhiteATenth", 0xFFF2EFE6, 0xFF1E1E5A, 0xFF8C8C8C, 0.1},
                      OnPaper{"DarkAHalf", 0xFF141418, 0xFFFFFFFF, 0xFF9A9A9A, 0.5},
                      OnPaper{"DarkATenth", 0xFF141418, 0xFFFFFFFF, 0xFF9A9A9A, 0.1},
                      OnPaper{"ColouredAHalf", 0xFF1E3CA0, 0xFF000000, 0xFFFFFFFF, 0.5},
                      OnPaper{"ColouredATenth", 0xFF1E3CA0, 0xFF000000, 0xFFFFFFFF, 0.1}),
    [](const ::testing::TestParamInfo<OnPaper>& info) { return std::string(info.param.name); });

// A tile whose pixels change (a comparison marks them) is reduced again; the reductions hold a twelfth of
// the picture's memory at most.
TEST(InkPyramid, ChangedTileIsReducedAgain)
{
    QMultiImage image = picture(QImage::Format_RGB32);
    const QTransform toDevice = QTransform::fromScale(0.1, 0.1);
    InkPyramid ink;
    ink.prepare(image, toDevice);
    qint64 pixels = 0;
    for (const QMultiImage::Tile& tile : image.tiles())
        pixels += qint64(tile.image.width()) * tile.image.height();
    EXPECT_LE(ink.bytes() * 11, pixels * 4);
    QImage& tile = image.tiles()[{1, 1}].image;
    QPainter painter(&tile);
    painter.setPen(QPen(QColor(Qt::red), 0));
    painter.drawLine(10, 300, 480, 300);
    painter.end();
    ink.prepare(image, toDevice);
    const QImage shown = ink.render(image, toDevice, QRect(0, 0, 130, 90));
    EXPECT_EQ(gapsAlong(shown, toDevice, {{510, 800}, {980, 800}, Red}), 0);
}

TEST(InkPyramid, MarksOutrankInkAndDarkOutranksLight)
{
    const QRgb order[] = {0xFFFFFFFF, 0xFFF0F0F0, 0xFF808080, 0xFF000000, 0xFF00FF00, 0xFFFF0000};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(InkPyramid::inkKey(order[i - 1]), InkPyramid::inkKey(order[i])) << i;
    // Transparent pixels are paper, whatever colour they store.
    EXPECT_EQ(InkPyramid::inkKey(0x00000000), InkPyramid::inkKey(0xFFFFFFFF));
}

TEST(InkPyramid, OnlyShrinkingUnturnedTransformsAreReduced)
{
    EXPECT_TRUE(InkPyramid::shrinks(QTransform::fromScale(0.5, 0.5).translate(3, 4)));
    EXPECT_FALSE(InkPyramid::shrinks(QTransform()));
    EXPECT_FALSE(InkPyramid::shrinks(QTransform::fromScale(2, 2)));
    EXPECT_FALSE(InkPyramid::shrinks(QTransform().rotate(30).scale(0.5, 0.5)));
}

} // namespace
