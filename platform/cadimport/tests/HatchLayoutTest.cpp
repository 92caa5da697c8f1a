// Hatches (solid fills, pattern lines), layouts with their tab order, clip boundaries of references.

#include "HatchPatternFiller.h"
#include "TestSupport.h"

namespace {

// A square boundary loop of a HATCH as a polyline path.
QByteArray squareLoop(double x0, double y0, double size)
{
    // The corners run counter-clockwise from the lower left, so index 2 is the upper right one:
    // squareLoop(2, 2, 2) has (4, 4) there. 93 announces the four vertices, 73 closes the path
    // without repeating the first, and 97 says no source objects follow.
    return G(92, 2) + G(72, 0) + G(73, 1) + G(93, 4) + G(10, x0) + G(20, y0) + G(10, x0 + size) + G(20, y0) +
           G(10, x0 + size) + G(20, y0 + size) + G(10, x0) + G(20, y0 + size) + G(97, 0);
}

// loopCount is written as given, so it must equal the number of loops joined in loops. The tail
// lands right after 76, where the pattern angle, scale and definition lines belong.
QByteArray hatch(const QByteArray& pattern, bool solid, const QByteArray& loops, int loopCount,
                 const QByteArray& tail = {})
{
    return G(0, "HATCH") + G(8, "0") + G(100, "AcDbHatch") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
           G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(2, pattern) + G(70, solid ? 1 : 0) + G(71, 0) +
           G(91, loopCount) + loops + G(75, 0) + G(76, 1) + tail;
}

TEST(Hatch, SolidFillWithTwoLoops)
{
    const auto recs =
        modelRecords(dxfEntities(hatch("SOLID", true, squareLoop(0, 0, 10) + squareLoop(2, 2, 2), 2)));
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_FILL);
    // For a fill, count is the number of boundary loops, here the outer square and the one inside
    // it.
    EXPECT_EQ(recs[0].count, 2);
    ASSERT_EQ(recs[0].loops.size(), 2u);
    EXPECT_EQ(recs[0].loops[0].size(), 4u);
    EXPECT_PT(recs[0].loops[1][2], 4, 4);
    EXPECT_EQ(recs[0].pattern.size(), 0u);
}

TEST(Hatch, PatternLinesFromTheDrawingStayInside)
{
    // One family: horizontal lines 1 apart, dashes of 0.5 with gaps of 0.5.
    const QByteArray def = G(52, 0.0) + G(41, 1.0) + G(77, 0) + G(78, 1) + G(53, 0.0) + G(43, 0.0) +
                           G(44, 0.0) + G(45, 0.0) + G(46, 1.0) + G(79, 2) + G(49, 0.5) + G(49, -0.5) +
                           G(98, 0);
    // The outer square spans 0 to 10 and the island 4 to 6 on both axes. The tail supplies the
    // pattern itself, so the name USER needs no entry in a table.
    const auto recs =
        modelRecords(dxfEntities(hatch("USER", false, squareLoop(0, 0, 10) + squareLoop(4, 4, 2), 2, def)));
    ASSERT_EQ(recs.size(), 1u);
    const Rec& r = recs[0];
    EXPECT_EQ(r.kind, WQ_KIND_HATCH);
    // Two loops again, not pattern families, of which there is one.
    EXPECT_EQ(r.count, 2);
    ASSERT_FALSE(r.pattern.empty());
    for (const auto& seg : r.pattern) {
        EXPECT_NEAR(seg.first.y, seg.second.y, 1e-12);
        // An upper bound, because a dash cut by the boundary may come out shorter than 0.5.
        EXPECT_LE(seg.second.x - seg.first.x, 0.5 + 1e-9);
        EXPECT_GE(seg.first.x, -1e-9);
        EXPECT_LE(seg.second.x, 10 + 1e-9);
        // The midpoint decides, so a piece that merely ends on the island's edge passes. With
        // lines at whole y, y = 5 is the one strictly inside the island: the dashes from 4 to 4.5
        // and from 5 to 5.5, with middles 4.25 and 5.25, must be missing there.
        const double mid = (seg.first.x + seg.second.x) / 2;
        EXPECT_FALSE(mid > 4 && mid < 6 && seg.first.y > 4 && seg.first.y < 6) << "the island stays empty";
    }
}

