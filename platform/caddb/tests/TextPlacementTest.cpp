// Texts where the CAD program puts them: Fit and Aligned texts between their two points, backwards and
// upside-down texts mirrored, MTEXT lines in the colours and heights of their inline codes.

#include "DxfFixture.h"
#include "GuiForFonts.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbObjectIterator.h"
#include "OdGsLayoutHelper.h"
#include "OdGsView.h"
#include "TextPlacement.h"
#include "WQCADImporter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace caddb;

namespace {

QRectF inkBox(const EntityPart& part, const QString& text, const TextRuns& runs = TextRuns())
{
    const auto c = TextPlacement(part, text, runs).inkCorners();
    QPolygonF polygon;
    for (const QPointF& p : c)
        polygon << p;
    return polygon.boundingRect();
}

EntityPart textPart(double x, double y, double height, int hAlign, double length = 0.0, uint32_t flags = 0)
{
    EntityPart p;
    p.kind = EntityPart::Text;
    p.a[0] = x;
    p.a[1] = y;
    p.a[2] = height;
    p.a[4] = length;
    p.hAlign = static_cast<uint8_t>(hAlign);
    p.count = flags;
    return p;
}

QByteArray text(double x, double y, const QByteArray& s, const QByteArray& extra)
{
    return G(0, "TEXT") + G(8, "0") + G(62, 7) + G(10, x) + G(20, y) + G(30, 0.0) + G(40, 2.0) + G(1, s) +
           extra;
}

struct Frame
{
    QImage image;
    QTransform worldToImage;
};

// The drawing's bytes written into the folder and read.
OdDbDatabasePtr readBytes(const QTemporaryDir& dir, const QByteArray& drawing)
{
    const QString path = dir.filePath("t.dxf");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(drawing);
    f.close();
    return OdDbHostAppServices().readFile(OdString(path.toStdWString()));
}

// The model space of a drawing drawn on black over the world window.
Frame draw(const QByteArray& drawing, const QRectF& window, int w, int h)
{
    QTemporaryDir dir;
    OdDbDatabasePtr db = readBytes(dir, drawing);
    OdGsLayoutHelperPtr device = OdGsLayoutHelper::setupActiveLayoutViews(db.get());
    device->onSize(OdGsDCRect(0, w, h, 0));
    device->activeView()->zoomExtents(OdGePoint3d(window.left(), window.top(), 0),
                                      OdGePoint3d(window.right(), window.bottom(), 0));
    Frame frame;
    frame.image = QImage(w, h, QImage::Format_RGB32);
    frame.image.fill(Qt::black);
    QPainter painter(&frame.image);
    device->setPaintTarget(&painter);
    device->update();
    device->setPaintTarget(nullptr);
    const OdGePoint3d o = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(0, 0, 0);
    const OdGePoint3d x = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(1, 0, 0);
    const OdGePoint3d y = device->activeView()->worldToDeviceMatrix() * OdGePoint3d(0, 1, 0);
    frame.worldToImage = QTransform(x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y);
    return frame;
}

// Lit pixels inside and outside a world rectangle, and the colours met.
struct Count
{
    int inside = 0;
    int outside = 0;
};

Count lit(const Frame& f, const QRectF& world, uint32_t colour = 0)
{
    const QRect box = f.worldToImage.mapRect(world).toAlignedRect().adjusted(-1, -1, 1, 1);
    Count c;
    for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x) {
            const uint32_t px = f.image.pixel(x, y) & 0xFFFFFF;
            if (px == 0 || (colour && px != colour))
                continue;
            (box.contains(x, y) ? c.inside : c.outside)++;
        }
    return c;
}

} // namespace

