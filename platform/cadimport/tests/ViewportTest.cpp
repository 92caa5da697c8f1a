// Paper-space layouts show the model space through their viewports: placed, scaled and turned onto the
// paper, cut to each viewport's outline, without the layers a viewport freezes.

#include "DxfEnumerator.h"
#include "DxfLoader.h"
#include "TestSupport.h"
#include "ViewportClip.h"
#include "ViewportFixture.h"
#include "ViewportView.h"

#include "CorpusData.h"

#include <QDir>

#include <map>
#include <set>

namespace {

QByteArray handleLayer(const QByteArray& name, const QByteArray& handle)
{
    return G(0, "LAYER") + G(5, handle) + G(2, name) + G(70, 0) + G(62, 7) + G(6, "CONTINUOUS");
}

QByteArray text(const QByteArray& layer, const QByteArray& s, double x, double y)
{
    return G(0, "TEXT") + G(8, layer) + G(10, x) + G(20, y) + G(30, 0.0) + G(40, 2.0) + G(1, s);
}

QByteArray onLayer(const QByteArray& layer, const QByteArray& entity)
{
    return QByteArray(entity).replace("\n8\n0\n", "\n8\n" + layer + "\n");
}

// Model: two horizontal lines, a text on each of the layers A and B, a circle far off. Paper: the layout's
// own view (id 1) and a switched-off viewport that would show everything, a viewport at half scale that
// freezes B, one turned a quarter, one cut to a triangle.
// inactive: as saved when the layout was not the current one: every viewport with status and id 0.
QByteArray viewportDrawing(bool inactive = false)
{
    DxfParts p;
    p.tables = layerTable({handleLayer("0", "10"), handleLayer("A", "A1"), handleLayer("B", "B1")});
    p.entities = onLayer("A", line(0, 0, 100, 0)) + onLayer("A", line(0, 20, 100, 20)) +
                 text("B", "b", 10, 10) + text("A", "a", 20, 10) +
                 onLayer("A", G(0, "CIRCLE") + G(8, "0") + G(10, 50.0) + G(20, 50.0) + G(40, 5.0));
    ViewportSpec own;
    own.id = 1;
    own.cx = own.cy = 100;
    own.width = own.height = own.viewHeight = 1000;
    ViewportSpec half;
    half.id = 2;
    half.cx = half.cy = 50;
    half.width = half.height = 20;
    half.viewX = 20;
    half.viewY = 5;
    half.viewHeight = 40;
    half.frozen = "B1";
    ViewportSpec turned;
    turned.id = 3;
    turned.cx = 150;
    turned.cy = 50;
    turned.width = turned.height = turned.viewHeight = 60;
    turned.twist = 90;
    ViewportSpec off = own;
    off.id = 4;
    off.status = 0;
    off.flags = wqcad::ViewportView::kViewportOff;
    ViewportSpec triangle;
    triangle.id = 5;
    triangle.cx = triangle.cy = 30;
    triangle.cx = 230;
    triangle.width = triangle.height = triangle.viewHeight = 60;
    triangle.viewX = triangle.viewY = 30;
    triangle.flags = 0x10000;
    triangle.boundary = "C1";
    for (ViewportSpec* v : {&own, &half, &turned, &off, &triangle}) {
        if (inactive)
            v->id = v->status = 0;
    }
    const QByteArray boundary = G(0, "LWPOLYLINE") + G(5, "C1") + G(67, 1) + G(8, "0") + G(90, 3) + G(70, 1) +
                                G(10, 200.0) + G(20, 0.0) + G(10, 260.0) + G(20, 0.0) + G(10, 200.0) +
                                G(20, 60.0);
    p.entities += viewport(own) + viewport(half) + viewport(turned) + viewport(off) + boundary +
                  viewport(triangle) + G(0, "TEXT") + G(67, 1) + G(8, "0") + G(10, 0.0) + G(20, 0.0) +
                  G(40, 1.0) + G(1, "title");
    return dxf(p);
}

// The records of the layout by the layout entity they come from (the viewport's index for what it shows).
std::map<int, std::vector<Rec>> byEntity(const std::vector<Rec>& recs)
{
    std::map<int, std::vector<Rec>> out;
    for (const Rec& r : recs)
        out[r.entityIndex].push_back(r);
    return out;
}

// Paper entities in fixture order: own view 0, half 1, turned 2, off 3, boundary 4, triangle 5, title 6.
constexpr int kHalf = 1, kTurned = 2, kTriangle = 5;

std::vector<Rec> layoutRecords(bool inactive = false)
{
    const auto d = openFixture(viewportDrawing(inactive));
    EXPECT_TRUE(d->ok()) << d->error().toStdString();
    int32_t rc = 0;
    const std::vector<Rec> recs = d->records(QStringLiteral("Layout1"), &rc);
    EXPECT_GE(rc, 0);
    return recs;
}

// What a viewport shows of the model (its records of depth 1), and its own outline (of depth 0).
std::vector<Rec> seenThrough(const std::vector<Rec>& recs, bool frame = false)
{
    std::vector<Rec> out;
    for (const Rec& r : recs) {
        if ((r.depth == 0) == frame)
            out.push_back(r);
    }
    return out;
}

bool hasLine(const std::vector<Rec>& recs, double x0, double y0, double x1, double y1)
{
    for (const Rec& r : recs) {
        if (r.kind == WQ_KIND_LINE && r.points.size() == 2 && std::fabs(r.points[0].x - x0) < 1e-9 &&
            std::fabs(r.points[0].y - y0) < 1e-9 && std::fabs(r.points[1].x - x1) < 1e-9 &&
            std::fabs(r.points[1].y - y1) < 1e-9)
            return true;
    }
    return false;
}

} // namespace

