// Colours, layers, line types and line weights as the records carry them.

#include "AciColors.h"
#include "LineTypeClassifier.h"
#include "TestSupport.h"

namespace {

QByteArray lineTypes()
{
    QByteArray t = G(0, "TABLE") + G(2, "LTYPE");
    t += G(0, "LTYPE") + G(2, "CONTINUOUS") + G(70, 0) + G(73, 0) + G(40, 0.0);
    t += G(0, "LTYPE") + G(2, "MYDASH") + G(70, 0) + G(73, 2) + G(40, 0.75) + G(49, 0.5) + G(49, -0.25);
    t += G(0, "LTYPE") + G(2, "CENTER") + G(70, 0) + G(73, 4) + G(40, 2.0) + G(49, 1.25) + G(49, -0.25) +
         G(49, 0.25) + G(49, -0.25);
    return t + G(0, "ENDTAB");
}

TEST(Properties, ColoursResolveToBgr)
{
    DxfParts p;
    p.tables = layerTable({layer("GREEN", 3), layer("OFF", -5)});
    p.entities = line(0, 0, 1, 0, G(62, 1)) +         // red by index
                 line(0, 0, 1, 0, G(420, 0x123456)) + // true colour
                 G(0, "LINE") + G(8, "GREEN") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0) + // BYLAYER
                 G(0, "LINE") + G(8, "OFF") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0) +
                 line(0, 0, 1, 0, G(62, 0)) + // BYBLOCK at the top: white
                 line(0, 0, 1, 0, G(62, 7));  // white
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(recs[0].color, 0x0000FFu);
    EXPECT_EQ(recs[1].color, 0x563412u);
    EXPECT_EQ(recs[2].color, 0x00FF00u);
    EXPECT_EQ(recs[2].layer, QStringLiteral("GREEN"));
    EXPECT_EQ(recs[3].color, 0xFF0000u) << "a layer that is off keeps its colour";
    EXPECT_EQ(recs[4].color, 0xFFFFFFu);
    EXPECT_EQ(recs[5].color, 0xFFFFFFu);
}

TEST(Properties, BlockContentInheritsByBlockAndLayerZero)
{
    DxfParts p;
    p.tables = layerTable({layer("WALLS", 2), layer("DOORS", 4)});
    p.blocks = block("B", line(0, 0, 1, 0, G(62, 0) + G(6, "BYBLOCK")) + // BYBLOCK
                              G(0, "LINE") + G(8, "DOORS") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) +
                              G(21, 0.0) + line(0, 0, 1, 0)); // layer 0, BYLAYER
    p.tables += lineTypes();
    p.entities =
        G(0, "INSERT") + G(8, "WALLS") + G(62, 5) + G(6, "MYDASH") + G(2, "B") + G(10, 0.0) + G(20, 0.0);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].color, 0xFF0000u) << "blue from the reference";
    EXPECT_EQ(recs[0].lineType, WQ_LT_DASHED);
    EXPECT_EQ(recs[0].layer, QStringLiteral("WALLS"));
    EXPECT_EQ(recs[1].layer, QStringLiteral("DOORS"));
    EXPECT_EQ(recs[1].color, 0xFFFF00u) << "cyan of its own layer";
    EXPECT_EQ(recs[2].layer, QStringLiteral("WALLS")) << "layer 0 inside a block takes the reference's layer";
    EXPECT_EQ(recs[2].color, 0x00FFFFu) << "and that layer's colour (yellow)";
}

TEST(Properties, LineTypesFromTableAndLayer)
{
    DxfParts p;
    p.tables = lineTypes() + layerTable({layer("AXES", 1, "CENTER")});
    p.entities = line(0, 0, 1, 0) + line(0, 0, 1, 0, G(6, "MYDASH")) + G(0, "LINE") + G(8, "AXES") +
                 G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0) + line(0, 0, 1, 0, G(6, "HIDDEN2"));
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].lineType, WQ_LT_CONTINUOUS);
    EXPECT_EQ(recs[1].lineType, WQ_LT_DASHED);
    EXPECT_EQ(recs[2].lineType, WQ_LT_DASHDOT);
    EXPECT_EQ(recs[3].lineType, WQ_LT_DASHED) << "an undefined line type is judged by its name";
}