TEST(TextPlacement, FitAndAlignedTextsLieBetweenTheirPoints)
{
    caddbtests::startGuiForFonts();
    const QString texts[] = {QStringLiteral("AB"), QStringLiteral("ABCDEFGHIJKLMNOP")};
    for (const QString& s : texts) {
        const QRectF plain = inkBox(textPart(0, 0, 2.0, 0), s);
        for (int mode : {5, 3}) {
            const QRectF box = inkBox(textPart(0, 0, 2.0, mode, 10.0), s);
            EXPECT_GT(box.left(), -0.3) << mode << " " << s.toStdString();
            EXPECT_LT(box.right(), 10.3) << mode << " " << s.toStdString();
            EXPECT_GT(box.right(), 9.0) << mode << " " << s.toStdString();
            const double stretch = mode == 5 ? 1.0 : 10.0 / (plain.width() + plain.left());
            EXPECT_NEAR(box.height(), plain.height() * stretch, 0.15 * plain.height() * stretch)
                << mode << " " << s.toStdString();
        }
    }
}

TEST(TextPlacement, BackwardsAndUpsideDownTextsAreMirrored)
{
    caddbtests::startGuiForFonts();
    const QRectF plain = inkBox(textPart(0, 0, 2.0, 0), QStringLiteral("Rg"));
    const QRectF backwards = inkBox(textPart(0, 0, 2.0, 0, 0.0, WQ_TEXT_BACKWARDS), QStringLiteral("Rg"));
    const QRectF upsideDown = inkBox(textPart(0, 0, 2.0, 0, 0.0, WQ_TEXT_UPSIDE_DOWN), QStringLiteral("Rg"));
    const QRectF both =
        inkBox(textPart(0, 0, 2.0, 0, 0.0, WQ_TEXT_BACKWARDS | WQ_TEXT_UPSIDE_DOWN), QStringLiteral("Rg"));
    EXPECT_NEAR(backwards.left(), -plain.right(), 1e-9);
    EXPECT_NEAR(backwards.top(), plain.top(), 1e-9);
    EXPECT_NEAR(upsideDown.left(), plain.left(), 1e-9);
    EXPECT_NEAR(upsideDown.bottom(), -plain.top(), 1e-9);
    EXPECT_NEAR(both.right(), -plain.left(), 1e-9);
    EXPECT_NEAR(both.top(), -plain.bottom(), 1e-9);
}

TEST(TextPlacement, StackedFractionsShareOnePlace)
{
    const auto measure = [](const QString& s) { return 0.5 * s.size(); };
    TextRuns runs(4);
    runs[0] = {0, 2, 1.0f, 0, false, WQ_STACK_NONE};  // "7 "
    runs[1] = {2, 1, 1.0f, 0, false, WQ_STACK_UPPER}; // "1"
    runs[2] = {3, 1, 1.0f, 0, false, WQ_STACK_BAR};   // "/"
    runs[3] = {4, 2, 1.0f, 0, false, WQ_STACK_LOWER}; // "16"
    const TextPlacement::Line line = TextPlacement::layout(QStringLiteral("7 1/16"), runs, measure);
    ASSERT_EQ(line.pieces.size(), 3u);
    EXPECT_GT(line.pieces[1].y, 0.0);
    EXPECT_LT(line.pieces[2].y, 0.0);
    EXPECT_NEAR(line.pieces[1].scale, TextPlacement::kStackScale, 1e-6);
    ASSERT_EQ(line.bars.size(), 1u);
    // The wider denominator gives the stack its width; the numerator is centred over it.
    EXPECT_NEAR(line.advance, 1.0 + 1.0 * TextPlacement::kStackScale, 1e-6);
    EXPECT_NEAR(line.pieces[1].x, 1.0 + 0.25 * TextPlacement::kStackScale, 1e-6);
}

