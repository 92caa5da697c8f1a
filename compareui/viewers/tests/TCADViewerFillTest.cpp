// The viewer fills areas as the CAD program that wrote the drawing shows them: SOLIDs as $FILLMODE says,
// a hatch's islands as its style says, and every fill in the drawing's order.
#include "DxfFixture.h"
#include "ViewerPixels.h"

#include "viewers/TCADViewer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace caddb;

// Named, not anonymous: the test files are compiled together.
namespace viewerfills {

using viewerpixels::colourAt;
using viewerpixels::pixelOf;
using viewerpixels::seenAround;

// Colours as 0x00RRGGBB.
const QRgb kBackground = 0x191E24u;
const QRgb kRed = 0xFF0000u;
const QRgb kGreen = 0x00FF00u;

QString writeDxf(const QTemporaryDir& dir, const QString& name, const DxfParts& p)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeDxfFile(path, p));
    return path;
}

// The viewer's picture of the drawing, saved as name when CONTRAVA_TEST_SHOTS names a folder.
QImage shoot(TCADViewer& viewer, const QString& path, const QString& name)
{
    viewer.resize(400, 400);
    EXPECT_TRUE(viewer.open(path));
    return viewerpixels::grabShot(viewer, name);
}

// A closed polyline boundary loop of a hatch.
QByteArray loop(const std::vector<QPointF>& points)
{
    QByteArray out = G(92, 2) + G(72, 0) + G(73, 1) + G(93, static_cast<int>(points.size()));
    for (const QPointF& p : points)
        out += G(10, p.x()) + G(20, p.y());
    return out + G(97, 0);
}

// A square loop from (a, a) to (b, b), counter-clockwise or clockwise.
QByteArray square(double a, double b, bool clockwise = false)
{
    return clockwise ? loop({{a, a}, {a, b}, {b, b}, {b, a}}) : loop({{a, a}, {b, a}, {b, b}, {a, b}});
}

QByteArray solidHatch(const QByteArray& loops, int loopCount, int style, const QByteArray& extra = {})
{
    return G(0, "HATCH") + G(8, "0") + extra + G(62, 3) + G(100, "AcDbHatch") + G(10, 0.0) + G(20, 0.0) +
           G(30, 0.0) + G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(2, "SOLID") + G(70, 1) + G(71, 0) +
           G(91, loopCount) + loops + G(75, style) + G(76, 1) + G(98, 0);
}

// A SOLID (corners in its Z order) is filled when $FILLMODE is 1 or not given, and drawn as its outline when
// it is 0; a 3DFACE beside it is its edges either way.
TEST(TCADViewerFill, SolidsFilledAsFillModeSays)
{
    struct Case
    {
        QByteArray header;
        bool filled;
    };
    const Case cases[] = {
        {{}, true}, {G(9, "$FILLMODE") + G(70, 1), true}, {G(9, "$FILLMODE") + G(70, 0), false}};
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        DxfParts p;
        p.header = c.header;
        p.entities = G(0, "SOLID") + G(8, "0") + G(62, 3) + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
                     G(11, 10.0) + G(21, 0.0) + G(31, 0.0) + G(12, 0.0) + G(22, 10.0) + G(32, 0.0) +
                     G(13, 10.0) + G(23, 10.0) + G(33, 0.0) + G(0, "3DFACE") + G(8, "0") + G(62, 3) +
                     G(10, 20.0) + G(20, 0.0) + G(30, 0.0) + G(11, 30.0) + G(21, 0.0) + G(31, 0.0) +
                     G(12, 30.0) + G(22, 10.0) + G(32, 0.0) + G(13, 20.0) + G(23, 10.0) + G(33, 0.0);
        const QString name = QStringLiteral("solid%1.dxf").arg(n++);
        TCADViewer viewer;
        const QImage shot = shoot(viewer, writeDxf(dir, name, p), name + QStringLiteral(".png"));
        // Left and right of the middle: inside the square, outside the bow tie a wrong corner order makes.
        EXPECT_EQ(colourAt(viewer, shot, 2, 5) == kGreen, c.filled) << c.header.toStdString();
        EXPECT_EQ(colourAt(viewer, shot, 8, 5) == kGreen, c.filled) << c.header.toStdString();
        EXPECT_EQ(colourAt(viewer, shot, 5, 0), kGreen) << "the outline";
        EXPECT_EQ(colourAt(viewer, shot, 25, 5), kBackground) << "the 3DFACE is its edges";
        EXPECT_EQ(colourAt(viewer, shot, 20, 5), kGreen);
    }
}

