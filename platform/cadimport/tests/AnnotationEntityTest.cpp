// Multileaders, multilines, wipeouts and images arrive as the record kinds the consumers know: leader paths,
// arrowheads and text lines; one polyline per multiline element; the outline of a wipeout or an image.

#include "TestSupport.h"

#include <functional>

namespace {

// A multileader as AutoCAD writes it (trimmed): MTEXT content, one leader with one leader line and a dogleg.
QByteArray multileader(int lineType = 1, int contentType = 2)
{
    return G(0, "MULTILEADER") + G(5, "7878") + G(100, "AcDbEntity") + G(8, "NOTES") + G(100, "AcDbMLeader") +
           G(270, 2) + G(300, "CONTEXT_DATA{") + G(40, 1.0) + G(10, 1.0) + G(20, 2.0) + G(30, 0.0) +
           G(41, 0.5) + G(140, 1.0) + G(145, 0.0625) + G(174, 1) + G(175, 1) + G(176, 2) + G(177, 0) +
           G(290, 1) + G(304, "CW750-375\\PJOINT PLUG") + G(11, 0.0) + G(21, 0.0) + G(31, 1.0) +
           G(340, "167") + G(12, 10.0) + G(22, 20.0) + G(32, 0.0) + G(13, 1.0) + G(23, 0.0) + G(33, 0.0) +
           G(42, 0.0) + G(43, 0.0) + G(44, 0.0) + G(45, 1.0) + G(170, 1) + G(90, -1073741824) + G(171, 3) +
           G(172, 5) + G(110, 5.0) + G(120, 7.0) + G(130, 0.0) + G(111, 1.0) + G(121, 0.0) + G(131, 0.0) +
           G(112, 0.0) + G(122, 1.0) + G(132, 0.0) + G(297, 0) + G(302, "LEADER{") + G(290, 1) + G(291, 1) +
           G(10, 30.0) + G(20, 20.0) + G(30, 0.0) + G(11, -1.0) + G(21, 0.0) + G(31, 0.0) + G(90, 1) +
           G(40, 2.0) + G(304, "LEADER_LINE{") + G(10, 40.0) + G(20, 30.0) + G(30, 0.0) + G(91, 0) +
           G(305, "}") + G(271, 0) + G(303, "}") + G(272, 9) + G(273, 9) + G(301, "}") + G(340, "C1C") +
           G(90, 17056768) + G(170, lineType) + G(91, -1073741824) + G(341, "15") + G(171, -1) + G(290, 1) +
           G(291, 1) + G(41, 2.0) + G(42, 0.125) + G(172, contentType) + G(343, "167");
}

TEST(AnnotationEntities, MultileaderGivesLeaderArrowDoglegAndText)
{
    const auto recs = modelRecords(dxfEntities(multileader()));
    for (const Rec& r : recs) {
        EXPECT_EQ(r.sourceType, "MULTILEADER");
        EXPECT_EQ(r.layer, QStringLiteral("NOTES"));
    }
    const auto paths = ofKind(recs, WQ_KIND_PATH);
    ASSERT_EQ(paths.size(), 2u);
    expectVertices(paths[0], {{40, 30}, {30, 20}}); // from the arrowhead to the landing
    expectVertices(paths[1], {{30, 20}, {28, 20}}); // the dogleg, 2 long, to the left
    const auto arrows = ofKind(recs, WQ_KIND_QUAD);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_PT(arrows[0].points[0], 40, 30);
    const auto texts = ofKind(recs, WQ_KIND_MTEXT);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("CW750-375"));
    EXPECT_EQ(texts[1].text, QStringLiteral("JOINT PLUG"));
    EXPECT_PT(texts[0].points[0], 10, 20); // top right corner of the text
    EXPECT_EQ(texts[0].hAlign, 2);
    EXPECT_DOUBLE_EQ(texts[0].radius, 0.5);
    EXPECT_LT(texts[1].points[0].y, texts[0].points[0].y);
}