TEST(TextPlacement, ViewerDrawsFittedAndMirroredTextsInTheirBoxes)
{
    caddbtests::startGuiForFonts();
    const struct
    {
        QByteArray extra;
        QRectF box; // world: left, top (lower y), width, height
    } cases[] = {
        {G(72, 5) + G(11, 10.0) + G(21, 0.0) + G(31, 0.0), QRectF(0, -0.6, 10, 2.8)},
        {G(72, 3) + G(11, 10.0) + G(21, 0.0) + G(31, 0.0), QRectF(0, -3, 10, 12)},
        {G(71, 2), QRectF(-4, -0.6, 4, 2.8)},
        {G(71, 4), QRectF(0, -2.2, 4, 2.8)},
    };
    for (const auto& c : cases) {
        const Frame f = draw(dxfEntities(text(0, 0, "AB", c.extra)), QRectF(-12, -12, 24, 24), 240, 240);
        const Count n = lit(f, c.box);
        EXPECT_GT(n.inside, 20) << c.extra.toStdString();
        EXPECT_EQ(n.outside, 0) << c.extra.toStdString();
    }
}

TEST(TextPlacement, ViewerDrawsMTextRunsInTheirColours)
{
    caddbtests::startGuiForFonts();
    // White MTEXT whose first word is green and whose last is red and twice as high.
    const QByteArray mt = G(0, "MTEXT") + G(8, "0") + G(62, 7) + G(10, 0.0) + G(20, 10.0) + G(30, 0.0) +
                          G(40, 2.0) + G(71, 1) + G(1, "\\C3;green\\C256; white {\\C1;\\H2x;red}");
    const Frame f = draw(dxfEntities(mt), QRectF(-2, -4, 40, 20), 400, 200);
    EXPECT_GT(lit(f, QRectF(-1, -2, 40, 20), 0x00FF00).inside, 20);
    EXPECT_GT(lit(f, QRectF(-1, -2, 40, 20), 0xFF0000).inside, 20);
    EXPECT_GT(lit(f, QRectF(-1, -2, 40, 20), 0xFFFFFF).inside, 20);
    // The line stands on the baseline of its highest letters, 4 below its top: only the red word, twice as
    // high, reaches above the white ones (whose capitals end 2 above that baseline).
    EXPECT_GT(lit(f, QRectF(-2, 8.5, 40, 2.0), 0xFF0000).inside, 5);
    EXPECT_EQ(lit(f, QRectF(-2, 8.5, 40, 2.0), 0xFFFFFF).inside, 0);
    EXPECT_EQ(lit(f, QRectF(-2, 10.5, 40, 5)).inside, 0);
}

namespace {

// The world rectangle the lit pixels of a frame cover.
QRectF litWorld(const Frame& f)
{
    QRect box;
    for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x)
            if (qGray(f.image.pixel(x, y)) > 96)
                box |= QRect(x, y, 1, 1);
    return f.worldToImage.inverted().mapRect(QRectF(box));
}

// The world heights of the pixel rows across which one unbroken line of lit pixels runs at least nine
// tenths of the way from the first lit column to the last.
std::vector<double> crossedRows(const Frame& f)
{
    const QRect ink = f.worldToImage.mapRect(litWorld(f)).toAlignedRect();
    std::vector<double> rows;
    for (int y = 0; y < f.image.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < f.image.width(); ++x) {
            run = qGray(f.image.pixel(x, y)) > 96 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= 0.9 * ink.width())
            rows.push_back(f.worldToImage.inverted().map(QPointF(0, y + 0.5)).y());
    }
    return rows;
}

// The mean world x of the first lit pixel of the rows between two world heights.
double leftEdge(const Frame& f, double y0, double y1)
{
    const int top = qRound(f.worldToImage.map(QPointF(0, y1)).y());
    const int bottom = qRound(f.worldToImage.map(QPointF(0, y0)).y());
    double sum = 0.0;
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < f.image.width(); ++x)
            if (qGray(f.image.pixel(x, y)) > 96) {
                sum += x;
                ++n;
                break;
            }
    return n ? f.worldToImage.inverted().map(QPointF(sum / n, 0)).x() : 0.0;
}