TEST(Hatch, StandardPatternByNameAndUnknownPattern)
{
    // Neither hatch carries definition lines, so any lines must come from the name. The unit
    // square measures about 1.414 across the 45 degree direction, and 1.414 / 0.125 gives about 11
    // lines, hence the lower bound of 10 below.
    const auto recs =
        modelRecords(dxfEntities(hatch("ANSI31", false, squareLoop(0, 0, 1), 1, G(52, 0.0) + G(41, 1.0)) +
                                 hatch("NO_SUCH_PATTERN", false, squareLoop(0, 0, 1), 1)));
    ASSERT_EQ(recs.size(), 2u);
    // ANSI31: 45 degree lines 0.125 apart across a unit square.
    EXPECT_GE(recs[0].pattern.size(), 10u);
    for (const auto& seg : recs[0].pattern)
        EXPECT_NEAR(seg.second.y - seg.first.y, seg.second.x - seg.first.x, 1e-9);
    // The record still arrives as a hatch, so its boundary is not lost along with the pattern.
    EXPECT_EQ(recs[1].kind, WQ_KIND_HATCH);
    EXPECT_TRUE(recs[1].pattern.empty()) << "an unknown pattern goes without pattern lines";
}

TEST(Hatch, EdgeBoundaryWithArcAndTooDensePattern)
{
    // Half disc: a line edge and a counter-clockwise arc edge.
    const QByteArray loop = G(92, 1) + G(93, 2) + G(72, 1) + G(10, -1.0) + G(20, 0.0) + G(11, 1.0) +
                            G(21, 0.0) + G(72, 2) + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) + G(50, 0.0) +
                            G(51, 180.0) + G(73, 1) + G(97, 0);
    // The spacing of 1e-9 would need about a billion lines across the half disc, whose height is
    // 1.
    const QByteArray dense =
        G(78, 1) + G(53, 0.0) + G(43, 0.0) + G(44, 0.0) + G(45, 0.0) + G(46, 1e-9) + G(79, 0);
    const auto recs = modelRecords(dxfEntities(hatch("DENSE", false, loop, 1, dense)));
    ASSERT_EQ(recs.size(), 1u);
    ASSERT_EQ(recs[0].loops.size(), 1u);
    // An arc taken the wrong way round would dip below y = 0. Points on the arc or on chords of it
    // stay within radius 1, so the test does not depend on how finely the arc is divided.
    for (const Pt& p : recs[0].loops[0]) {
        EXPECT_GE(p.y, -1e-12);
        EXPECT_LE(std::hypot(p.x, p.y), 1.0 + 1e-9);
    }
    EXPECT_TRUE(recs[0].pattern.empty()) << "a pattern too dense to draw is left out";
}

TEST(Hatch, ImportCanBeSwitchedOff)
{
    auto d = openFixture(dxfEntities(hatch("SOLID", true, squareLoop(0, 0, 1), 1) + line(0, 0, 1, 1)));
    // The switch takes no drawing, so it has to be set back to 1 before other records are read.
    // The drawing is already open at this point: the setting acts when records are listed, and the
    // same drawing gives one record, then two.
    WQDXFSetImportHatch(0);
    const auto without = d->records();
    WQDXFSetImportHatch(1);
    EXPECT_EQ(without.size(), 1u);
    EXPECT_EQ(d->records().size(), 2u);
}

QByteArray layoutObjects()
{
    // The layouts are stored out of tab order (71 holds 0, 2, 1, 1). Codes 1 and 330 change
    // meaning with the subclass: under AcDbPlotSettings 1 is the page setup name, and 330 before
    // any subclass is the owner. The layout's name and its block record are the ones after
    // AcDbLayout.
    return G(0, "LAYOUT") + G(5, "A1") + G(330, "1A") + G(100, "AcDbPlotSettings") + G(1, "page setup") +
           G(100, "AcDbLayout") + G(1, "Model") + G(70, 1) + G(71, 0) + G(330, "10") + G(0, "LAYOUT") +
           G(5, "A2") + G(330, "1A") + G(100, "AcDbPlotSettings") + G(1, "") + G(100, "AcDbLayout") +
           G(1, "Second") + G(71, 2) + G(330, "11") + G(0, "LAYOUT") + G(5, "A3") + G(100, "AcDbLayout") +
           G(1, "First") + G(71, 1) + G(330, "12") + G(0, "LAYOUT") + G(5, "A4") + G(100, "AcDbLayout") +
           G(1, "Also first") + G(71, 1) + G(330, "13");
}

