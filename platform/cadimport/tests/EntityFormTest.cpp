// Entity forms a CAD program draws from more than the entity's own points (the drawings of
// tests/data/dxf/entity_forms, written by contrava_entity_forms.py): a dimension without its block takes the
// arrowheads its style or its extended data names, its line runs past ticks by DIMDLE x DIMSCALE, and its
// parts take the colours DIMCLRD, DIMCLRE and DIMCLRT give them; a leader whose path is a spline is the curve
// through its vertices; an MLINE's element lines take the colours its style gives them.

#include "TestSupport.h"

#include <functional>

namespace {

// Colours as the records give them (0x00BBGGRR).
constexpr uint32_t kFormRed = 0x0000FF, kFormGreen = 0x00FF00, kFormBlue = 0xFF0000;
constexpr uint32_t kFormMagenta = 0xFF00FF, kFormYellow = 0x00FFFF;

// Where a point of an arrow's unit shape (tip at the origin, body along -x) lands for an arrow of that size
// with its tip at (x, y), pointing along the unit vector (dx, dy).
std::function<Pt(double, double)> arrowAt(double x, double y, double dx, double dy, double size)
{
    return [=](double u, double v) {
        Pt p;
        p.x = x + size * (u * dx - v * dy);
        p.y = y + size * (u * dy + v * dx);
        return p;
    };
}

void expectAt(const Pt& p, const Pt& want)
{
    EXPECT_NEAR(p.x, want.x, 1e-9);
    EXPECT_NEAR(p.y, want.y, 1e-9);
}

// The dimension line: the line of the dimension itself (not of a block inside) along y = c, or x = c.
const Rec* dimensionLine(const std::vector<Rec>& recs, double c, bool vertical = false)
{
    for (const Rec& r : recs) {
        if (r.kind == WQ_KIND_LINE && r.depth == 1 &&
            std::fabs((vertical ? r.points[0].x : r.points[0].y) - c) < 1e-9 &&
            std::fabs((vertical ? r.points[1].x : r.points[1].y) - c) < 1e-9)
            return &r;
    }
    return nullptr;
}

void expectDimensionLine(const std::vector<Rec>& recs, Pt from, Pt to, bool vertical = false)
{
    const Rec* l = dimensionLine(recs, vertical ? from.x : from.y, vertical);
    ASSERT_NE(l, nullptr);
    expectAt(l->points[0], from);
    expectAt(l->points[1], to);
}

Pt pt(double x, double y)
{
    Pt p;
    p.x = x;
    p.y = y;
    return p;
}

// The parts of the dimension of (0, 0)-(40, 0) with closed filled arrows: its line and arrows in one colour,
// its two extension lines in another, its text in a third.
void expectDimensionColours(const std::vector<Rec>& recs, uint32_t line, uint32_t extension, uint32_t text)
{
    int extensions = 0;
    for (const Rec& r : ofKind(recs, WQ_KIND_LINE)) {
        const bool vertical = std::fabs(r.points[0].x - r.points[1].x) < 1e-9;
        extensions += vertical ? 1 : 0;
        EXPECT_EQ(r.color, vertical ? extension : line) << (vertical ? "an extension line" : "the line");
    }
    EXPECT_EQ(extensions, 2);
    EXPECT_NE(dimensionLine(recs, -10), nullptr);
    const auto arrows = ofKind(recs, WQ_KIND_QUAD);
    EXPECT_EQ(arrows.size(), 2u);
    for (const Rec& r : arrows)
        EXPECT_EQ(r.color, line) << "an arrow";
    const auto texts = ofKind(recs, WQ_KIND_MTEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color, text);
}

struct FormCase
{
    const char* file;
    std::function<void(const std::vector<Rec>&)> check;
    uint32_t color = kFormRed; // of every record; 0: the case checks its colours
};

// The dimensions measure (0, 0)-(40, 0) with their line at y = -10 (the vertical one (0, 0)-(0, 40) at
// x = -10); the first arrow points left (down), the second right (up). Their arrow blocks are those a CAD
// program writes, drawn in the dimension's red.
const FormCase kFormCases[] = {
    {"dimension_style_open30.dxf",
     [](const std::vector<Rec>& recs) {
         EXPECT_TRUE(ofKind(recs, WQ_KIND_QUAD).empty()) << "closed filled arrows";
         // _Open30: its two sides 15 degrees off the line (one polyline) and a piece of the line.
         const double s = std::sin(kPi / 12.0);
         const auto sides = ofKind(recs, WQ_KIND_POLYLINE);
         ASSERT_EQ(sides.size(), 2u);
         const std::function<Pt(double, double)> ends[2] = {arrowAt(0, -10, -1, 0, 2.5),
                                                            arrowAt(40, -10, 1, 0, 2.5)};
         for (int k = 0; k < 2; ++k) {
             ASSERT_EQ(sides[k].vertices.size(), 3u);
             const Pt want[3] = {ends[k](-1, s), ends[k](0, 0), ends[k](-1, -s)};
             for (int i = 0; i < 3; ++i)
                 expectAt(sides[k].vertices[static_cast<size_t>(i)], want[i]);
         }
     }},
    {"dimension_override_dot.dxf",
     [](const std::vector<Rec>& recs) {
         EXPECT_TRUE(ofKind(recs, WQ_KIND_QUAD).empty()) << "closed filled arrows";
         // _Dot of the extended data's size 2: a disc of radius 0.5 x 2 about each tip.
         std::vector<Rec> discs;
         for (const Rec& r : ofKind(recs, WQ_KIND_POLYLINE)) {
             if (r.closed)
                 discs.push_back(r);
         }
         ASSERT_EQ(discs.size(), 2u);
         const std::function<Pt(double, double)> ends[2] = {arrowAt(0, -10, -1, 0, 2),
                                                            arrowAt(40, -10, 1, 0, 2)};
         for (int k = 0; k < 2; ++k) {
             ASSERT_EQ(discs[k].vertices.size(), 2u);
             expectAt(discs[k].vertices[0], ends[k](-0.25, 0));
             expectAt(discs[k].vertices[1], ends[k](0.25, 0));
             EXPECT_NEAR(discs[k].vertices[0].bulge, 1.0, 1e-12);
             ASSERT_EQ(discs[k].widths.size(), 4u);
             EXPECT_NEAR(discs[k].widths[0], 1.0, 1e-9);
         }
     }},
    {"dimension_separate_arrows.dxf",
     [](const std::vector<Rec>& recs) {
         EXPECT_TRUE(ofKind(recs, WQ_KIND_QUAD).empty()) << "closed filled arrows";
         // DIMSAH: the user block PIN (a circle half the arrow back) at the first end, _ArchTick (a stroke
         // 0.15 wide) at the second, and nothing of DIMBLK's _Dot.
         const auto first = arrowAt(0, -10, -1, 0, 2.5), second = arrowAt(40, -10, 1, 0, 2.5);
         const auto circles = ofKind(recs, WQ_KIND_CIRCLE);
         ASSERT_EQ(circles.size(), 1u);
         expectAt(circles[0].points[0], first(-0.5, 0));
         EXPECT_NEAR(circles[0].radius, 1.25, 1e-9);
         const auto strokes = ofKind(recs, WQ_KIND_POLYLINE);
         ASSERT_EQ(strokes.size(), 1u);
         ASSERT_EQ(strokes[0].vertices.size(), 2u);
         expectAt(strokes[0].vertices[0], second(-0.5, -0.5));
         expectAt(strokes[0].vertices[1], second(0.5, 0.5));
         ASSERT_FALSE(strokes[0].widths.empty());
         EXPECT_NEAR(strokes[0].widths[0], 0.375, 1e-9);
         // DIMDLE 1.5: past the tick only.
         expectDimensionLine(recs, pt(0, -10), pt(41.5, -10));
     }},
    {"dimension_none.dxf",
     [](const std::vector<Rec>& recs) {
         for (const Rec& r : recs)
             EXPECT_EQ(r.depth, 1) << "an arrowhead of kind " << r.kind;
         EXPECT_TRUE(ofKind(recs, WQ_KIND_QUAD).empty()) << "closed filled arrows";
         expectDimensionLine(recs, pt(-2, -10), pt(42, -10));
     }},
    {"dimension_tick_overrides.dxf",
     [](const std::vector<Rec>& recs) {
         // DIMDLE 3 x DIMSCALE 2 past both extension lines, and a tick stroke across each end.
         expectDimensionLine(recs, pt(-10, -6), pt(-10, 46), true);
         for (double y : {0.0, 40.0}) {
             bool tick = false;
             for (const Rec& r : ofKind(recs, WQ_KIND_LINE)) {
                 const double dx = r.points[1].x - r.points[0].x, dy = r.points[1].y - r.points[0].y;
                 tick = tick || (std::fabs((r.points[0].x + r.points[1].x) / 2 + 10) < 1e-9 &&
                                 std::fabs((r.points[0].y + r.points[1].y) / 2 - y) < 1e-9 &&
                                 std::fabs(std::fabs(dx) - std::fabs(dy)) < 1e-9 && std::fabs(dx) > 1.0);
             }
             EXPECT_TRUE(tick) << "no tick at y = " << y;
         }
     }},
    {"dimension_style_colours.dxf",
     [](const std::vector<Rec>& recs) {
         // The style's DIMCLRD red, DIMCLRE green, DIMCLRT blue on a magenta dimension.
         expectDimensionColours(recs, kFormRed, kFormGreen, kFormBlue);
     },
     0},
    {"dimension_override_colours.dxf",
     [](const std::vector<Rec>& recs) {
         // The extended data over the same style: the line BYBLOCK (the dimension's magenta), the extension
         // lines BYLAYER (its layer's yellow), the text green.
         expectDimensionColours(recs, kFormMagenta, kFormYellow, kFormGreen);
     },
     0},
    {"leader_spline.dxf",
     [](const std::vector<Rec>& recs) {
         // The curve through (0, 0), (20, 15) and (40, 10), leaving the first along the first segment.
         ASSERT_EQ(recs.size(), 2u);
         const Rec& path = recs[0];
         ASSERT_EQ(path.kind, WQ_KIND_CURVE);
         ASSERT_GE(path.vertices.size(), 3u);
         expectAt(path.vertices.front(), pt(0, 0));
         expectAt(path.vertices.back(), pt(40, 10));
         double nearest = 1e300;
         for (size_t i = 0; i + 1 < path.vertices.size(); ++i) {
             for (const auto& q : pieceSamples(path.vertices[i], path.vertices[i + 1], 400))
                 nearest = std::min(nearest, std::hypot(q.x - 20, q.y - 15));
         }
         EXPECT_LT(nearest, 0.02) << "the curve misses the middle vertex";
         const auto start = pieceSamples(path.vertices[0], path.vertices[1], 1000)[1];
         // Within the arcs' fit; a curve of free ends would leave at 48 degrees, not 37.
         EXPECT_NEAR(std::atan2(start.y, start.x), std::atan2(15.0, 20.0), 0.05);
         // Its closed filled arrow of size 2.5 on the first vertex, along the first segment.
         ASSERT_EQ(recs[1].kind, WQ_KIND_QUAD);
         const auto at = arrowAt(0, 0, -0.8, -0.6, 2.5);
         expectAt(recs[1].points[0], at(0, 0));
         expectAt(recs[1].points[1], at(-1, 1.0 / 6.0));
         expectAt(recs[1].points[2], at(-1, -1.0 / 6.0));
     },
     kFormGreen},
    {"mline_style_colours.dxf",
     [](const std::vector<Rec>& recs) {
         // Blue, on layer 0, which is red: its BYLAYER element red, its BYBLOCK element blue, its green one
         // green. The vertices run along its top element (offsets 0.5, -0.5 and 0).
         ASSERT_EQ(recs.size(), 3u);
         const uint32_t colours[3] = {kFormRed, kFormBlue, kFormGreen};
         for (int k = 0; k < 3; ++k) {
             EXPECT_EQ(recs[static_cast<size_t>(k)].kind, WQ_KIND_POLYLINE);
             EXPECT_EQ(recs[static_cast<size_t>(k)].color, colours[k]) << "element " << k;
         }
         expectVertices(recs[0], {{0, 0}, {60, 0}, {60, 20}});
         expectVertices(recs[1], {{0, -1}, {61, -1}, {61, 20}});
         expectVertices(recs[2], {{0, -0.5}, {60.5, -0.5}, {60.5, 20}});
     },
     0},
};

} // namespace

TEST(EntityForms, DrawnAsTheirStylesSay)
{
    for (const FormCase& c : kFormCases) {
        SCOPED_TRACE(c.file);
        Drawing d(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf/entity_forms/") +
                  QLatin1String(c.file));
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        const auto recs = d.records();
        ASSERT_FALSE(recs.empty());
        c.check(recs);
        for (const Rec& r : recs) {
            if (c.color) {
                EXPECT_EQ(r.color, c.color) << "a record of kind " << r.kind;
            }
        }
    }
}