int litCount(const Frame& f)
{
    int n = 0;
    for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x)
            n += qGray(f.image.pixel(x, y)) > 96 ? 1 : 0;
    return n;
}

QByteArray styleTable(const QByteArray& name, double widthFactor)
{
    return G(0, "TABLE") + G(2, "STYLE") + G(0, "STYLE") + G(2, name) + G(70, 0) + G(40, 0.0) +
           G(41, widthFactor) + G(3, "txt.shx") + G(0, "ENDTAB");
}

} // namespace

// A CAD program makes a text's capitals as high as the text: TEXT of height 10 beside a line 10 long is as
// high as the line. Its width factor (its own, else its style's) makes it narrower or wider.
TEST(TextPlacement, ViewerDrawsCapitalsOneHeightHighAndAsWideAsTheWidthFactorSays)
{
    caddbtests::startGuiForFonts();
    const QByteArray wide =
        G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 10.0) + G(1, "WIDE");
    DxfParts plain;
    plain.entities = wide;
    const QRectF window(-5, -5, 80, 20);
    const QRectF one = litWorld(draw(dxf(plain), window, 800, 200));
    EXPECT_NEAR(one.bottom(), 10.0, 0.25);
    EXPECT_NEAR(one.top(), 0.0, 0.25);
    const struct
    {
        QByteArray entity;
        double widthFactor; // of the style NARROW
        double ratio;       // the width to that of the plain text
    } cases[] = {
        {wide + G(41, 0.5), 1.0, 0.5},
        {wide + G(7, "NARROW"), 0.5, 0.5},
        {wide + G(7, "NARROW") + G(41, 1.5), 0.5, 1.5},
        {wide + G(41, 1.0), 0.5, 1.0},
    };
    for (const auto& c : cases) {
        DxfParts p;
        p.tables = styleTable("NARROW", c.widthFactor);
        p.entities = c.entity;
        const QRectF box = litWorld(draw(dxf(p), window, 800, 200));
        EXPECT_NEAR(box.width(), one.width() * c.ratio, 0.3) << c.entity.toStdString();
        EXPECT_NEAR(box.height(), one.height(), 0.15) << c.entity.toStdString();
    }
}

// Fit takes the extents, which follow the same rule as the drawing.
TEST(TextPlacement, ExtentsCoverTheCapitalsAndTheWidthFactor)
{
    caddbtests::startGuiForFonts();
    const auto extents = [](const QByteArray& drawing) {
        QTemporaryDir dir;
        OdDbDatabasePtr db = readBytes(dir, drawing);
        OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
        OdGeExtents3d ext;
        EXPECT_EQ(ms->getGeomExtents(ext), eOk);
        return QRectF(QPointF(ext.minPoint().x, ext.minPoint().y),
                      QPointF(ext.maxPoint().x, ext.maxPoint().y));
    };
    const QByteArray h =
        G(0, "TEXT") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 10.0) + G(1, "HH");
    const QRectF one = extents(dxfEntities(h));
    EXPECT_NEAR(one.top(), 0.0, 0.2);
    EXPECT_NEAR(one.bottom(), 10.0, 0.2);
    const QRectF half = extents(dxfEntities(h + G(41, 0.5)));
    EXPECT_NEAR(half.width(), one.width() / 2, 0.1);
    EXPECT_NEAR(half.height(), one.height(), 0.01);
}