TEST(Properties, LineTypeClassification)
{
    struct Case
    {
        const char* name;
        std::vector<double> elements;
        int code;
    };
    const Case cases[] = {
        {"CONTINUOUS", {}, WQ_LT_CONTINUOUS},
        {"DASHED", {0.5, -0.25}, WQ_LT_DASHED},
        {"HIDDEN", {0.25, -0.125}, WQ_LT_DASHED},
        {"DOT", {0.0, -0.25}, WQ_LT_DOTTED},
        {"ACAD_ISO07W100", {0.5, -3.0}, WQ_LT_DOTTED},
        {"DASHDOT", {0.5, -0.25, 0.0, -0.25}, WQ_LT_DASHDOT},
        {"CENTER", {1.25, -0.25, 0.25, -0.25}, WQ_LT_DASHDOT},
        {"BORDER", {0.5, -0.25, 0.5, -0.25, 0.0, -0.25}, WQ_LT_DASHDOT},
        {"DIVIDE", {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}, WQ_LT_DASHDOTDOT},
        {"PHANTOM", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}, WQ_LT_DASHDOTDOT},
        {"SOLIDISH", {1.0}, WQ_LT_CONTINUOUS},
        {"PHANTOM2", {}, WQ_LT_DASHDOTDOT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wqcad::LineTypeClassifier::classify(c.name, c.elements), c.code) << c.name;
}

// The records carry each line type's own dashes in world units: times $LTSCALE, the entity's line type scale
// (48) and the scale of the block reference the entity lies in.
TEST(Properties, LineTypeDashesCarryTheirScales)
{
    DxfParts p;
    p.header = G(9, "$LTSCALE") + G(40, 2.0);
    p.tables = lineTypes();
    p.tables.insert(p.tables.lastIndexOf(G(0, "ENDTAB")), G(0, "LTYPE") + G(2, "HIDDEN") + G(70, 0) +
                                                              G(73, 2) + G(40, 0.375) + G(49, 0.25) +
                                                              G(49, -0.125));
    p.tables += layerTable({layer("AXES", 1, "CENTER")});
    p.blocks = block("B", line(0, 0, 1, 0, G(6, "MYDASH") + G(48, 0.5)) + line(0, 0, 1, 0, G(6, "BYBLOCK")));
    p.entities = line(0, 0, 1, 0, G(6, "MYDASH")) +
                 line(0, 1, 1, 1, G(100, "AcDbEntity") + G(6, "HIDDEN") + G(48, 0.5) + G(100, "AcDbLine")) +
                 G(0, "LINE") + G(8, "AXES") + G(10, 0.0) + G(20, 2.0) + G(11, 1.0) + G(21, 2.0) +
                 G(0, "CIRCLE") + G(8, "0") + G(6, "HIDDEN") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) +
                 line(0, 3, 1, 3, G(6, "CONTINUOUS")) + line(0, 4, 1, 4) +
                 insert("B", 0, 5, 3.0, 0.0, G(6, "CENTER"));
    const auto recs = modelRecords(dxf(p));
    struct Case
    {
        const char* what;
        std::vector<double> dashes;
    };
    const Case cases[] = {
        {"DASHED times $LTSCALE", {1.0, -0.5}},
        {"HIDDEN times $LTSCALE and its own 0.5", {0.25, -0.125}},
        {"CENTER of its layer", {2.5, -0.5, 0.5, -0.5}},
        {"a circle's HIDDEN", {0.5, -0.25}},
        {"CONTINUOUS", {}},
        {"BYLAYER on a continuous layer", {}},
        {"in a reference scaled 3, its own 0.5", {1.5, -0.75}},
        {"BYBLOCK: the reference's CENTER, scaled 3", {7.5, -1.5, 1.5, -1.5}},
    };
    ASSERT_EQ(recs.size(), std::size(cases));
    for (size_t i = 0; i < recs.size(); ++i) {
        ASSERT_EQ(recs[i].dashes.size(), cases[i].dashes.size()) << cases[i].what;
        for (size_t k = 0; k < cases[i].dashes.size(); ++k)
            EXPECT_NEAR(recs[i].dashes[k], cases[i].dashes[k], 1e-12) << cases[i].what << " element " << k;
    }
}

