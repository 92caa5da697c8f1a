// SHAPE entities arrive as one polyline per pen-down stroke of the shape the installed drawer gives, placed
// by the entity's insertion point, size, rotation, width factor and oblique angle; the drawer learns the
// shape's name, the drawing's shape files and where the drawing lies, once per name and enumeration.

#include "TestSupport.h"

#include <QDir>

#include <cmath>

namespace {

struct DrawerLog
{
    int calls = 0;
    QString name;
    QStringList files;
    QString drawing;
};
DrawerLog g_log;

// Shape "BOX": a unit square drawn from the origin with its top side an arc bulging upwards, then a pen
// move and a lone stroke; 2 shape units per size unit. Anything else cannot be drawn.
int32_t drawBox(const WQChar* name, const WQChar* const* files, int32_t fileCount, const WQChar* drawing,
                WQDXFShapePoint* points, int32_t capacity, double* unitsPerSize, void* user)
{
    ++g_log.calls;
    g_log.name = QString::fromUtf16(name);
    g_log.files.clear();
    for (int32_t i = 0; i < fileCount; ++i)
        g_log.files << QString::fromUtf16(files[i]);
    g_log.drawing = QString::fromUtf16(drawing);
    EXPECT_EQ(user, &g_log);
    if (g_log.name != QLatin1String("BOX"))
        return -1;
    const WQDXFShapePoint box[] = {{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {2, 2, 0, 1, 0}, {0, 2, 1.0, 1, 0},
                                   {0, 0, 0, 1, 0}, {4, 0, 0, 0, 0}, {4, 2, 0, 1, 0}};
    const int32_t n = int32_t(sizeof box / sizeof box[0]);
    for (int32_t i = 0; i < n && i < capacity; ++i)
        points[i] = box[i];
    *unitsPerSize = 2.0;
    return n;
}

QByteArray shapeStyles()
{
    // A text style and two shape file entries (they have no names), one of them repeated.
    return G(0, "TABLE") + G(2, "STYLE") + G(0, "STYLE") + G(2, "Standard") + G(70, 0) + G(3, "txt") +
           G(0, "STYLE") + G(2, "") + G(70, 1) + G(3, "C:\\Symbols\\marks.shx") + G(0, "STYLE") + G(2, "") +
           G(70, 1) + G(3, "ltypeshp.shx") + G(0, "STYLE") + G(2, "") + G(70, 1) + G(3, "MARKS.SHX") +
           G(0, "ENDTAB");
}

QByteArray shape(const char* name, double x, double y, double size, double rotation = 0.0, double width = 1.0,
                 double oblique = 0.0)
{
    return G(0, "SHAPE") + G(8, "SYMBOLS") + G(100, "AcDbShape") + G(10, x) + G(20, y) + G(30, 0.0) +
           G(40, size) + G(2, name) + G(50, rotation) + G(41, width) + G(51, oblique);
}

class ShapeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log = DrawerLog();
        WQDXFSetShapeProc(drawBox, &g_log);
    }
    void TearDown() override { WQDXFSetShapeProc(nullptr, nullptr); }

    static std::vector<Rec> records(const QByteArray& entities, const QByteArray& blocks = {})
    {
        DxfParts p;
        p.tables = shapeStyles();
        p.blocks = blocks;
        p.entities = entities;
        return modelRecords(dxf(p));
    }
};

TEST_F(ShapeTest, StrokesBecomePolylinesAtTheInsertionPoint)
{
    const auto recs = records(shape("BOX", 10, 20, 4));
    ASSERT_EQ(recs.size(), 2u);
    for (const Rec& r : recs) {
        EXPECT_EQ(r.kind, WQ_KIND_POLYLINE);
        EXPECT_EQ(r.sourceType, "SHAPE");
        EXPECT_EQ(r.layer, QStringLiteral("SYMBOLS"));
        EXPECT_FALSE(r.closed);
    }
    // Size 4 at 2 shape units per size unit: the square is 4 wide.
    expectVertices(recs[0], {{10, 20}, {14, 20}, {14, 24}, {10, 24}, {10, 20}});
    EXPECT_TRUE(recs[0].vertices[2].hasBulge); // the arc from (14, 24) to (10, 24)
    EXPECT_DOUBLE_EQ(recs[0].vertices[2].bulge, 1.0);
    expectVertices(recs[1], {{18, 20}, {18, 24}});

    EXPECT_EQ(g_log.name, QStringLiteral("BOX"));
    EXPECT_EQ(g_log.files, QStringList({"C:\\Symbols\\marks.shx", "ltypeshp.shx"}));
    EXPECT_TRUE(g_log.drawing.endsWith(QLatin1String("fixture.dxf"))) << g_log.drawing.toStdString();
}

TEST_F(ShapeTest, RotationWidthAndObliquePlaceTheStrokes)
{
    struct Case
    {
        double rotation, width, oblique;
        std::pair<double, double> corner; // where shape point (2, 2) lands, size 2 at the origin
    };
    const Case cases[] = {
        {90.0, 1.0, 0.0, {-2.0, 2.0}},
        {0.0, 0.5, 0.0, {1.0, 2.0}},
        {0.0, 1.0, 45.0, {4.0, 2.0}},
        {180.0, 2.0, 0.0, {-4.0, -2.0}},
    };
    for (const Case& c : cases) {
        const auto recs = records(shape("BOX", 0, 0, 2, c.rotation, c.width, c.oblique));
        ASSERT_EQ(recs.size(), 2u) << c.rotation;
        ASSERT_GE(recs[0].vertices.size(), 3u);
        EXPECT_NEAR(recs[0].vertices.front().x, 0.0, 1e-9);
        EXPECT_NEAR(recs[0].vertices[2].x, c.corner.first, 1e-9) << c.rotation << " " << c.width;
        EXPECT_NEAR(recs[0].vertices[2].y, c.corner.second, 1e-9) << c.rotation << " " << c.width;
    }
}

TEST_F(ShapeTest, DrawerAskedOncePerNameAndUnknownShapesLeftOut)
{
    const auto recs = records(shape("BOX", 0, 0, 2) + shape("BOX", 100, 0, 2) + shape("NOPE", 0, 0, 2) +
                              shape("NOPE", 5, 0, 2) + shape("BOX", 0, 0, 0));
    EXPECT_EQ(recs.size(), 4u); // two of each drawn BOX; nothing for NOPE or a size of 0
    EXPECT_EQ(g_log.calls, 2);
}

TEST_F(ShapeTest, ShapesInBlocksFollowTheReference)
{
    const auto recs = records(insert("SYM", 100, 50, 3.0, 0.0), block("SYM", shape("BOX", 1, 1, 2)));
    ASSERT_EQ(recs.size(), 2u);
    expectVertices(recs[1], {{100 + 3 * (1 + 4), 50 + 3}, {100 + 3 * (1 + 4), 50 + 3 * 3}});
}

TEST_F(ShapeTest, WithoutADrawerShapesAreLeftOut)
{
    WQDXFSetShapeProc(nullptr, nullptr);
    EXPECT_TRUE(records(shape("BOX", 0, 0, 2)).empty());
    EXPECT_EQ(g_log.calls, 0);
}

} // namespace