// The inline codes of an MTEXT as a CAD program draws them: lines under, over and through its characters,
// wider and slanted characters, bold and italic faces. "IIII" has no stroke across of its own.
TEST(TextPlacement, ViewerDrawsMTextLinesWidthSlantAndFace)
{
    caddbtests::startGuiForFonts();
    const auto mtext = [](const QByteArray& s) {
        // Two high, its top left corner at (0, 10): capitals from 8 to 10.
        return dxfEntities(G(0, "MTEXT") + G(8, "0") + G(62, 7) + G(10, 0.0) + G(20, 10.0) + G(30, 0.0) +
                           G(40, 2.0) + G(71, 1) + G(1, s));
    };
    const QRectF window(-1, 4, 14, 8);
    const Frame plain = draw(mtext("IIII"), window, 700, 400);
    ASSERT_TRUE(crossedRows(plain).empty());
    const QRectF ink = litWorld(plain);
    EXPECT_NEAR(ink.top(), 8.0, 0.1);
    EXPECT_NEAR(ink.bottom(), 10.0, 0.1);

    enum Check
    {
        Below,   // a line across below the baseline
        Above,   // a line across above the capitals
        Through, // a line across the capitals
        Wider,   // twice as wide
        Slanted, // the tops lean to the right
        Heavier  // thicker strokes
    };
    const struct
    {
        QByteArray text;
        Check check;
    } cases[] = {
        {"\\LIIII", Below},
        {"{\\OIIII}", Above},
        {"\\KIIII\\k", Through},
        {"{\\W2;IIII}", Wider},
        {"\\Q15;IIII", Slanted},
        {"{\\fSans|b1|i0;IIII}", Heavier},
        {"{\\fSans|b0|i1;IIII}", Slanted},
    };
    for (const auto& c : cases) {
        const Frame f = draw(mtext(c.text), window, 700, 400);
        const std::vector<double> rows = crossedRows(f);
        const QRectF box = litWorld(f);
        switch (c.check) {
        case Below:
        case Above:
        case Through: {
            const double low = c.check == Below ? 7.0 : c.check == Above ? 10.05 : 8.3;
            const double high = c.check == Below ? 7.95 : c.check == Above ? 11.0 : 9.7;
            ASSERT_FALSE(rows.empty()) << c.text.toStdString();
            EXPECT_GE(*std::min_element(rows.begin(), rows.end()), low) << c.text.toStdString();
            EXPECT_LE(*std::max_element(rows.begin(), rows.end()), high) << c.text.toStdString();
            break;
        }
        case Wider:
            EXPECT_NEAR(box.width(), 2 * ink.width(), 0.1) << c.text.toStdString();
            EXPECT_NEAR(box.height(), ink.height(), 0.1) << c.text.toStdString();
            break;
        case Slanted:
            EXPECT_GT(leftEdge(f, 9.5, 9.9) - leftEdge(f, 8.1, 8.5), 0.15) << c.text.toStdString();
            EXPECT_NEAR(leftEdge(plain, 9.5, 9.9), leftEdge(plain, 8.1, 8.5), 0.03);
            break;
        case Heavier:
            EXPECT_GT(litCount(f), 1.25 * litCount(plain)) << c.text.toStdString();
            break;
        }
    }
}

namespace {

const QByteArray kLorem =
    "Lorem ipsum dolor sit amet, consetetur sadipscing elitr, sed diam nonumy eirmod tempor "
    "invidunt ut labore et dolore magna aliquyam erat, sed diam voluptua. At vero eos et "
    "accusam et justo duo dolores et ea rebum.";

// An MTEXT 2.5 high and 60 wide whose box has its left side at x 0 and its anchor at height y.
QByteArray mtext60(int attachment, const QByteArray& text, double y = 0.0)
{
    const double x = 30.0 * ((attachment - 1) % 3);
    return G(0, "MTEXT") + G(8, "0") + G(62, 7) + G(10, x) + G(20, y) + G(30, 0.0) + G(40, 2.5) +
           G(41, 60.0) + G(71, attachment) + G(1, text);
}

void saveShot(const QImage& image, const char* name)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + QLatin1String(name));
}

// The least world x of the lit pixels between two world heights, from x on.
double firstLit(const Frame& f, double y0, double y1, double x = -1e9)
{
    const QRect band = f.worldToImage.mapRect(QRectF(x, y0, 1e6, y1 - y0)).toAlignedRect() & f.image.rect();
    for (int px = band.left(); px <= band.right(); ++px)
        for (int py = band.top(); py <= band.bottom(); ++py)
            if (qGray(f.image.pixel(px, py)) > 96)
                return f.worldToImage.inverted().map(QPointF(px, py)).x();
    return 1e9;
}