TEST(Viewports, ShowTheModelPlacedScaledAndCutToTheirOutline)
{
    const auto recs = byEntity(layoutRecords());
    ASSERT_TRUE(recs.count(kHalf));
    const std::vector<Rec>& half = recs.at(kHalf);
    // Paper = (50, 50) + 0.5 (model - (20, 5)); the viewport spans 40..60 both ways.
    EXPECT_TRUE(hasLine(half, 40, 47.5, 60, 47.5));
    EXPECT_TRUE(hasLine(half, 40, 57.5, 60, 57.5));
    const auto texts = ofKind(half, WQ_KIND_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("a"));
    EXPECT_PT(texts[0].points[0], 50, 52.5);
    EXPECT_DOUBLE_EQ(texts[0].radius, 1.0); // the text height, at the viewport's scale
    EXPECT_TRUE(texts[0].clips.empty()) << "a text well inside is drawn whole";
    EXPECT_TRUE(ofKind(half, WQ_KIND_CIRCLE).empty()) << "the circle lies outside the viewport";
    for (const Rec& r : half)
        EXPECT_EQ(r.depth, r.sourceType == "VIEWPORT" ? 0 : 1)
            << "the model seen through a viewport is not the layout's own entity, its outline is";
    // The layout's own paper-space view and a switched-off viewport show nothing (the latter its outline);
    // the paper's own text stays.
    EXPECT_EQ(recs.count(0), 0u);
    ASSERT_EQ(recs.count(3), 1u);
    EXPECT_TRUE(seenThrough(recs.at(3)).empty());
    ASSERT_EQ(recs.count(6), 1u);
    EXPECT_EQ(recs.at(6)[0].text, QStringLiteral("title"));
    EXPECT_EQ(recs.at(6)[0].depth, 0);
}