TEST(AnnotationEntities, MultileaderWithoutLinesOrWithoutText)
{
    // Leader line type 0: the leaders are not drawn, the text is.
    const auto hidden = modelRecords(dxfEntities(multileader(0)));
    EXPECT_TRUE(ofKind(hidden, WQ_KIND_PATH).empty());
    EXPECT_TRUE(ofKind(hidden, WQ_KIND_QUAD).empty());
    EXPECT_EQ(ofKind(hidden, WQ_KIND_MTEXT).size(), 2u);
    // Block content: the leaders without the text.
    const auto block = modelRecords(dxfEntities(multileader(1, 1)));
    EXPECT_EQ(ofKind(block, WQ_KIND_PATH).size(), 2u);
    EXPECT_TRUE(ofKind(block, WQ_KIND_MTEXT).empty());
}

QByteArray mlineVertex(double x, double y, double mx, double my, double off0, double off1)
{
    return G(11, x) + G(21, y) + G(31, 0.0) + G(12, 1.0) + G(22, 0.0) + G(32, 0.0) + G(13, mx) + G(23, my) +
           G(33, 0.0) + G(74, 1) + G(41, off0) + G(75, 0) + G(74, 2) + G(41, off1) + G(41, 0.0) + G(75, 0);
}

TEST(AnnotationEntities, MultilineGivesOneLinePerElement)
{
    const double s = std::sqrt(0.5);
    const QByteArray mline =
        G(0, "MLINE") + G(8, "WALLS") + G(100, "AcDbMline") + G(2, "STANDARD") + G(340, "18") + G(40, 1.0) +
        G(70, 0) + G(71, 1) + G(72, 3) + G(73, 2) + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(210, 0.0) +
        G(220, 0.0) + G(230, 1.0) + mlineVertex(0, 0, 0, 1, 0.5, -0.5) +
        mlineVertex(10, 0, -s, s, 0.5 / s, -0.5 / s) + mlineVertex(10, 10, -1, 0, 0.5, -0.5);
    const auto recs = modelRecords(dxfEntities(mline));
    ASSERT_EQ(recs.size(), 2u);
    for (const Rec& r : recs) {
        EXPECT_EQ(r.kind, WQ_KIND_POLYLINE);
        EXPECT_EQ(r.sourceType, "MLINE");
        EXPECT_FALSE(r.closed);
    }
    expectVertices(recs[0], {{0, 0.5}, {9.5, 0.5}, {9.5, 10}});
    expectVertices(recs[1], {{0, -0.5}, {10.5, -0.5}, {10.5, 10}});

    // Closed (flag 2): each element closes on itself.
    QByteArray closed = mline;
    closed.replace(G(71, 1), G(71, 3));
    const auto loops = modelRecords(dxfEntities(closed));
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_TRUE(loops[0].closed);
}

QByteArray raster(const char* type, double x, double y, double ux, double vy, double w, double h,
                  int clipping, int boundaryType, std::initializer_list<std::pair<double, double>> boundary)
{
    QByteArray out = G(0, type) + G(5, "77F") + G(8, "0") + G(100, "AcDbEntity") + G(100, "AcDbRasterImage") +
                     G(90, 0) + G(10, x) + G(20, y) + G(30, 0.0) + G(11, ux) + G(21, 0.0) + G(31, 0.0) +
                     G(12, 0.0) + G(22, vy) + G(32, 0.0) + G(13, w) + G(23, h) + G(340, "77D") + G(70, 7) +
                     G(280, clipping) + G(281, 50) + G(282, 50) + G(283, 0) + G(360, "780") +
                     G(71, boundaryType) + G(91, static_cast<int>(boundary.size()));
    for (const auto& p : boundary)
        out += G(14, p.first) + G(24, p.second);
    return out + G(290, 0);
}

struct FrameCase
{
    const char* name;
    QByteArray entity;
    std::initializer_list<std::pair<double, double>> outline;
    bool masks = false; // the outline bounds an area that hides what lies under it
};