// The mean world x of the lit pixels above (or below) a world height.
double meanLitX(const Frame& f, double y, bool above)
{
    const double row = f.worldToImage.map(QPointF(0, y)).y();
    double sum = 0.0;
    int n = 0;
    for (int py = 0; py < f.image.height(); ++py) {
        if ((py < row) != above)
            continue;
        for (int px = 0; px < f.image.width(); ++px)
            if (qGray(f.image.pixel(px, py)) > 96) {
                sum += px;
                ++n;
            }
    }
    return n ? f.worldToImage.inverted().map(QPointF(sum / n, 0)).x() : 0.0;
}

} // namespace

// Lines break where the viewer's letters reach the MTEXT's width, whatever the heights of their runs: no line
// runs past the box, whether it is aligned left, centred (as a table cell's) or right, and the lines fill it.
TEST(TextPlacement, ViewerWrapsMTextAtItsWidthInTheFaceItDraws)
{
    caddbtests::startGuiForFonts();
    const struct
    {
        int attachment;
        QByteArray text;
    } cases[] = {
        {1, kLorem}, {1, "\\H2x;Word\\H0.5x; " + kLorem}, {2, kLorem}, {3, kLorem}, {1, "\\pxqr;" + kLorem},
    };
    for (const auto& c : cases) {
        const Frame f = draw(dxfEntities(mtext60(c.attachment, c.text)), QRectF(-10, -60, 80, 65), 800, 650);
        const QRectF ink = litWorld(f);
        EXPECT_GT(ink.left(), -0.3) << c.text.left(20).toStdString();
        EXPECT_LT(ink.right(), 60.3) << c.text.left(20).toStdString();
        EXPECT_GT(ink.width(), 50.0) << c.text.left(20).toStdString();
    }
}

// A bullet stands at its paragraph's first-line indent, inside the box, and its text at the tab stop, where
// the lines the text wraps into begin too: with commas between the paragraph code's items and without one
// before the tab stops ("\pxi-3,l4t4;"), as some CAD programs write it.
TEST(TextPlacement, ViewerIndentsParagraphsAndSetsTheirTabs)
{
    caddbtests::startGuiForFonts();
    const std::pair<QByteArray, const char*> forms[] = {
        {"\\pxi-3,l4,t4;", "viewer-mtext-tabs.png"}, {"\\pxi-3,l4t4;", "viewer-mtext-bullets-commaless.png"}};
    for (const auto& [code, shot] : forms) {
        SCOPED_TRACE(code.toStdString());
        // 2 high and 40 wide: the bullets at 2, their texts at 8; the lines' capitals 10/3 apart from 0 down.
        const QByteArray mt =
            G(0, "MTEXT") + G(8, "0") + G(62, 7) + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 2.0) +
            G(41, 40.0) + G(71, 1) +
            G(1, code + "\\U+2022^IFirst item whose words wrap onto a line\\P\\U+2022^ISecond");
        const Frame f = draw(dxfEntities(mt), QRectF(-4, -14, 48, 16), 960, 320);
        EXPECT_GT(litWorld(f).left(), 0.0);
        const double step = 10.0 / 3.0;
        for (int line : {0, 2}) {
            const double top = -line * step;
            EXPECT_NEAR(firstLit(f, top - 1.8, top - 0.2), 2.2, 0.35) << line;
            EXPECT_NEAR(firstLit(f, top - 1.8, top - 0.2, 4.0), 8.2, 0.35) << line;
        }
        EXPECT_NEAR(firstLit(f, -step - 1.8, -step - 0.2), 8.2, 0.35);
        saveShot(f.image, shot);
    }
}