QByteArray blockRecords()
{
    // Handles 10 to 13 are what the 330 of each layout points to, so Second owns *Paper_Space,
    // First *Paper_Space0 and Also first *Paper_Space1.
    QByteArray t = G(0, "TABLE") + G(2, "BLOCK_RECORD");
    t += G(0, "BLOCK_RECORD") + G(5, "10") + G(2, "*Model_Space");
    t += G(0, "BLOCK_RECORD") + G(5, "11") + G(2, "*Paper_Space");
    t += G(0, "BLOCK_RECORD") + G(5, "12") + G(2, "*Paper_Space0");
    t += G(0, "BLOCK_RECORD") + G(5, "13") + G(2, "*Paper_Space1");
    return t + G(0, "ENDTAB");
}

TEST(Layouts, TabOrderAndPaperSpaceContent)
{
    DxfParts p;
    p.tables = blockRecords();
    // The content of First sits inside its block, while that of Second comes from the ENTITIES
    // section, so both sources are covered.
    p.blocks = G(0, "BLOCK") + G(5, "20") + G(330, "12") + G(8, "0") + G(2, "*Paper_Space0") + G(70, 0) +
               G(10, 0.0) + G(20, 0.0) + line(0, 0, 7, 7) + G(0, "ENDBLK");
    // The end points x = 1, 2 and 3 tell the lines apart. The middle one has 67 set and owner 11,
    // which puts it in Second.
    p.entities = line(0, 0, 1, 0) + line(0, 0, 2, 0, G(67, 1) + G(330, "11")) + line(0, 0, 3, 0);
    p.objects = layoutObjects();
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    const auto layouts = d->layouts();
    ASSERT_EQ(layouts.size(), 4u);
    EXPECT_EQ(layouts[0], std::make_pair(QStringLiteral("Model"), 0));
    EXPECT_EQ(layouts[1], std::make_pair(QStringLiteral("Also first"), 1)) << "equal orders by name";
    EXPECT_EQ(layouts[2], std::make_pair(QStringLiteral("First"), 1));
    EXPECT_EQ(layouts[3], std::make_pair(QStringLiteral("Second"), 2));

    const auto model = d->records();
    ASSERT_EQ(model.size(), 2u);
    // The line to (3, 0) is third in the section but has index 1, since the paper space line
    // before it does not count in Model.
    EXPECT_EQ(model[1].entityIndex, 1);
    EXPECT_PT(model[1].points[1], 3, 0);
    const auto second = d->records(QStringLiteral("Second"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_PT(second[0].points[1], 2, 0);
    const auto first = d->records(QStringLiteral("first"));
    ASSERT_EQ(first.size(), 1u) << "layout names match without regard to case";
    EXPECT_PT(first[0].points[1], 7, 7);
    // A layout without content gives an empty list, whereas a name that matches no layout gives
    // WQ_ERR_LAYOUT.
    EXPECT_TRUE(d->records(QStringLiteral("Also first")).empty());
    int32_t rc = 0;
    d->records(QStringLiteral("Nowhere"), &rc);
    EXPECT_EQ(rc, WQ_ERR_LAYOUT);
    EXPECT_EQ(d->records(QString()).size(), 2u) << "an empty name means Model";
}

TEST(Layouts, R12PaperSpaceWithoutLayoutObjects)
{
    // Here 67 alone marks paper space, with no owner and no LAYOUT object, so the name Layout1 has
    // to be supplied by the reader.
    const auto d = openFixture(dxfEntities(line(0, 0, 1, 0) + line(0, 0, 1, 1, G(67, 1))));
    const auto layouts = d->layouts();
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[1].first, QStringLiteral("Layout1"));
    EXPECT_EQ(d->records().size(), 1u);
    EXPECT_EQ(d->records(QStringLiteral("Layout1")).size(), 1u);
}

TEST(Clip, ClippedReferencesCarryTheirBoundaryChain)
{
    DxfParts p;
    p.blocks = block("INNER", line(-10, 0, 10, 0)) +
               block("OUTER", insert("INNER", 0, 0, 1.0, 0.0,
                                     G(102, "{ACAD_XDICTIONARY") + G(360, "D2") + G(102, "}")));
    p.entities = insert("OUTER", 100, 0, 2.0, 0.0, G(102, "{ACAD_XDICTIONARY") + G(360, "D1") + G(102, "}"));
    // Two boundary points stand for opposite corners of a rectangle, which is why four corners are
    // expected in the record.
    auto filter = [](const char* handle, double x0, double y0, double x1, double y1) {
        QByteArray f = G(0, "SPATIAL_FILTER") + G(5, handle) + G(100, "AcDbFilter") +
                       G(100, "AcDbSpatialFilter") + G(70, 2) + G(10, x0) + G(20, y0) + G(10, x1) +
                       G(20, y1) + G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(11, 0.0) + G(21, 0.0) +
                       G(31, 0.0) + G(71, 1) + G(72, 0) + G(73, 0);
        // Both matrices of the filter, twelve values each, are the identity, so the boundary is in
        // the coordinates of the referenced block.
        for (int m = 0; m < 2; ++m) {
            for (double v : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0})
                f += G(40, v);
        }
        return f;
    };
    auto dict = [](const char* handle, const char* key, const char* target) {
        return G(0, "DICTIONARY") + G(5, handle) + G(100, "AcDbDictionary") + G(3, key) + G(360, target);
    };
    // Each boundary is reached in steps: the reference's extension dictionary (D1), its
    // ACAD_FILTER entry (E1), the SPATIAL entry there, then the filter (F1). The handles must
    // agree along the whole chain.
    p.objects = dict("D1", "ACAD_FILTER", "E1") + dict("E1", "SPATIAL", "F1") + filter("F1", -1, -1, 1, 1) +
                dict("D2", "ACAD_FILTER", "E2") + dict("E2", "SPATIAL", "F2") + filter("F2", -5, -5, 0, 5);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 1u);
    const Rec& r = recs[0];
    ASSERT_EQ(r.clips.size(), 2u) << "the inner boundary first, then the outer";
    ASSERT_EQ(r.clips[0].size(), 4u);
    // Boundaries arrive in world coordinates. OUTER is placed at x = 100 with scale 2 and INNER at
    // its origin, so a point maps to (100 + 2x, 2y): the corner (-5, -5) of F2 becomes (90, -10),
    // and (-1, -1) of F1 becomes (98, -2).
    EXPECT_PT(r.clips[0][0], 90, -10);
    EXPECT_PT(r.clips[0][2], 100, 10);
    EXPECT_PT(r.clips[1][0], 98, -2);
    EXPECT_PT(r.clips[1][2], 102, 2);
    // The line keeps its full length, from 100 + 2 * -10 = 80. The clips travel beside the
    // geometry and do not cut it.
    EXPECT_PT(r.points[0], 80, 0);
    EXPECT_FALSE(r.clipsInverted[0] || r.clipsInverted[1]);

    auto d = openFixture(dxf(p));
    const auto unclipped = d->records(QStringLiteral("Model"), nullptr, WQ_ENUM_NO_CLIP);
    ASSERT_EQ(unclipped.size(), 1u);
    EXPECT_TRUE(unclipped[0].clips.empty());
}