// A wide polyline and a solid hatch are filled when $FILLMODE is 1 or not given; when it is 0 they are drawn
// as their outlines: the polyline's sides, not its centre line, and its segment without width as a line.
TEST(TCADViewerFill, WidePolylinesAndSolidHatchesOutlinedWithoutFillMode)
{
    struct Case
    {
        QByteArray header;
        bool filled;
    };
    const Case cases[] = {{{}, true}, {G(9, "$FILLMODE") + G(70, 0), false}};
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        DxfParts p;
        p.header = c.header;
        // Width 4 from (0, 0) to (20, 0), then without width up to (20, 20); a hatch over 30..40 x 30..40.
        p.entities = G(0, "LWPOLYLINE") + G(8, "0") + G(62, 3) + G(90, 3) + G(70, 0) + G(10, 0.0) +
                     G(20, 0.0) + G(40, 4.0) + G(41, 4.0) + G(10, 20.0) + G(20, 0.0) + G(40, 0.0) +
                     G(41, 0.0) + G(10, 20.0) + G(20, 20.0) + solidHatch(square(30, 40), 1, 0);
        const QString name = QStringLiteral("fillmode%1.dxf").arg(n++);
        TCADViewer viewer;
        const QImage shot = shoot(viewer, writeDxf(dir, name, p), name + QStringLiteral(".png"));
        EXPECT_EQ(colourAt(viewer, shot, 10, 0) == kGreen, c.filled) << "the polyline's middle";
        EXPECT_EQ(colourAt(viewer, shot, 10, 1) == kGreen, c.filled) << "within its width";
        EXPECT_TRUE(seenAround(viewer, shot, 10, 2, kGreen)) << "its side";
        EXPECT_TRUE(seenAround(viewer, shot, 20, 10, kGreen)) << "the segment without width";
        EXPECT_EQ(colourAt(viewer, shot, 35, 35) == kGreen, c.filled) << "inside the hatch";
        EXPECT_TRUE(seenAround(viewer, shot, 30, 35, kGreen)) << "the hatch's boundary";
        EXPECT_TRUE(seenAround(viewer, shot, 35, 30, kGreen)) << "the hatch's boundary";
    }
}

// A solid hatch of a square 0..30 with an island 10..20 and, in some cases, an island 13..17 in that: the
// normal style alternates (a hole, filled again inside it), the outer style fills the outermost area only,
// the ignore style the outer loop whole; the loops' orientation does not matter.
TEST(TCADViewerFill, HatchIslandsFilledAsTheStyleSays)
{
    struct Case
    {
        const char* what;
        int style;
        QByteArray loops;
        int loopCount;
        bool ring, island, inner; // filled at (5, 15), (11.5, 15), (15, 15)
    };
    const Case cases[] = {
        {"normal", 0, square(0, 30) + square(10, 20), 2, true, false, false},
        {"normal, island clockwise", 0, square(0, 30) + square(10, 20, true), 2, true, false, false},
        {"normal, outer loop clockwise", 0, square(0, 30, true) + square(10, 20), 2, true, false, false},
        {"normal, island in island", 0, square(0, 30) + square(10, 20) + square(13, 17, true), 3, true, false,
         true},
        {"outer, island in island", 1, square(0, 30) + square(10, 20, true) + square(13, 17), 3, true, false,
         false},
        {"outer, island listed first", 1, square(13, 17) + square(10, 20) + square(0, 30), 3, true, false,
         false},
        {"ignore", 2, square(0, 30) + square(10, 20), 2, true, true, true},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        DxfParts p;
        p.entities = solidHatch(c.loops, c.loopCount, c.style);
        const QString name = QStringLiteral("islands%1.dxf").arg(n++);
        TCADViewer viewer;
        const QImage shot = shoot(viewer, writeDxf(dir, name, p), name + QStringLiteral(".png"));
        EXPECT_EQ(colourAt(viewer, shot, 5, 15) == kGreen, c.ring) << c.what;
        EXPECT_EQ(colourAt(viewer, shot, 11.5, 15) == kGreen, c.island) << c.what;
        EXPECT_EQ(colourAt(viewer, shot, 15, 15) == kGreen, c.inner) << c.what;
    }
}