TEST(Viewports, TwistTurnsTheViewCounterClockwise)
{
    const auto recs = byEntity(layoutRecords());
    ASSERT_TRUE(recs.count(kTurned));
    const std::vector<Rec>& turned = recs.at(kTurned);
    // Paper = (150, 50) + the model turned a quarter; the viewport spans 120..180 and 20..80.
    EXPECT_TRUE(hasLine(turned, 150, 50, 150, 80));
    EXPECT_TRUE(hasLine(turned, 130, 50, 130, 80));
    const auto texts = ofKind(turned, WQ_KIND_TEXT);
    ASSERT_EQ(texts.size(), 2u) << "nothing is frozen in this viewport";
    for (const Rec& t : texts) {
        EXPECT_NEAR(t.rotation, kPi / 2, 1e-6);
        if (t.text == QStringLiteral("a"))
            EXPECT_PT(t.points[0], 140, 70);
        else
            EXPECT_PT(t.points[0], 140, 60);
    }
}

TEST(Viewports, LayersAViewportFreezesAreLeftOutOfItOnly)
{
    const auto recs = byEntity(layoutRecords());
    for (const Rec& r : recs.at(kHalf))
        EXPECT_NE(r.layer, QStringLiteral("B"));
    bool shownElsewhere = false;
    for (const Rec& r : recs.at(kTurned))
        shownElsewhere = shownElsewhere || r.layer == QStringLiteral("B");
    EXPECT_TRUE(shownElsewhere);
}

TEST(Viewports, ALayoutSavedWhileNotCurrentShowsItsViewportsToo)
{
    // Its first viewport is then its own paper-space view.
    const auto recs = byEntity(layoutRecords(true));
    EXPECT_EQ(recs.count(0), 0u);
    ASSERT_EQ(recs.count(3), 1u);
    EXPECT_TRUE(seenThrough(recs.at(3)).empty());
    for (int shown : {kHalf, kTurned, kTriangle})
        EXPECT_FALSE(seenThrough(recs.at(shown)).empty()) << "viewport " << shown;
    EXPECT_TRUE(hasLine(recs.at(kHalf), 40, 47.5, 60, 47.5));
}

TEST(Viewports, ANonRectangularViewportCutsToItsBoundary)
{
    const auto recs = byEntity(layoutRecords());
    ASSERT_TRUE(recs.count(kTriangle));
    const std::vector<Rec>& tri = recs.at(kTriangle);
    // Paper = model + (200, 0); the triangle (200, 0), (260, 0), (200, 60) meets y = 20 at x = 240.
    EXPECT_TRUE(hasLine(tri, 200, 20, 240, 20));
    for (const Rec& r : ofKind(tri, WQ_KIND_LINE)) {
        for (const Pt& p : r.points)
            EXPECT_LE(p.x + p.y, 260 + 1e-9);
    }
    EXPECT_EQ(ofKind(tri, WQ_KIND_TEXT).size(), 2u); // (210, 10) and (220, 10) lie inside
}

TEST(Viewports, ViewportsPastTheEntityLimitAreLeftOutWithAWarning)
{
    const QByteArray bytes = viewportDrawing();
    std::string error;
    const auto doc =
        wqcad::DxfLoader::loadBytes(bytes.constData(), static_cast<size_t>(bytes.size()), nullptr, error);
    ASSERT_TRUE(doc);
    const wqcad::LayoutDef* layout = doc->findLayout(u"Layout1");
    ASSERT_TRUE(layout);
    // Seven paper entities and five model entities: room for one viewport's model.
    wqcad::DxfEnumerator::Options options;
    options.maxEntities = 7 + 5 + 4;
    RecordCollector c;
    WQDXFRecord buffer;
    wqcad::DxfEnumerator e(*doc, &buffer, &RecordCollector::callback, &c, options);
    ASSERT_GE(e.enumerate(*layout), 0);
    const auto recs = byEntity(c.records);
    EXPECT_FALSE(seenThrough(recs.at(kHalf)).empty());
    EXPECT_TRUE(seenThrough(recs.at(kTurned)).empty());
    EXPECT_TRUE(seenThrough(recs.at(kTriangle)).empty());
    EXPECT_NE(e.warning().find("2 viewports were left out"), std::string::npos) << e.warning();
}