TEST(AnnotationEntities, ImageAndWipeoutGiveTheirOutline)
{
    const FrameCase cases[] = {
        // 100 x 50 pixels of 0.5: the whole frame (the boundary is not used while clipping is off).
        {"image",
         raster("IMAGE", 2, 3, 0.5, 0.5, 100, 50, 0, 1, {{-0.5, -0.5}, {99.5, 49.5}}),
         {{2, 3}, {52, 3}, {52, 28}, {2, 28}}},
        // Clipped to the top left quarter: pixel rows count from the top.
        {"clipped image",
         raster("IMAGE", 2, 3, 0.5, 0.5, 100, 50, 1, 1, {{-0.5, -0.5}, {49.5, 24.5}}),
         {{2, 28}, {27, 28}, {27, 15.5}, {2, 15.5}}},
        // A wipeout is one pixel stretched over its area; its boundary closes on its first point.
        {"wipeout",
         raster("WIPEOUT", 5, 5, 4, 2, 1, 1, 1, 2,
                {{-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}}),
         {{5, 5}, {9, 5}, {9, 7}, {5, 7}},
         true},
        {"triangular wipeout",
         raster("WIPEOUT", 0, 0, 10, 10, 1, 1, 1, 2, {{-0.5, 0.5}, {0.5, 0.5}, {0, -0.5}}),
         {{0, 0}, {10, 0}, {5, 10}},
         true},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recs = modelRecords(dxfEntities(c.entity));
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0].kind, WQ_KIND_POLYLINE);
        EXPECT_TRUE(recs[0].closed);
        EXPECT_EQ(recs[0].filled != 0, c.masks);
        expectVertices(recs[0], c.outline);
    }
}

// Whether wipeouts show their frames is the drawing's WIPEOUTVARIABLES object's code 70; without the object
// they do.
TEST(AnnotationEntities, WipeoutFrameAsTheWipeoutVariablesSay)
{
    const struct
    {
        QByteArray objects;
        int32_t frame;
    } cases[] = {
        {{}, 1},
        {G(0, "WIPEOUTVARIABLES") + G(5, "5DC") + G(100, "AcDbWipeoutVariables") + G(70, 1), 1},
        {G(0, "WIPEOUTVARIABLES") + G(5, "5DC") + G(100, "AcDbWipeoutVariables") + G(70, 0), 0},
        {G(0, "WIPEOUTVARIABLES") + G(5, "5DC") + G(100, "AcDbWipeoutVariables") + G(70, 2), 1},
    };
    for (const auto& c : cases) {
        DxfParts p;
        p.entities = raster("WIPEOUT", 0, 0, 10, 10, 1, 1, 1, 2, {{-0.5, 0.5}, {0.5, -0.5}});
        p.objects = c.objects;
        const auto d = openFixture(dxf(p));
        ASSERT_TRUE(d->ok()) << d->error().toStdString();
        EXPECT_EQ(WQDXFWipeoutFrame(d->handle()), c.frame) << c.objects.toStdString();
        // The outline is reported either way: the compare views draw it.
        EXPECT_EQ(ofKind(d->records(), WQ_KIND_POLYLINE).size(), 1u);
    }
}

} // namespace