TEST(Properties, LineWeightInMillimetres)
{
    DxfParts p;
    p.tables = layerTable({G(0, "LAYER") + G(2, "THICK") + G(70, 0) + G(62, 1) + G(370, 50)});
    p.entities = line(0, 0, 1, 0, G(370, 35)) + G(0, "LINE") + G(8, "THICK") + G(10, 0.0) + G(20, 0.0) +
                 G(11, 1.0) + G(21, 0.0) + line(0, 0, 1, 0, G(370, -3));
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_FLOAT_EQ(recs[0].lineWidth, 0.35f);
    EXPECT_FLOAT_EQ(recs[1].lineWidth, 0.5f);
    EXPECT_FLOAT_EQ(recs[2].lineWidth, 0.0f);
}

TEST(Properties, AciTable)
{
    EXPECT_EQ(wqcad::AciColors::rgb(1), 0xFF0000u);
    EXPECT_EQ(wqcad::AciColors::rgb(7), 0xFFFFFFu);
    EXPECT_EQ(wqcad::AciColors::rgb(8), 0x808080u);
    EXPECT_EQ(wqcad::AciColors::rgb(11), 0xFF7F7Fu);
    EXPECT_EQ(wqcad::AciColors::rgb(20), 0xFF3F00u);
    EXPECT_EQ(wqcad::AciColors::rgb(25), 0x995F4Cu);
    EXPECT_EQ(wqcad::AciColors::rgb(40), 0xFFBF00u);
    EXPECT_EQ(wqcad::AciColors::rgb(140), 0x00BFFFu);
    EXPECT_EQ(wqcad::AciColors::rgb(250), 0x333333u);
    EXPECT_EQ(wqcad::AciColors::toBgr(0x123456), 0x563412u);
}

TEST(Properties, LayerPassReportsEveryLayer)
{
    DxfParts p;
    p.tables = lineTypes() + layerTable({layer("0", 7), layer("AXES", 1, "CENTER"), layer("HIDDEN", -3)});
    p.entities = line(0, 0, 1, 0);
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    RecordCollector c;
    WQDXFRecord buffer;
    EXPECT_EQ(WQDXFLayer(d->handle(), &buffer, &RecordCollector::callback, &c), 3);
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(c.records[1].kind, WQ_KIND_LAYER);
    EXPECT_EQ(c.records[1].layer, QStringLiteral("AXES"));
    EXPECT_EQ(c.records[1].color, 0x0000FFu);
    EXPECT_EQ(c.records[1].lineType, WQ_LT_DASHDOT);
    EXPECT_EQ(c.records[2].color, 0x00FF00u);
}

// Attributes on layer 0 take the reference's layer, as the block's own layer-0 entities do (and so hide
// with it); an attribute on a layer of its own keeps that layer.
TEST(Properties, AttributesOnLayerZeroTakeTheReferencesLayer)
{
    auto attrib = [](const QByteArray& layer, const QByteArray& value) {
        return G(0, "ATTRIB") + G(8, layer) + G(10, 1.0) + G(20, 1.0) + G(40, 1.0) + G(1, value) +
               G(2, "TAG") + G(70, 0);
    };
    DxfParts p;
    p.tables = layerTable({layer("OFF", -1), layer("TAGS", 3)});
    p.blocks = block("B", line(0, 0, 1, 0));
    p.entities = G(0, "INSERT") + G(8, "OFF") + G(66, 1) + G(2, "B") + G(10, 0.0) + G(20, 0.0) +
                 attrib("0", "ZERO") + attrib("TAGS", "OWN") + G(0, "SEQEND") + G(8, "0");
    const auto texts = ofKind(modelRecords(dxf(p)), WQ_KIND_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("ZERO"));
    EXPECT_EQ(texts[0].layer, QStringLiteral("OFF"));
    EXPECT_EQ(texts[1].layer, QStringLiteral("TAGS"));
}

TEST(Properties, HiddenLayersCanBeLeftOut)
{
    DxfParts p;
    p.tables = layerTable({layer("OFF", -1), layer("FROZEN", 2, "CONTINUOUS", 1)});
    p.entities = G(0, "LINE") + G(8, "OFF") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0) +
                 G(0, "LINE") + G(8, "FROZEN") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0) +
                 line(0, 0, 1, 0) + line(0, 0, 2, 0, G(60, 1));
    auto d = openFixture(dxf(p));
    EXPECT_EQ(d->records().size(), 3u) << "invisible entities never show";
    EXPECT_EQ(d->records(QStringLiteral("Model"), nullptr, WQ_ENUM_SKIP_HIDDEN_LAYERS).size(), 1u);
}