namespace {

// The greatest world x of the lit pixels between two world heights; -1e9 when none is lit.
double lastLit(const Frame& f, double y0, double y1)
{
    const QRect band =
        f.worldToImage.mapRect(QRectF(-1e6, y0, 2e6, y1 - y0)).toAlignedRect() & f.image.rect();
    for (int px = band.right(); px >= band.left(); --px)
        for (int py = band.top(); py <= band.bottom(); ++py)
            if (qGray(f.image.pixel(px, py)) > 96)
                return f.worldToImage.inverted().map(QPointF(px, py)).x();
    return -1e9;
}

} // namespace

// The lines of a justified paragraph end flush with the box at both sides, but for its last line, which
// stands as a left-aligned one does, whatever the anchor.
TEST(TextPlacement, ViewerSetsJustifiedLinesFlush)
{
    caddbtests::startGuiForFonts();
    // 2.5 high and 60 wide; the anchor 15 lower for each row of anchors down, so that every box
    // stays in the window.
    const QRectF window(-10, -60, 80, 65);
    const auto anchorY = [](int attachment) { return -15.0 * ((attachment - 1) / 3); };
    double topLeft = 0.0; // the ink's top of the text anchored at its top left
    for (int attachment = 1; attachment <= 9; ++attachment) {
        SCOPED_TRACE(attachment);
        const Frame left =
            draw(dxfEntities(mtext60(attachment, "\\pxql;" + kLorem, anchorY(attachment))), window, 800, 650);
        const Frame justified =
            draw(dxfEntities(mtext60(attachment, "\\pxqj;" + kLorem, anchorY(attachment))), window, 800, 650);
        // The box's top: 0 for the top left anchor, the lines' capitals 25/6 apart from there down.
        const double inkTop = litWorld(left).bottom();
        if (attachment == 1)
            topLeft = inkTop;
        const auto band = [top = inkTop - topLeft](int line) {
            return std::make_pair(top - line * 25.0 / 6.0 - 2.3, top - line * 25.0 / 6.0 - 0.2);
        };
        int lines = 0;
        while (lines < 12 && lastLit(left, band(lines).first, band(lines).second) > -1e9)
            ++lines;
        ASSERT_GE(lines, 3);
        double raggedest = 60.0;
        for (int line = 0; line < lines; ++line) {
            const auto [y0, y1] = band(line);
            EXPECT_NEAR(firstLit(justified, y0, y1), firstLit(left, y0, y1), 0.05) << line;
            raggedest = std::min(raggedest, lastLit(left, y0, y1));
            if (line + 1 < lines)
                EXPECT_NEAR(lastLit(justified, y0, y1), 60.0, 0.6)
                    << line; // a full stop ends half a unit short
            else
                EXPECT_NEAR(lastLit(justified, y0, y1), lastLit(left, y0, y1), 0.05) << line;
        }
        EXPECT_LT(raggedest, 58.0); // the left-aligned lines are ragged
        if (attachment == 1)
            saveShot(justified.image, "viewer-mtext-justified.png");
        if (attachment == 9)
            saveShot(justified.image, "viewer-mtext-justified-bottom-right.png");
    }
}

// "\S1#2;" is a diagonal fraction: its numerator raised before a slanted bar, its denominator after it;
// "\S1/2;" has its bar across, the numerator over the denominator.
TEST(TextPlacement, ViewerSlantsTheBarOfADiagonalFraction)
{
    caddbtests::startGuiForFonts();
    const auto stack = [](const QByteArray& code) {
        return dxfEntities(G(0, "MTEXT") + G(8, "0") + G(62, 7) + G(10, 0.0) + G(20, 10.0) + G(30, 0.0) +
                           G(40, 10.0) + G(71, 1) + G(1, code));
    };
    const QRectF window(-2, -6, 24, 18);
    const Frame across = draw(stack("\\S1/2;"), window, 480, 360);
    ASSERT_FALSE(crossedRows(across).empty());
    EXPECT_NEAR(meanLitX(across, 5.0, true), meanLitX(across, 5.0, false), 0.5);
    const Frame diagonal = draw(stack("\\S1#2;"), window, 480, 360);
    EXPECT_TRUE(crossedRows(diagonal).empty());
    EXPECT_LT(meanLitX(diagonal, 5.0, true), meanLitX(diagonal, 5.0, false) - 2.0);
    saveShot(diagonal.image, "viewer-mtext-diagonal-fraction.png");
}