TEST(ViewportClip, CutsCirclesToArcsThatEndOnTheOutline)
{
    wqcad::ViewportClip clip({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    WQDXFVertex centre{};
    centre.x = 10;
    centre.y = 5;
    WQDXFRecord r{};
    r.kind = WQ_KIND_CIRCLE;
    r.point0 = &centre;
    r.radius = 2;
    RecordCollector c;
    clip.cut(r, [&] { RecordCollector::callback(&r, &c); });
    ASSERT_EQ(c.records.size(), 1u);
    const Rec& arc = c.records[0];
    EXPECT_EQ(arc.kind, WQ_KIND_POLYLINE);
    // The left half, from the top crossing (10, 7) round to the bottom one (10, 3).
    ASSERT_GE(arc.vertices.size(), 2u);
    EXPECT_PT(arc.vertices.front(), 10, 7);
    EXPECT_PT(arc.vertices.back(), 10, 3);
    double turn = 0;
    for (size_t i = 0; i + 1 < arc.vertices.size(); ++i)
        turn += 4 * std::atan(arc.vertices[i].bulge);
    EXPECT_NEAR(turn, kPi, 1e-9);
    EXPECT_EQ(r.kind, WQ_KIND_CIRCLE) << "the record is as it was";
}

TEST(ViewportClip, KeepsPointsInsideAndCutsConstructionLinesWhereDrawn)
{
    const std::vector<wqcad::Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    wqcad::ViewportClip clip(square);
    WQDXFVertex at[2] = {};
    WQDXFRecord r{};
    r.point0 = &at[0];
    r.point1 = &at[1];
    RecordCollector c;
    const auto cut = [&](int kind, double x, double y) {
        c.records.clear();
        r.kind = static_cast<uint16_t>(kind);
        at[0].x = x;
        at[0].y = y;
        at[1].x = x + 1;
        at[1].y = y;
        clip.cut(r, [&] { RecordCollector::callback(&r, &c); });
    };
    cut(WQ_KIND_POINT, 5, 5);
    EXPECT_EQ(c.records.size(), 1u);
    cut(WQ_KIND_POINT, 15, 5);
    EXPECT_TRUE(c.records.empty()) << "outside the outline";
    for (const int kind : {WQ_KIND_XLINE, WQ_KIND_RAY}) {
        // Its base far outside: an endless line may still cross the viewport.
        cut(kind, -100, 5);
        ASSERT_EQ(c.records.size(), 1u) << kind;
        ASSERT_EQ(c.records[0].clips.size(), 1u) << "the outline heads the clip chain";
        EXPECT_EQ(c.records[0].clips[0].size(), square.size());
        EXPECT_EQ(r.clip, nullptr) << "the record is as it was";
    }
}

TEST(ViewportClip, CutsHatchLoopsAndPatternLines)
{
    wqcad::ViewportClip clip({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    WQDXFVertex loop[4] = {};
    const double corners[4][2] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    for (int k = 0; k < 4; ++k) {
        loop[k].x = corners[k][0];
        loop[k].y = corners[k][1];
    }
    loop[0].loopCount = 4;
    WQDXFVertex* loops[1] = {loop};
    const WQDXFPoint starts[2] = {{5, 7}, {11, 12}}, ends[2] = {{15, 7}, {14, 12}};
    WQDXFRecord r{};
    r.kind = WQ_KIND_HATCH;
    r.count = 1;
    r.loops = loops;
    r.patternStarts = starts;
    r.patternEnds = ends;
    r.patternCount = 2;
    RecordCollector c;
    clip.cut(r, [&] { RecordCollector::callback(&r, &c); });
    ASSERT_EQ(c.records.size(), 1u);
    ASSERT_EQ(c.records[0].loops.size(), 1u);
    double x1 = 0, y1 = 0;
    for (const Pt& p : c.records[0].loops[0]) {
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    EXPECT_DOUBLE_EQ(x1, 10);
    EXPECT_DOUBLE_EQ(y1, 10);
    ASSERT_EQ(c.records[0].pattern.size(), 1u) << "the second pattern line lies outside";
    EXPECT_PT(c.records[0].pattern[0].first, 5, 7);
    EXPECT_PT(c.records[0].pattern[0].second, 10, 7);
}

// The drawing of several viewports that freeze a layer each (carried with the tests).
TEST(Viewports, LayoutOfTheFrozenLayersDrawingShowsEachViewportsModel)
{
    const QString path =
        QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/ezdxf_viewport_frozen_layers.dxf");
    Drawing d(path);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    int32_t rc = 0;
    const auto recs = byEntity(d.records(QStringLiteral("Layout1"), &rc));
    ASSERT_GE(rc, 0);
    // Paper entities: own view 0, viewport 1, text 2, viewport 3 (freezes Layer1), text 4, viewport 5
    // (freezes Layer2), text 6.
    for (int paperText : {2, 4, 6})
        EXPECT_EQ(recs.count(paperText), 1u);
    EXPECT_EQ(recs.count(0), 0u);
    const std::map<int, QString> frozen = {
        {1, QString()}, {3, QStringLiteral("Layer1")}, {5, QStringLiteral("Layer2")}};
    for (const auto& [index, layer] : frozen) {
        ASSERT_TRUE(recs.count(index)) << "viewport " << index << " shows nothing";
        std::set<QString> layers;
        for (const Rec& r : seenThrough(recs.at(index))) {
            EXPECT_EQ(r.depth, 1);
            layers.insert(r.layer);
            EXPECT_NE(r.layer, layer) << "viewport " << index;
        }
        // Every model text but the frozen layer's: Layer1, Layer2, Layer3 and 0.
        EXPECT_EQ(layers.size(), layer.isEmpty() ? 4u : 3u) << "viewport " << index;
    }
}

// A reference on a layer that a viewport freezes is hidden whole in that viewport, whatever layers its
// block's entities lie on, nested in a shown reference too; one on a frozen layer is seen through the
// viewport on that layer, as in the model.
TEST(Viewports, AReferenceOnALayerTheViewportFreezesIsLeftOutWhole)
{
    DxfParts p = referencesOnAFrozenLayer();
    p.tables =
        layerTable({handleLayer("FROZEN", "F1"), handleLayer("LINES", "E1"), handleLayer("SHUT", "D1")});
    p.tables.replace(G(2, "FROZEN") + G(70, 0), G(2, "FROZEN") + G(70, 1));
    p.blocks += block("SHUTTER", onLayer("LINES", line(0, 0, 10, 0)) +
                                     onLayer("SHUT", G(0, "INSERT") + G(8, "0") + G(2, "INNER") + G(10, 0.0) +
                                                         G(20, -5.0)));
    p.entities += onLayer("SHUT", insert("INNER", 30, -10)) + insert("SHUTTER", 70, 0);
    ViewportSpec own;
    own.id = 1;
    own.width = own.height = own.viewHeight = 20000;
    ViewportSpec shut;
    shut.width = shut.height = shut.viewHeight = 20000;
    shut.frozen = "D1";
    p.entities += viewport(own) + viewport(shut);
    const auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok()) << d->error().toStdString();
    const auto recs = byEntity(d->records(QStringLiteral("Layout1")));
    ASSERT_EQ(recs.count(1), 1u);
    int shown = 0;
    for (const Rec& r : seenThrough(recs.at(1))) {
        EXPECT_NE(r.layer, QStringLiteral("SHUT"));
        const Pt& at = r.points.at(0);
        EXPECT_FALSE(at.y < -1) << "a line of a reference on the frozen SHUT at " << at.x << ", " << at.y;
        if (at.x < 1000 && at.y < 1000)
            ++shown;
        else
            EXPECT_EQ(r.layer, QStringLiteral("FROZEN")) << "at " << at.x << ", " << at.y;
    }
    EXPECT_EQ(shown, 3) << "the line, the line of the reference at (50, 0), SHUTTER's own line";
}

// A layout of fifteen viewports at several scales (in two revisions): what each shows lies inside it.
TEST(Viewports, CorpusLayoutOfManyViewportsKeepsEachViewInsideItsViewport)
{
    if (!corpusPresent())
        GTEST_SKIP() << corpusAbsentMessage();
    for (const char* name :
         {"dxf-pairs/ezdxf_image_viewports.a.dxf", "dxf-pairs/ezdxf_image_viewports.b.dxf"}) {
        const QString path = corpusPath(QString::fromLatin1(name));
        std::string error;
        const auto doc = wqcad::DxfLoader::load(path, nullptr, error);
        ASSERT_TRUE(doc) << error;
        const wqcad::LayoutDef* layout = doc->findLayout(u"Layout1");
        ASSERT_TRUE(layout);
        std::map<int, wqcad::ViewportView> views;
        for (size_t i = 0; i < layout->entities.size(); ++i) {
            wqcad::ViewportView v;
            if (wqcad::ViewportView::read(*doc, doc->entities[layout->entities[i]], v))
                views[static_cast<int>(i)] = v;
        }
        Drawing d(path);
        int32_t rc = 0;
        const auto recs = byEntity(d.records(QStringLiteral("Layout1"), &rc));
        ASSERT_GE(rc, 0);
        size_t shown = 0;
        for (const auto& [index, v] : views) {
            if (!recs.count(index))
                continue;
            EXPECT_NE(v.id, 1) << name << ": the layout's own view shows nothing";
            ++shown;
            const double tol = 1e-6 * std::max(v.width, v.height);
            for (const Rec& r : recs.at(index)) {
                std::vector<Pt> pts = r.vertices;
                if (r.kind == WQ_KIND_LINE || r.kind == WQ_KIND_TEXT)
                    pts = r.points;
                for (const Pt& p : pts) {
                    EXPECT_LE(std::fabs(p.x - v.centre.x), v.width / 2 + tol) << name << " viewport " << v.id;
                    EXPECT_LE(std::fabs(p.y - v.centre.y), v.height / 2 + tol)
                        << name << " viewport " << v.id;
                }
            }
        }
        EXPECT_GE(shown, 5u) << name;
    }
}

// A text crossing a viewport's edge comes with the viewport's outline at the head of its clip chain, to be
// cut where it is drawn, whether its insertion point lies inside or not; one far outside is left out.
TEST(Viewports, TextsCrossingTheOutlineComeWithItAsTheirClip)
{
    const auto d = openFixture(cuttexts::drawing());
    ASSERT_TRUE(d->ok()) << d->error().toStdString();
    int32_t rc = 0;
    const auto recs = byEntity(d->records(QStringLiteral("Layout1"), &rc));
    ASSERT_GE(rc, 0);
    // Paper entities: the own view 0, the viewports 1 to 4, the boundary 5, the slanted viewport 6.
    const int entityOf[5] = {1, 2, 3, 4, 6};
    for (size_t w = 0; w < cuttexts::windows().size(); ++w) {
        const cuttexts::Window& window = cuttexts::windows()[w];
        const auto texts =
            recs.count(entityOf[w]) ? ofKind(recs.at(entityOf[w]), WQ_KIND_TEXT) : std::vector<Rec>();
        ASSERT_EQ(texts.size(), 1u) << window.side;
        ASSERT_EQ(texts[0].clips.size(), 1u) << window.side;
        const std::vector<Pt>& clip = texts[0].clips[0];
        ASSERT_EQ(clip.size(), static_cast<size_t>(window.outline.size())) << window.side;
        for (const Pt& p : clip)
            EXPECT_TRUE(window.outline.contains(QPointF(p.x, p.y)))
                << window.side << " " << p.x << ", " << p.y;
    }

    // A text far beyond the viewport is not reported.
    DxfParts p;
    ViewportSpec v;
    v.cx = v.cy = 5;
    p.entities = text("0", "far", 500, 500) + viewport(v);
    const auto far = openFixture(dxf(p));
    EXPECT_TRUE(ofKind(far->records(QStringLiteral("Layout1")), WQ_KIND_TEXT).empty());
}

namespace {

// A layout of the given viewports onto a model of one line, with nothing else on the paper.
std::vector<Rec> layoutOf(const std::vector<ViewportSpec>& views)
{
    DxfParts p;
    p.entities = line(0, 0, 10, 0);
    for (const ViewportSpec& v : views)
        p.entities += viewport(v);
    const auto d = openFixture(dxf(p));
    EXPECT_TRUE(d->ok()) << d->error().toStdString();
    return d->records(QStringLiteral("Layout1"));
}

} // namespace

// Only the viewport of id 1 is the layout's own view, which shows nothing and has no outline; a layout whose
// viewports are numbered without it (as other programs write them) shows the model through every one.
TEST(Viewports, OnlyTheViewportOfIdOneIsTheLayoutsOwnView)
{
    ViewportSpec own;
    own.id = 1;
    own.width = own.height = own.viewHeight = 1000;
    ViewportSpec a, b;
    a.id = 2;
    b.id = 3;
    b.cx = 100;
    const struct
    {
        const char* what;
        std::vector<ViewportSpec> views;
        std::vector<bool> shows; // per viewport, in order
    } cases[] = {
        {"own view and one viewport", {own, a}, {false, true}},
        {"one viewport of id 2", {a}, {true}},
        {"two viewports, neither of id 1", {a, b}, {true, true}},
    };
    for (const auto& c : cases) {
        const auto recs = byEntity(layoutOf(c.views));
        for (size_t i = 0; i < c.views.size(); ++i) {
            const int index = static_cast<int>(i);
            const std::vector<Rec> all = recs.count(index) ? recs.at(index) : std::vector<Rec>();
            EXPECT_EQ(!seenThrough(all).empty(), c.shows[i]) << c.what << ", viewport " << i;
            EXPECT_EQ(seenThrough(all, true).size(), c.shows[i] ? 1u : 0u) << c.what << ", viewport " << i;
        }
    }
}

// Every viewport but the layout's own view comes with its outline (its clip boundary when it is cut to one),
// on its layer and in its colour, whether it is on or off; the model it shows lies inside.
TEST(Viewports, EachViewportComesWithItsOutlineOnItsLayer)
{
    DxfParts p;
    p.tables = layerTable({handleLayer("0", "10"), layer("VP", 3)});
    ViewportSpec own;
    own.id = 1;
    own.width = own.height = own.viewHeight = 1000;
    ViewportSpec shown;
    shown.cx = shown.cy = 50;
    shown.width = 40;
    shown.height = 20;
    shown.viewHeight = 20;
    ViewportSpec off = shown;
    off.id = 3;
    off.cx = 150;
    off.status = 0;
    off.flags = wqcad::ViewportView::kViewportOff;
    ViewportSpec cut = shown;
    cut.id = 4;
    cut.cx = 250;
    cut.flags = 0x10000;
    cut.boundary = "C1";
    const QByteArray triangle = G(0, "LWPOLYLINE") + G(5, "C1") + G(67, 1) + G(8, "0") + G(90, 3) + G(70, 1) +
                                G(10, 230.0) + G(20, 40.0) + G(10, 270.0) + G(20, 40.0) + G(10, 230.0) +
                                G(20, 60.0);
    p.entities = line(-100, 0, 100, 0) + onLayer("VP", viewport(own)) + onLayer("VP", viewport(shown)) +
                 onLayer("VP", viewport(off)) + triangle + onLayer("VP", viewport(cut));
    const auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok()) << d->error().toStdString();
    const auto recs = byEntity(d->records(QStringLiteral("Layout1")));
    EXPECT_EQ(recs.count(0), 0u) << "the layout's own view has no outline";
    // Paper entities: own view 0, shown 1, off 2, boundary 3, cut 4.
    const struct
    {
        int index;
        std::initializer_list<std::pair<double, double>> outline;
    } frames[] = {
        {1, {{30, 40}, {70, 40}, {70, 60}, {30, 60}}},
        {2, {{130, 40}, {170, 40}, {170, 60}, {130, 60}}},
        {4, {{230, 40}, {270, 40}, {230, 60}}},
    };
    for (const auto& f : frames) {
        ASSERT_TRUE(recs.count(f.index)) << f.index;
        const std::vector<Rec> outline = seenThrough(recs.at(f.index), true);
        ASSERT_EQ(outline.size(), 1u) << f.index;
        EXPECT_EQ(outline[0].kind, WQ_KIND_POLYLINE);
        EXPECT_TRUE(outline[0].closed);
        EXPECT_EQ(outline[0].sourceType, "VIEWPORT");
        EXPECT_EQ(outline[0].layer, QStringLiteral("VP"));
        EXPECT_EQ(outline[0].color, 0x00FF00u) << "the layer's colour, green";
        expectVertices(outline[0], f.outline);
    }
    EXPECT_TRUE(seenThrough(recs.at(2)).empty()) << "a viewport switched off shows nothing of the model";
    EXPECT_TRUE(hasLine(recs.at(1), 30, 50, 70, 50));
}

// A wide polyline seen through a viewport keeps its widths at the viewport's scale; one cut by the outline
// keeps them too, each piece as wide as the polyline is where it is cut.
TEST(Viewports, WidePolylinesKeepTheirWidthsAtTheViewportsScale)
{
    DxfParts p;
    // Constant width 2 along y = 0; tapering from 0 to 4 along y = 20, past the viewport's right edge.
    p.entities = G(0, "LWPOLYLINE") + G(8, "0") + G(90, 2) + G(70, 0) + G(43, 2.0) + G(10, 0.0) + G(20, 0.0) +
                 G(10, 40.0) + G(20, 0.0) + G(0, "LWPOLYLINE") + G(8, "0") + G(90, 2) + G(70, 0) +
                 G(10, 0.0) + G(20, 20.0) + G(40, 0.0) + G(41, 4.0) + G(10, 100.0) + G(20, 20.0);
    // Paper = (50, 50) + 0.5 (model - (20, 20)); the viewport spans 30..70 both ways, model x up to 60.
    ViewportSpec half;
    half.cx = half.cy = 50;
    half.width = half.height = 40;
    half.viewX = half.viewY = 20;
    half.viewHeight = 80;
    p.entities += viewport(half);
    const auto d = openFixture(dxf(p));
    ASSERT_TRUE(d->ok()) << d->error().toStdString();
    const auto polylines = ofKind(seenThrough(d->records(QStringLiteral("Layout1"))), WQ_KIND_POLYLINE);
    ASSERT_EQ(polylines.size(), 2u);
    expectVertices(polylines[0], {{40, 40}, {60, 40}});
    ASSERT_EQ(polylines[0].widths.size(), 4u) << "the whole polyline lies inside";
    EXPECT_DOUBLE_EQ(polylines[0].widths[0], 1.0);
    EXPECT_DOUBLE_EQ(polylines[0].widths[1], 1.0);
    expectVertices(polylines[1], {{40, 50}, {70, 50}});
    ASSERT_EQ(polylines[1].widths.size(), 4u) << "cut at the viewport's edge";
    EXPECT_NEAR(polylines[1].widths[0], 0.0, 1e-12);
    EXPECT_NEAR(polylines[1].widths[1], 1.2, 1e-12) << "2.4 wide where it is cut (0.6 of the way), halved";
}