// A reference on a frozen layer hides whole: what its block holds on other layers (nested references and
// attributes among it) is reported on the frozen layer, so that it hides with it, and left out with the
// hidden layers; a reference on a frozen layer inside a shown one hides alone. Contents on a layer that hides
// them anyway keep it.
TEST(Properties, ReferencesOnAFrozenLayerHideWhole)
{
    DxfParts p = referencesOnAFrozenLayer();
    p.tables = layerTable({layer("FROZEN", 1, "CONTINUOUS", 1), layer("LINES", 3), layer("OFF", -4)});
    p.blocks +=
        block("HIDING", G(0, "LINE") + G(8, "OFF") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0));
    p.entities += G(0, "INSERT") + G(8, "FROZEN") + G(2, "HIDING") + G(10, 7000.0) + G(20, 0.0);
    auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok());
    const std::vector<Rec> recs = d->records();
    int far = 0, near = 0;
    for (const Rec& r : recs) {
        const Pt& at = r.points.at(0);
        if (at.x > 6000) {
            EXPECT_EQ(r.layer, QStringLiteral("OFF")) << "hidden by a layer of its own";
        } else if (at.x > 1000 || at.y > 1000) {
            ++far;
            EXPECT_EQ(r.layer, QStringLiteral("FROZEN")) << r.sourceType << " at " << at.x << ", " << at.y;
        } else {
            ++near;
            EXPECT_NE(r.layer, QStringLiteral("FROZEN"));
        }
    }
    EXPECT_EQ(far, 4)
        << "the outer reference's line, its nested line, its attribute; the nested reference's line";
    EXPECT_EQ(near, 2);
    EXPECT_EQ(d->records(QStringLiteral("Model"), nullptr, WQ_ENUM_SKIP_HIDDEN_LAYERS).size(), 2u);
}

} // namespace

// LWPOLYLINE widths: the constant width for every vertex, a vertex's own start and end widths over it,
// scaled with the block reference; a polyline without widths reports none.
TEST(Properties, PolylineWidthsScaleWithTheReference)
{
    auto poly = [](const QByteArray& widths, const QByteArray& vertices) {
        return G(0, "LWPOLYLINE") + G(8, "0") + G(90, 3) + G(70, 0) + widths + vertices;
    };
    const QByteArray corners = G(10, 0.0) + G(20, 0.0) + G(10, 10.0) + G(20, 0.0) + G(10, 10.0) + G(20, 5.0);
    const QByteArray tapered = G(43, 1.0) + G(10, 0.0) + G(20, 0.0) + G(40, 0.0) + G(41, 3.0) + G(10, 10.0) +
                               G(20, 0.0) + G(10, 10.0) + G(20, 5.0);
    DxfParts p;
    p.blocks = block("B", poly(G(43, 2.0), corners) + poly({}, corners) + poly({}, tapered));
    p.entities = insert("B", 0, 0, 2.0);
    const auto recs = ofKind(modelRecords(dxf(p)), WQ_KIND_POLYLINE);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].widths, std::vector<double>({4, 4, 4, 4, 4, 4}));
    EXPECT_TRUE(recs[1].widths.empty());
    EXPECT_EQ(recs[2].widths, std::vector<double>({0, 6, 2, 2, 2, 2}));
    EXPECT_EQ(recs[2].vertices.size(), 3u);
}

// R12 POLYLINE widths: the polyline's default start and end widths (40, 41) for every vertex, a vertex's own
// over them, through the polyline's object coordinates and scaled with the block reference; a 3D polyline
// and a polyline without widths report none.
TEST(Properties, OldStylePolylineWidthsFromItsDefaultsAndVertices)
{
    auto vertex = [](double x, double y, const QByteArray& widths = {}) {
        return G(0, "VERTEX") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + widths;
    };
    auto poly = [&](int flags, const QByteArray& extra, const QByteArray& middle = {}) {
        return G(0, "POLYLINE") + G(8, "0") + G(66, 1) + G(70, flags) + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
               extra + vertex(0, 0) + vertex(10, 0, middle) + vertex(10, 5) + G(0, "SEQEND") + G(8, "0");
    };
    const QByteArray defaults = G(40, 1.0) + G(41, 1.5);
    const QByteArray mirrored = G(210, 0.0) + G(220, 0.0) + G(230, -1.0);
    DxfParts p;
    p.blocks = block("B", poly(0, defaults) + poly(0, defaults, G(40, 0.0) + G(41, 3.0)) +
                              poly(0, defaults + mirrored) + poly(8, defaults) + poly(0, {}));
    p.entities = insert("B", 0, 0, 2.0);
    const auto recs = ofKind(modelRecords(dxf(p)), WQ_KIND_POLYLINE);
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[0].widths, std::vector<double>({2, 3, 2, 3, 2, 3}));
    EXPECT_EQ(recs[1].widths, std::vector<double>({2, 3, 0, 6, 2, 3}));
    EXPECT_EQ(recs[2].widths, std::vector<double>({2, 3, 2, 3, 2, 3}));
    expectVertices(recs[2], {{0, 0}, {-20, 0}, {-20, 10}});
    EXPECT_TRUE(recs[3].widths.empty());
    EXPECT_TRUE(recs[4].widths.empty());
}