// The texts of the compare views' own test, as the viewer draws them, and the columns of the corpus MTEXT:
// pictures for the developer to look at (CONTRAVA_TEST_SHOTS).
TEST(TextPlacement, ViewerPictures)
{
    caddbtests::startGuiForFonts();
    const auto t = [](double x, double y, const QByteArray& s, const QByteArray& extra) {
        return G(0, "TEXT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(40, 3.0) + G(1, s) + extra;
    };
    const QByteArray drawing = dxfEntities(
        line(0, 18, 0, 24) + line(30, 18, 30, 24) + line(40, 18, 40, 24) + line(70, 18, 70, 24) +
        t(0, 20, "FIT", G(72, 5) + G(11, 30.0) + G(21, 20.0) + G(31, 0.0)) +
        t(40, 20, "ALIGNED", G(72, 3) + G(11, 70.0) + G(21, 20.0) + G(31, 0.0)) +
        t(30, 10, "BACKWARDS", G(71, 2)) + t(40, 10, "UPSIDE DOWN", G(71, 4)) + G(0, "MTEXT") + G(8, "0") +
        G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(40, 3.0) + G(41, 70.0) + G(71, 1) +
        G(1, "\\C3;green\\C256; white \\C1;red\\P\\pxqc;{\\H2x;centred} 7\\S1/2;\\P\\pxqr;right"));
    const Frame f = draw(drawing, QRectF(-5, -25, 80, 55), 800, 550);
    EXPECT_GT(lit(f, QRectF(-5, -25, 80, 55)).inside, 500);
    // The fitted text ends at its second mark.
    EXPECT_EQ(lit(f, QRectF(31, 19.5, 8, 4)).inside, 0);
    saveShot(f.image, "viewer-texts.png");

    // The probe drawing's texts: the bold styles, the bullets and the justified paragraph; the words bound by
    // non-breaking spaces and the justified paragraph anchored at its right.
    QFile probe(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/contrava_viewer_probe.dxf"));
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    const QByteArray probeDrawing = probe.readAll();
    const Frame styles = draw(probeDrawing, QRectF(-2, 104, 80, 40), 1000, 500);
    EXPECT_GT(lit(styles, QRectF(0, 137, 40, 6)).inside, 200);
    saveShot(styles.image, "viewer-probe-styles.png");
    const Frame paragraphs = draw(probeDrawing, QRectF(250, 92, 80, 58), 1000, 725);
    EXPECT_GT(lit(paragraphs, QRectF(260, 102, 60, 46)).inside, 1000);
    saveShot(paragraphs.image, "viewer-probe-paragraphs.png");
    const Frame bound = draw(probeDrawing, QRectF(245, -10, 105, 36), 1050, 360);
    EXPECT_GT(lit(bound, QRectF(250, 0, 95, 24)).inside, 1000);
    saveShot(bound.image, "viewer-probe-nobreak-and-right-justified.png");

    const QString columns = QStringLiteral(CONTRAVA_DATA_DIR "/dxf/ezdxf_mtext_columns_R2018.dxf");
    QFile in(columns);
    if (!in.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "corpus absent: " << columns.toStdString();
    const Frame c = draw(in.readAll(), QRectF(-5, -110, 210, 115), 1050, 575);
    saveShot(c.image, "viewer-mtext-columns.png");
}