// The model space's and a block's records, each with an extension dictionary that holds its sort table.
QByteArray blockRecords()
{
    return G(0, "TABLE") + G(2, "BLOCK_RECORD") + G(0, "BLOCK_RECORD") + G(5, "1F") +
           G(102, "{ACAD_XDICTIONARY") + G(360, "30") + G(102, "}") + G(100, "AcDbSymbolTableRecord") +
           G(100, "AcDbBlockTableRecord") + G(2, "*Model_Space") + G(0, "BLOCK_RECORD") + G(5, "20") +
           G(102, "{ACAD_XDICTIONARY") + G(360, "40") + G(102, "}") + G(100, "AcDbSymbolTableRecord") +
           G(100, "AcDbBlockTableRecord") + G(2, "CELL") + G(0, "ENDTAB");
}

// The dictionary "dict" of a block record whose ACAD_SORTENTS table ("table") has the fill sort as "sortAs".
QByteArray sortTable(const char* dict, const char* table, const char* record, const char* fill,
                     const char* sortAs)
{
    return G(0, "DICTIONARY") + G(5, dict) + G(330, record) + G(100, "AcDbDictionary") + G(280, 1) +
           G(3, "ACAD_SORTENTS") + G(360, table) + G(0, "SORTENTSTABLE") + G(5, table) + G(330, dict) +
           G(100, "AcDbSortentsTable") + G(330, record) + G(331, fill) + G(5, sortAs);
}

// A red line across a green solid hatch: the later of the two in the drawing's order is seen where they
// cross. Without a sort table the order is the file's; a SORTENTSTABLE that sorts the hatch before the line
// (in the model space or in a block) puts the hatch under it.
TEST(TCADViewerFill, FillsDrawnInTheDrawingsOrder)
{
    const QByteArray red = G(62, 1);
    const QByteArray fill = solidHatch(square(0, 30), 1, 0, G(5, "11") + G(330, "1F"));
    const QByteArray across = line(-5, 15, 35, 15, G(5, "10") + G(330, "1F") + red);
    const QByteArray far = line(600, 600, 601, 600);
    const QByteArray blockFill = solidHatch(square(0, 30), 1, 0, G(5, "23") + G(330, "20"));
    const QByteArray blockLine = line(-5, 15, 35, 15, G(5, "22") + G(330, "20") + red);
    const QByteArray cell = G(0, "BLOCK") + G(5, "21") + G(330, "20") + G(100, "AcDbEntity") + G(8, "0") +
                            G(100, "AcDbBlockBegin") + G(2, "CELL") + G(70, 0) + G(10, 0.0) + G(20, 0.0) +
                            G(30, 0.0) + G(3, "CELL") + blockLine + blockFill + G(0, "ENDBLK") + G(5, "24") +
                            G(330, "20") + G(8, "0");
    struct Case
    {
        const char* what;
        QByteArray entities, objects;
        bool lineSeen;
    };
    const Case cases[] = {
        {"line, then hatch", across + fill, {}, false},
        {"hatch, then line", fill + across, {}, true},
        // With a line far away both are small pieces of a large drawing.
        {"small: line, then hatch", across + fill + far, {}, false},
        {"small: hatch, then line", fill + across + far, {}, true},
        {"line, then hatch sorted before it", across + fill, sortTable("30", "31", "1F", "11", "F"), true},
        {"in a block: line, then hatch",
         insert("CELL", 0, 0, 1.0, 0.0, G(5, "50") + G(330, "1F")),
         {},
         false},
        {"in a block: line, then hatch sorted before it",
         insert("CELL", 0, 0, 1.0, 0.0, G(5, "50") + G(330, "1F")), sortTable("40", "41", "20", "23", "1A"),
         true},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        DxfParts p;
        p.tables = blockRecords();
        p.blocks = cell;
        p.entities = c.entities;
        p.objects = c.objects;
        const QString name = QStringLiteral("order%1.dxf").arg(n++);
        TCADViewer viewer;
        const QImage shot = shoot(viewer, writeDxf(dir, name, p), name + QStringLiteral(".png"));
        EXPECT_EQ(seenAround(viewer, shot, 15, 15, kRed), c.lineSeen) << c.what;
        EXPECT_EQ(seenAround(viewer, shot, -2, 15, kRed), true) << c.what << ": the line beside the hatch";
        EXPECT_EQ(colourAt(viewer, shot, 15, 5), kGreen) << c.what;
    }
}

} // namespace viewerfills