namespace {

// A leader from its tip at (20, 10) through (30, 20) to (40, 20), in red, with the arrowhead flag set.
// Leader style "LDR": arrow size 2.5 times dimension scale 2, under a header whose 3 times 10 would make
// the arrow longer than the first segment; its leader arrow block as given (a BLOCK_RECORD handle). Style
// "PLAIN" sets the arrow size alone.
struct LeaderArrowCase
{
    const char* name;
    QByteArray styleArrow; // DIMLDRBLK of the style: empty, or "A1" .. "A4" (see leaderArrowDrawing)
    QByteArray blocks;     // arrow blocks the drawing defines
    QByteArray xdata;      // the leader's extended data
    double size;           // world size of the arrow drawn
    // The arrow's records in the unit shape's coordinates (tip at the origin, body along -x).
    std::function<void(const std::vector<Rec>&, const std::function<Pt(double, double)>&)> check;
    const char* style = "LDR"; // or "PLAIN": arrow size 2.5, nothing else of its own
};

QByteArray leaderArrowDrawing(const LeaderArrowCase& c)
{
    DxfParts p;
    p.header = G(9, "$DIMASZ") + G(40, 3.0) + G(9, "$DIMSCALE") + G(40, 10.0);
    p.tables = G(0, "TABLE") + G(2, "DIMSTYLE") + G(0, "DIMSTYLE") + G(105, "31") + G(2, "PLAIN") + G(70, 0) +
               G(41, 2.5) + G(0, "DIMSTYLE") + G(105, "30") + G(2, "LDR") + G(70, 0) + G(40, 2.0) +
               G(41, 2.5) + (c.styleArrow.isEmpty() ? QByteArray() : G(341, c.styleArrow)) + G(0, "ENDTAB") +
               G(0, "TABLE") + G(2, "BLOCK_RECORD") + G(0, "BLOCK_RECORD") + G(5, "A1") + G(2, "_Open30") +
               G(0, "BLOCK_RECORD") + G(5, "A2") + G(2, "_ArchTick") + G(0, "BLOCK_RECORD") + G(5, "A3") +
               G(2, "_DOT") + G(0, "BLOCK_RECORD") + G(5, "A4") + G(2, "PIN") + G(0, "ENDTAB");
    p.blocks = c.blocks;
    p.entities = G(0, "LEADER") + G(8, "0") + G(62, 1) + G(100, "AcDbLeader") + G(3, c.style) + G(71, 1) +
                 G(72, 0) + G(76, 3) + G(10, 20.0) + G(20, 10.0) + G(10, 30.0) + G(20, 20.0) + G(10, 40.0) +
                 G(20, 20.0) + c.xdata;
    return dxf(p);
}

void expectLine(const Rec& r, Pt a, Pt b)
{
    EXPECT_EQ(r.kind, WQ_KIND_LINE);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_PT(r.points[0], a.x, a.y);
    EXPECT_PT(r.points[1], b.x, b.y);
}

} // namespace