// Wide arcs keep their widths whatever plane they lie in and however a reference scales them: a donut and a
// tapered arc (0 to 2 wide) seen from behind (extrusion (0, 0, -1)), through an extrusion a thousandth off
// that, and in a reference scaled 2 by 1; the last two turn into fitted arcs. Each piece is as wide as its
// segment is there: the donut 2 (times the reference's mean scale) all round, the taper widening from 0 to
// 2 along the arc.
TEST(Properties, WideArcsKeepTheirWidthsInEveryPlane)
{
    const auto wide = [](const QByteArray& extra) {
        const QByteArray donut = G(0, "LWPOLYLINE") + G(8, "0") + extra + G(90, 2) + G(70, 1) + G(43, 2.0) +
                                 G(10, 4.0) + G(20, 0.0) + G(42, 1.0) + G(10, -4.0) + G(20, 0.0) + G(42, 1.0);
        const QByteArray taper = G(0, "LWPOLYLINE") + G(8, "0") + extra + G(90, 2) + G(70, 0) + G(10, 10.0) +
                                 G(20, 0.0) + G(40, 0.0) + G(41, 2.0) + G(42, 1.0) + G(10, 20.0) + G(20, 0.0);
        return donut + taper;
    };
    const auto plane = [](double nx, double nz) { return G(210, nx) + G(220, 0.0) + G(230, nz); };
    const double off = 0.001;
    const struct
    {
        const char* what;
        QByteArray blocks, entities;
        double scale; // of the widths
    } cases[] = {
        {"from behind", {}, wide(plane(0.0, -1.0)), 1.0},
        // Seen along its extrusion the plane's areas shrink by nz, its lengths by the root of that on mean.
        {"tilted", {}, wide(plane(off, -std::sqrt(1.0 - off * off))), std::sqrt(std::sqrt(1.0 - off * off))},
        {"stretched", block("B", wide({})),
         G(0, "INSERT") + G(8, "0") + G(2, "B") + G(10, 0.0) + G(20, 0.0) + G(41, 2.0) + G(42, 1.0),
         std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        DxfParts p;
        p.blocks = c.blocks;
        p.entities = c.entities;
        const auto recs = ofKind(modelRecords(dxf(p)), WQ_KIND_POLYLINE);
        ASSERT_EQ(recs.size(), 2u) << c.what;
        const Rec& d = recs[0];
        ASSERT_EQ(d.widths.size(), 2 * d.vertices.size()) << c.what << ": the donut has its widths";
        for (double w : d.widths)
            EXPECT_NEAR(w, 2.0 * c.scale, 1e-9) << c.what;
        const Rec& t = recs[1];
        const size_t pieces = t.vertices.size() - 1;
        ASSERT_EQ(t.widths.size(), 2 * t.vertices.size()) << c.what << ": the taper has its widths";
        EXPECT_NEAR(t.widths[0], 0.0, 1e-9) << c.what;
        EXPECT_NEAR(t.widths[2 * pieces - 1], 2.0 * c.scale, 1e-9) << c.what << ": as wide as its end";
        for (size_t i = 0; i < pieces; ++i) {
            EXPECT_GT(t.widths[2 * i + 1], t.widths[2 * i]) << c.what << ": widening";
            if (i + 1 < pieces)
                EXPECT_NEAR(t.widths[2 * i + 1], t.widths[2 * i + 2], 1e-9) << c.what << ": pieces meet";
        }
    }
}