// An inverted clip: the filter holds an outer frame with the user's boundary cut in through a slit, and
// a record of its extension dictionary holds the user's boundary and the frame it was inverted with.
TEST(Clip, InvertedClipsCarryTheBoundaryTheUserDrewMarkedInverted)
{
    // The first four points are the outer square. The path then enters along y = 0 to (-1, 0),
    // goes round the inner square and returns by the same slit.
    const std::vector<std::pair<double, double>> frame = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20},
                                                          {-20, 0},   {-1, 0},   {-1, 1},  {1, 1},
                                                          {1, -1},    {-1, -1},  {-1, 0},  {-20, 0}};
    auto points = [](const std::vector<std::pair<double, double>>& pts, bool withZ) {
        QByteArray out;
        for (const auto& p : pts)
            out += G(10, p.first) + G(20, p.second) + (withZ ? G(30, 0.0) : QByteArray());
        return out;
    };
    // The filter holds frame on each call; compare changes just the copy in the XRECORD, so
    // passing a different one imitates a filter edited afterwards.
    auto drawing = [&](const std::vector<std::pair<double, double>>& compare) {
        DxfParts p;
        p.blocks = block("PART", line(-10, 0, 10, 0));
        p.entities =
            insert("PART", 100, 0, 2.0, 0.0, G(102, "{ACAD_XDICTIONARY") + G(360, "D1") + G(102, "}"));
        QByteArray f = G(0, "SPATIAL_FILTER") + G(5, "F1") + G(102, "{ACAD_XDICTIONARY") + G(360, "D3") +
                       G(102, "}") + G(100, "AcDbFilter") + G(100, "AcDbSpatialFilter") +
                       G(70, static_cast<int>(frame.size())) + points(frame, false) + G(210, 0.0) +
                       G(220, 0.0) + G(230, 1.0) + G(11, 0.0) + G(21, 0.0) + G(31, 0.0) + G(71, 1) +
                       G(72, 0) + G(73, 0);
        for (int m = 0; m < 2; ++m) {
            for (double v : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0})
                f += G(40, v);
        }
        auto dict = [](const char* handle, const char* key, const char* target) {
            return G(0, "DICTIONARY") + G(5, handle) + G(100, "AcDbDictionary") + G(3, key) + G(360, target);
        };
        // The record is reached from the filter's own extension dictionary D3, not from the
        // reference's D1. Its first marker introduces the user's two corners, the second the frame
        // to compare with.
        p.objects = dict("D1", "ACAD_FILTER", "E1") + dict("E1", "SPATIAL", "F1") + f +
                    dict("D3", "ACAD_XREC_ROUNDTRIP", "A1") + G(0, "XRECORD") + G(5, "A1") +
                    G(100, "AcDbXrecord") + G(280, 1) + G(102, "ACAD_INVERTEDCLIP_ROUNDTRIP") +
                    points({{-1, -1}, {1, 1}}, true) + G(102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE") +
                    points(compare, true);
        return dxf(p);
    };

    const auto recs = modelRecords(drawing(frame));
    ASSERT_EQ(recs.size(), 1u);
    ASSERT_EQ(recs[0].clips.size(), 1u);
    ASSERT_EQ(recs[0].clips[0].size(), 4u) << "the rectangle the user drew, not the frame";
    EXPECT_PT(recs[0].clips[0][0], 98, -2);
    EXPECT_PT(recs[0].clips[0][2], 102, 2);
    EXPECT_TRUE(recs[0].clipsInverted[0]);

    // A program that knew no inverted clips changed the filter's boundary since: the frame, not inverted.
    std::vector<std::pair<double, double>> before = frame;
    // One coordinate of the copy, 20 turned into 30, is enough for the stored rectangle to be
    // taken as out of date.
    before[1].first = 30;
    const auto edited = modelRecords(drawing(before));
    ASSERT_EQ(edited.size(), 1u);
    ASSERT_EQ(edited[0].clips.size(), 1u);
    EXPECT_EQ(edited[0].clips[0].size(), frame.size());
    EXPECT_FALSE(edited[0].clipsInverted[0]);
}

TEST(Hatch, FillerTableKnowsTheCommonPatterns)
{
    // The lower case "steel" checks that pattern names match without regard to case.
    for (const char* name : {"ANSI31", "ANSI32", "ANSI37", "NET", "LINE", "BRICK", "DOTS", "EARTH", "steel"})
        EXPECT_FALSE(wqcad::HatchPatternFiller::standardPattern(name, 0, 1, false).empty()) << name;
    const auto iso = wqcad::HatchPatternFiller::standardPattern("ANSI31", 0, 1, true);
    ASSERT_EQ(iso.size(), 1u);
    // The metric table scales inches to millimetres, so the spacing is 0.125 * 25.4 = 3.175. The
    // length of the offset is compared because lines at 45 degrees step along both x and y.
    EXPECT_NEAR(std::hypot(iso[0].offsetX, iso[0].offsetY), 0.125 * 25.4, 1e-9);
}

} // namespace