TEST(AnnotationEntities, LeaderArrowheadTakesItsStylesSizeShapeAndTheLeadersColour)
{
    const double t15 = std::tan(kPi / 12.0), w = 0.075 / std::sqrt(2.0);
    // PIN: a circle in the colour of the reference around a point half the arrow back from the tip.
    const QByteArray pin = block("PIN", G(0, "CIRCLE") + G(8, "0") + G(62, 0) + G(10, -0.5) + G(20, 0.0) +
                                            G(30, 0.0) + G(40, 0.5));
    // As a CAD program writes its arrow blocks: in the colour of the reference.
    const QByteArray byBlock = G(62, 0);
    const QByteArray open30 = block("_Open30", line(0, 0, -1, t15, byBlock) + line(0, 0, -1, -t15, byBlock) +
                                                   line(0, 0, -1, 0, byBlock));
    const auto closedFilled = [](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].kind, WQ_KIND_QUAD);
        EXPECT_EQ(a[0].filled, 1);
        const Pt want[3] = {at(0, 0), at(-1, 1.0 / 6.0), at(-1, -1.0 / 6.0)};
        for (int k = 0; k < 3; ++k)
            EXPECT_PT(a[0].points[static_cast<size_t>(k)], want[k].x, want[k].y);
    };
    const auto openLines = [t15](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
        ASSERT_GE(a.size(), 2u);
        expectLine(a[0], at(0, 0), at(-1, t15));
        expectLine(a[1], at(0, 0), at(-1, -t15));
    };
    const LeaderArrowCase cases[] = {
        {"closed filled by default, style size times dimension scale", "", "", "", 5.0, closedFilled},
        {"a style that leaves out its dimension scale: 1, not the header's", "", "", "", 2.5, closedFilled,
         "PLAIN"},
        {"_Open30 without its block", "A1", "", "", 5.0, openLines},
        {"_Open30 as the drawing defines it", "A1", open30, "", 5.0,
         [&](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
             ASSERT_EQ(a.size(), 3u);
             openLines(a, at);
             for (const Rec& r : a)
                 EXPECT_EQ(r.depth, 1);
         }},
        {"_ArchTick", "A2", "", "", 5.0,
         [w](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
             ASSERT_EQ(a.size(), 1u);
             EXPECT_EQ(a[0].kind, WQ_KIND_QUAD);
             EXPECT_EQ(a[0].filled, 1);
             const Pt want[4] = {at(-0.5 + w, -0.5 - w), at(0.5 + w, 0.5 - w), at(0.5 - w, 0.5 + w),
                                 at(-0.5 - w, -0.5 + w)};
             for (int k = 0; k < 4; ++k)
                 EXPECT_PT(a[0].points[static_cast<size_t>(k)], want[k].x, want[k].y);
         }},
        {"_DOT", "A3", "", "", 5.0,
         [](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
             ASSERT_EQ(a.size(), 2u);
             expectLine(a[0], at(-0.5, 0), at(-1, 0));
             // A disc of radius 0.5: two half circles 0.5 wide about the tip.
             EXPECT_EQ(a[1].kind, WQ_KIND_POLYLINE);
             EXPECT_TRUE(a[1].closed);
             ASSERT_EQ(a[1].vertices.size(), 2u);
             EXPECT_PT(a[1].vertices[0], at(-0.25, 0).x, at(-0.25, 0).y);
             EXPECT_PT(a[1].vertices[1], at(0.25, 0).x, at(0.25, 0).y);
             EXPECT_NEAR(a[1].vertices[0].bulge, 1.0, 1e-12);
             ASSERT_EQ(a[1].widths.size(), 4u);
             EXPECT_NEAR(a[1].widths[0], 2.5, 1e-9);
         }},
        {"a user block, its BYBLOCK parts in the leader's colour", "A4", pin, "", 5.0,
         [](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
             ASSERT_EQ(a.size(), 1u);
             EXPECT_EQ(a[0].kind, WQ_KIND_CIRCLE);
             EXPECT_PT(a[0].points[0], at(-0.5, 0).x, at(-0.5, 0).y);
             EXPECT_NEAR(a[0].radius, 2.5, 1e-9);
         }},
        {"the leader's own size and arrow block in its extended data", "", pin,
         G(1001, "ACAD") + G(1000, "DSTYLE") + G(1002, "{") + G(1070, 41) + G(1040, 1.5) + G(1070, 341) +
             G(1005, "A4") + G(1002, "}"),
         3.0,
         [](const std::vector<Rec>& a, const std::function<Pt(double, double)>& at) {
             ASSERT_EQ(a.size(), 1u);
             EXPECT_EQ(a[0].kind, WQ_KIND_CIRCLE);
             EXPECT_PT(a[0].points[0], at(-0.5, 0).x, at(-0.5, 0).y);
             EXPECT_NEAR(a[0].radius, 1.5, 1e-9);
         }},
    };
    for (const LeaderArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recs = modelRecords(leaderArrowDrawing(c));
        ASSERT_FALSE(recs.empty());
        ASSERT_EQ(recs[0].kind, WQ_KIND_PATH);
        const std::vector<Rec> arrow(recs.begin() + 1, recs.end());
        // Unit shape coordinates into the world: +x from the second vertex towards the tip.
        const double s = c.size / std::sqrt(2.0);
        const auto at = [s](double x, double y) {
            Pt p;
            p.x = 20.0 + s * (-x + y);
            p.y = 10.0 + s * (-x - y);
            return p;
        };
        c.check(arrow, at);
        for (const Rec& r : arrow)
            EXPECT_EQ(r.color, recs[0].color) << "in the leader's red";
    }
}
