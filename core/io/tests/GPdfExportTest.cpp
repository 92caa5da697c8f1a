// The PDF export against a recording PDF writer: the call sequences, colour rule, dash table, arcs, texts,
// hatches, page fitting, CAD information, document information and the two drivers.

#include "RecordingForge.h"

#include "io/GPdfArc.h"
#include "io/GPdfDocWriter.h"
#include "io/GPdfExport.h"
#include "io/GPdfExportContext.h"
#include "io/GPdfHatch.h"
#include "io/GPdfImage.h"
#include "io/GPdfLine.h"
#include "io/GPdfMatrix.h"
#include "io/GPdfPage.h"
#include "io/GPdfText.h"
#include "io/GPdfTransform.h"
#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadPointEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"
#include "results/GDifferProject.h"
#include "results/IDifferItem.h"

#include <QSysInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace HarlDiffer;

namespace {

// Drawing coordinates unchanged on the page: box from the origin, scale 1, no offset.
GPdfTransform identityTransform()
{
    // The line width scale is left at its default, and the width test below relies on that: a
    // width of 4 comes out as 1.415, which is 4 * 0.35375.
    GPdfTransform t;
    t.box = Box2d(0, 0, 1, 1);
    t.pageWidth = 1200;
    t.pageHeight = 900;
    return t;
}

// Keeps the recorder together with the handle that write() returned, so a test can check that
// later calls were made on that same handle.
struct Written
{
    RecordingForge forge;
    int32_t handle = 0;
};

// Writes one object as document 7, page 8. The two numbers differ so that the tests can tell which
// one a call received: setFont must carry 7, newPath and insert2Page must carry 8.
std::unique_ptr<Written> writeObject(GPdfObject& object, const GPdfTransform& t = identityTransform())
{
    auto w = std::make_unique<Written>();
    w->handle = object.write(GPdfPageTarget{7, 8, &w->forge}, t);
    return w;
}

// Compares element by element with a tolerance, because page coordinates reach the writer as
// single precision floats. The size check comes first so the loop cannot index past the shorter
// vector. A failed ASSERT leaves just this helper, and the calling test carries on.
void expectFloats(const std::vector<float>& actual, const std::vector<float>& expected,
                  float tolerance = 1e-4f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "value " << i;
}

// Creates the entity through the model's own creator and appends it, so page objects later come
// out in the order of these calls. A named layer is looked up first and created once, so two
// entities with the same layer name share one layer id. With an empty name the entity's layer is
// not touched.
ICadEdo* addEdo(GCadModel& model, int type, const QString& layerName = QString())
{
    ICadEdo* edo = model.getCreator()->createEdo(type);
    if (!layerName.isEmpty()) {
        ICadLayer* layer = model.getLayers()->findByName(layerName);
        if (!layer) {
            layer = model.getLayers()->createLayer(layerName);
            model.getLayers()->addLayer(layer);
        }
        edo->setLayer(layer->getId());
    }
    model.addEdo(edo);
    return edo;
}

// The geometry is filled in after the line has joined the model; getStartPoint() and getEndPoint()
// give references that are assigned through. The default colour is red, which none of the
// comparison test's expected colours equals, so an entity's own colour leaking into that output
// would be noticed.
ICadLineEdo* addLine(GCadModel& model, Point2d a, Point2d b, int color = 0xFF0000)
{
    auto* line = dynamic_cast<ICadLineEdo*>(addEdo(model, EdoLine, QStringLiteral("walls")));
    line->getStartPoint() = a;
    line->getEndPoint() = b;
    line->setColor(color);
    return line;
}

// Drawing colours are 0x00RRGGBB, except that white turns black and negative values select a
// system colour by their low byte. For example -256 + 5 is 0xFFFFFF05, so the index is 5. An index
// without a system colour, such as the 255 in -1, gives black.
TEST(PdfExportObjects, ColourRule)
{
    struct Case
    {
        int color;
        int rgb[3];
    } cases[] = {
        {0xFFFFFF, {0, 0, 0}},       // white on the drawing background is black on paper
        {0x00FF8000, {255, 128, 0}}, // 0x00RRGGBB
        {0, {0, 0, 0}},
        {-256 + 5, {255, 255, 255}}, // system colour 5 (window)
        {-256 + 13, {10, 36, 106}},  // system colour 13 (highlight)
        {-1, {0, 0, 0}},             // index 255: no such system colour
    };
    for (const Case& c : cases) {
        GPdfLine line(QString(), c.color, Point2d(0, 0), Point2d(1, 1), 0, 1.0);
        auto w = writeObject(line);
        const auto colors = w->forge.named("setColor");
        ASSERT_EQ(colors.size(), 1u);
        // The first integer of setColor is the object handle, followed by red, green and blue:
        // 0x00FF8000 gives 255, 128, 0.
        EXPECT_EQ(colors[0].ints, (std::vector<int32_t>{w->handle, c.rgb[0], c.rgb[1], c.rgb[2]}))
            << std::hex << c.color;
    }
}

// Line types count from 1 for the dashed patterns. Type 0 is solid and type 5 lies beyond the
// table; for both, no setDashArray call may appear at all, rather than a call with an empty array.
TEST(PdfExportObjects, DashTableByLineType)
{
    const std::vector<std::vector<float>> expected = {{}, {3, 3}, {2, 4}, {5, 2, 2, 2}, {5, 2, 2, 2, 2, 2},
                                                      {}};
    for (int type = 0; type < 6; ++type) {
        GPdfLine line(QString(), 0, Point2d(0, 0), Point2d(1, 1), type, 1.0);
        auto w = writeObject(line);
        const auto dashes = w->forge.named("setDashArray");
        if (expected[size_t(type)].empty()) {
            EXPECT_TRUE(dashes.empty()) << "line type " << type;
            continue;
        }
        ASSERT_EQ(dashes.size(), 1u) << "line type " << type;
        EXPECT_EQ(dashes[0].floats, expected[size_t(type)]);
    }
}

// Fixes the order in which a path is built: geometry, then colour and width, then insertion into
// the page. With line type 0 no dash call appears between them.
TEST(PdfExportObjects, LineCallSequenceAndWidth)
{
    GPdfTransform t = identityTransform();
    t.scale = 2;
    GPdfLine line(QStringLiteral("walls"), 0x123456, Point2d(1, 2), Point2d(3, 4), 0, 4.0);
    auto w = writeObject(line, t);
    EXPECT_EQ(w->forge.names(), (std::vector<std::string>{"newPath", "moveTo", "lineTo", "setColor",
                                                          "setLineWidth", "insert2Page"}));
    EXPECT_EQ(w->forge.calls[0].text, QStringLiteral("walls"));
    EXPECT_EQ(w->forge.calls[0].ints, (std::vector<int32_t>{8}));
    // The scale of 2 acts on the coordinates, so (1, 2) becomes (2, 4) and (3, 4) becomes (6, 8).
    expectFloats(w->forge.calls[1].floats, {2, 4});
    expectFloats(w->forge.calls[2].floats, {6, 8});
    // The drawing scale does not touch the width: 4 * 0.35375 = 1.415, not twice that.
    EXPECT_FLOAT_EQ(w->forge.named("setLineWidth")[0].floats[0], 1.415f);
    EXPECT_EQ(w->forge.named("insert2Page")[0].ints, (std::vector<int32_t>{8, w->handle}));
}

// The arc arguments after the colour are start, end, centre, radius, kind, line type and width.
// Kind 1 runs counter-clockwise and kind 2 clockwise, each by at most half a turn. The control
// points lie 0.5523 radii along the tangents, so from (1, 0) the first one is (1, 0.5523), and the
// clockwise arc uses the same points in reverse order.
TEST(PdfExportObjects, QuarterArcIsOneCurveEitherWay)
{
    GPdfArc ccw(QString(), 0, Point2d(1, 0), Point2d(0, 1), Point2d(0, 0), 1.0, 1, 0, 1.0);
    auto w = writeObject(ccw);
    ASSERT_EQ(w->forge.named("bezierTo").size(), 1u);
    expectFloats(w->forge.named("moveTo")[0].floats, {1, 0});
    expectFloats(w->forge.named("bezierTo")[0].floats, {1, 0.5523f, 0.5523f, 1, 0, 1});

    GPdfArc cw(QString(), 0, Point2d(0, 1), Point2d(1, 0), Point2d(0, 0), 1.0, 2, 0, 1.0);
    auto v = writeObject(cw);
    ASSERT_EQ(v->forge.named("bezierTo").size(), 1u);
    expectFloats(v->forge.named("moveTo")[0].floats, {0, 1});
    expectFloats(v->forge.named("bezierTo")[0].floats, {0.5523f, 1, 1, 0.5523f, 1, 0});
}

// Points of the written curves against the circle: one cubic per quarter stays within 3e-4 of the radius.
double worstRadiusError(const RecordingForge& forge, Point2d centre, double radius)
{
    // Works on page coordinates but takes the centre and radius in drawing coordinates, so it fits
    // objects written with the identity transform. At least one moveTo must have been recorded;
    // without curves the result is 0.
    double worst = 0;
    Point2d last(forge.named("moveTo")[0].floats[0], forge.named("moveTo")[0].floats[1]);
    for (const ForgeCall& c : forge.named("bezierTo")) {
        // A bezierTo carries two control points and the end point. The fourth point of the cubic
        // is where the previous call stopped, which is why the last point is carried through the
        // loop, starting from the moveTo.
        const Point2d p[4] = {
            last, {c.floats[0], c.floats[1]}, {c.floats[2], c.floats[3]}, {c.floats[4], c.floats[5]}};
        // Evaluates the cubic at 17 parameters including both ends. In the middle, at t = 0.5, the
        // four points weigh 1/8, 3/8, 3/8 and 1/8.
        for (int k = 0; k <= 16; ++k) {
            const double t = k / 16.0, s = 1 - t;
            const Point2d q =
                p[0] * (s * s * s) + p[1] * (3 * s * s * t) + p[2] * (3 * s * t * t) + p[3] * (t * t * t);
            worst = std::max(worst, std::fabs(q.DistanceTo(centre) - radius));
        }
        last = p[3];
    }
    return worst;
}

// The number of curves is the sweep divided by 90 degrees and rounded up: 120 degrees needs 2 and
// 300 needs 4. Kinds 3 and 4 are the counter-clockwise and clockwise arcs longer than half a turn;
// with 300 degrees the ends are just 60 degrees apart, so the kind alone says which way round the
// arc goes.
TEST(PdfExportObjects, LongArcsGoInQuarterPieces)
{
    struct Case
    {
        double sweepDegrees;
        int kind;
        size_t pieces;
    } cases[] = {{90, 1, 1}, {120, 1, 2}, {180, 1, 2}, {300, 3, 4}, {359.5, 3, 4}, {300, 4, 4}, {45, 2, 1}};
    const Point2d centre(50, 40);
    const double r = 10;
    for (const Case& c : cases) {
        // Starting at 20 degrees keeps the ends off the axes, so a split made at the quadrant
        // borders instead of by sweep would give other piece counts.
        const double a = 20.0 / 180 * M_PI, b = a + c.sweepDegrees / 180 * M_PI;
        Point2d start(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        Point2d end(centre.x + r * std::cos(b), centre.y + r * std::sin(b));
        // The angles are laid out counter-clockwise from a to b. The clockwise kinds cover the
        // same part of the circle from b back to a, so their ends are exchanged.
        if (c.kind == 2 || c.kind == 4)
            std::swap(start, end);
        GPdfArc arc(QString(), 0, start, end, centre, r, c.kind, 0, 1.0);
        auto w = writeObject(arc);
        ASSERT_EQ(w->forge.named("bezierTo").size(), c.pieces)
            << c.sweepDegrees << " degrees, kind " << c.kind;
        // The first and last points must be the arc's own ends, not merely points on the circle.
        // The tolerance is wider here because the coordinates near 50 pass through single
        // precision.
        expectFloats(w->forge.named("moveTo")[0].floats, {float(start.x), float(start.y)}, 1e-3f);
        expectFloats(
            {w->forge.named("bezierTo").back().floats[4], w->forge.named("bezierTo").back().floats[5]},
            {float(end.x), float(end.y)}, 1e-3f);
        // With radius 10 the bound is 0.003 drawing units. It would be missed if a long arc were
        // written with too few curves.
        EXPECT_LT(worstRadiusError(w->forge, centre, r), 3e-4 * r) << c.sweepDegrees << " degrees";
    }
}

// Equal ends leave the sweep undetermined between nothing and a full turn. The arc is then written
// as a plain line from the point to itself, with no bezierTo; a full circle has to come as two
// halves, as the page does for circle entities.
TEST(PdfExportObjects, ArcWithCoincidentEndsIsOneLine)
{
    GPdfArc arc(QString(), 0, Point2d(1, 0), Point2d(1, 0), Point2d(0, 0), 1.0, 1, 0, 1.0);
    auto w = writeObject(arc);
    EXPECT_EQ(w->forge.names(), (std::vector<std::string>{"newPath", "moveTo", "lineTo", "setColor",
                                                          "setLineWidth", "insert2Page"}));
}

TEST(PdfExportObjects, ArcBoxHoldsItsExtremePoints)
{
    // The upper half of a circle of radius 2 about (5, 5), and a 300 degree arc.
    GPdfArc upper(QString(), 0, Point2d(7, 5), Point2d(3, 5), Point2d(5, 5), 2.0, 1, 0, 1.0);
    // The ends (7, 5) and (3, 5) alone would give a flat box. Going counter-clockwise the arc
    // passes the top of the circle at (5, 7), which raises the upper edge to 7.
    EXPECT_EQ(upper.getBox(), Box2d(3, 5, 7, 7));
    GPdfArc lower(QString(), 0, Point2d(7, 5), Point2d(3, 5), Point2d(5, 5), 2.0, 2, 0, 1.0);
    // Same ends, but clockwise, so the arc passes the bottom point (5, 3) instead.
    EXPECT_EQ(lower.getBox(), Box2d(3, 3, 7, 5));
    // The major arc runs counter-clockwise from 30 to 330 degrees. It passes the top, left and
    // bottom of the circle but not the rightmost point at 0 degrees, so the right edge is the end
    // point's x, 5 + 2 * cos 30 = 6.732, and not 7.
    const Point2d s(5 + 2 * std::cos(M_PI / 6), 5 + 2 * std::sin(M_PI / 6));
    const Point2d e(5 + 2 * std::cos(-M_PI / 6), 5 + 2 * std::sin(-M_PI / 6));
    GPdfArc major(QString(), 0, s, e, Point2d(5, 5), 2.0, 3, 0, 1.0);
    const Box2d box = major.getBox();
    EXPECT_NEAR(box.minx, 3, 1e-9);
    EXPECT_NEAR(box.miny, 3, 1e-9);
    EXPECT_NEAR(box.maxy, 7, 1e-9);
    EXPECT_NEAR(box.maxx, s.x, 1e-9);
}

// The font follows from the characters: Chinese text selects the Chinese font, while an empty
// string and a Latin letter outside ASCII such as Ø stay with Helvetica. A test for non-ASCII
// characters would therefore be the wrong rule.
TEST(PdfExportObjects, TextFontsMatrixAndSequence)
{
    struct Case
    {
        QString text;
        QString font;
    } cases[] = {{QStringLiteral("AB"), QStringLiteral("Helvetica")},
                 {QString::fromUtf8("门窗 A"), QString::fromUtf8("宋体")},
                 {QString(), QStringLiteral("Helvetica")},
                 {QString::fromUtf8("Ø 25"), QStringLiteral("Helvetica")}};
    for (const Case& c : cases) {
        GPdfTransform t = identityTransform();
        t.scale = 2;
        GPdfText text(QStringLiteral("notes"), 0xFF0000, c.text, Point2d(3, 4), 2.5, 10, 0);
        auto w = writeObject(text, t);
        EXPECT_EQ(w->forge.names(), (std::vector<std::string>{"newText", "setFont", "setColor", "setMatrix",
                                                              "setText", "insert2Page"}));
        const ForgeCall font = w->forge.named("setFont")[0];
        EXPECT_EQ(font.text, c.font) << c.text.toStdString();
        // Fonts belong to the document, so the first integer is document 7 and not page 8.
        EXPECT_EQ(font.ints, (std::vector<int32_t>{7, w->handle, 0}));
        // The scale goes into the font size, 2.5 * 2 = 5, and into the position, (3, 4) to (6, 8).
        // The first four matrix values stay at identity; scaling there as well would enlarge the
        // text twice.
        EXPECT_FLOAT_EQ(font.floats[0], 5.0f);
        expectFloats(w->forge.named("setMatrix")[0].floats, {1, 0, 0, 1, 6, 8});
        EXPECT_EQ(w->forge.named("setText")[0].text, c.text);
    }
}

// Angles very close to a multiple of 90 degrees are snapped to it. The tolerance of 1e-6 proves
// this: without snapping, 0.05 degrees would leave a sine of about 0.00087 in the matrix. Negative
// angles and those beyond a full turn are reduced first, so -90 equals 270 and 450 equals 90.
TEST(PdfExportObjects, TextRotationMatrix)
{
    struct Case
    {
        double degrees;
        std::vector<float> abcd;
    } cases[] = {{90, {0, 1, -1, 0}},
                 {90.05, {0, 1, -1, 0}},
                 {180, {-1, 0, 0, -1}},
                 {270, {0, -1, 1, 0}},
                 {-90, {0, -1, 1, 0}},
                 {0.05, {1, 0, 0, 1}},
                 {30, {0.8660254f, 0.5f, -0.5f, 0.8660254f}},
                 {450, {0, 1, -1, 0}}};
    for (const Case& c : cases) {
        // The table is in degrees for reading, whereas the text object takes radians.
        GPdfText text(QString(), 0, QStringLiteral("A"), Point2d(0, 0), 1, 1,
                      c.degrees / 180 * 3.141592653589793);
        auto w = writeObject(text);
        std::vector<float> m = w->forge.named("setMatrix")[0].floats;
        // Keeps the rotation part and drops the translation, which is not the subject here.
        m.resize(4);
        expectFloats(m, c.abcd, 1e-6f);
    }
}

// Covers the helpers beneath the page objects: matrix composition, the dash table by index and the
// guard on document entries.
TEST(PdfExportObjects, MatrixCallLayer)
{
    GPdfMatrix m = GPdfMatrix::identity();
    // The translation happens inside the already scaled system, so moving by (1, 1) yields offsets
    // 2 and 3. Were the order of composition reversed, both offsets would be 1.
    m.scale(2, 3).translate(1, 1);
    EXPECT_FLOAT_EQ(m.e, 2);
    EXPECT_FLOAT_EQ(m.f, 3);
    GPdfMatrix r = GPdfMatrix::identity();
    // Two quarter turns make a half turn, hence -1 on the diagonal.
    r.rotate(90).multiply(GPdfMatrix::identity().rotate(90));
    EXPECT_FLOAT_EQ(r.a, -1);
    EXPECT_FLOAT_EQ(r.d, -1);

    RecordingForge forge;
    // This index counts from 0, one less than the line type that yields the same pattern. Index 4
    // is outside the table and falls back to the first pattern, unlike line type 5, which writes
    // no dash at all.
    for (int index = 0; index < 5; ++index)
        forge.setDashByIndex(1, index);
    const auto dashes = forge.named("setDashArray");
    ASSERT_EQ(dashes.size(), 5u);
    EXPECT_EQ(dashes[0].floats, (std::vector<float>{3, 3}));
    EXPECT_EQ(dashes[1].floats, (std::vector<float>{2, 4}));
    EXPECT_EQ(dashes[2].floats, (std::vector<float>{5, 2, 2, 2}));
    EXPECT_EQ(dashes[3].floats, (std::vector<float>{5, 2, 2, 2, 2, 2}));
    EXPECT_EQ(dashes[4].floats, (std::vector<float>{3, 3}));
    // Document handle 0 stands for no document, and the entry must be dropped before it reaches
    // the writer.
    forge.setDocumentInfoEntry(0, "Title", QStringLiteral("x"));
    EXPECT_TRUE(forge.named("setDocumentInfo").empty()) << "no document, no entry";
}

// The loops are independent paths, each with its own newPath, insertion, closing and fill. Closing
// and filling come after insert2Page, and the order is part of what is checked.
TEST(PdfExportObjects, HatchWritesOneClosedFilledPathPerLoop)
{
    auto* loops = new LoopSet;
    loops->push_back(new Loop{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    loops->push_back(new Loop{{2, 2}, {4, 2}, {4, 4}});
    GPdfHatch hatch(QStringLiteral("fill"), 0x00FF00, loops, 0, 1.0);
    EXPECT_EQ(hatch.getBox(), Box2d(0, 0, 10, 10));
    auto w = writeObject(hatch);
    const std::vector<std::string> loop = {"newPath",   "moveTo",       "lineTo",       "lineTo",
                                           "lineTo",    "setColor",     "setLineWidth", "insert2Page",
                                           "closePath", "setFillStroke"};
    std::vector<std::string> expected = loop;
    expected.insert(expected.end(), loop.begin(), loop.end());
    // The copy of the sequence for the second loop starts at index 10, so index 14 is its third
    // lineTo. The triangle needs one moveTo and two lineTo calls where the square needs three.
    expected.erase(expected.begin() + 10 + 4); // the second loop has one point less
    EXPECT_EQ(w->forge.names(), expected);
    const auto closes = w->forge.named("closePath");
    // closePath is given the loop's first point, here (2, 2) of the triangle.
    expectFloats(closes[1].floats, {2, 2});
    for (const ForgeCall& c : w->forge.named("setFillStroke"))
        EXPECT_EQ(c.ints[1], 0);
    EXPECT_EQ(w->handle, closes[1].ints[0]) << "the handle of the last loop";
}

// The matrix maps the unit square onto the four corners. The bottom edge from (1, 1) to (5, 1)
// gives (4, 0), the left edge from (1, 1) to (1, 3) gives (0, 2), and the first corner is the
// translation.
TEST(PdfExportObjects, ImagePlacedByItsCorners)
{
    GPdfImage image(QString(), 0, QStringLiteral("/pictures/site.jpg"), Point2d(1, 1), Point2d(5, 1),
                    Point2d(5, 3), Point2d(1, 3));
    EXPECT_EQ(image.getBox(), Box2d(1, 1, 5, 3));
    auto w = writeObject(image);
    EXPECT_EQ(w->forge.names(),
              (std::vector<std::string>{"newImage", "loadJpegFile", "setMatrix", "insert2Page"}));
    EXPECT_EQ(w->forge.named("loadJpegFile")[0].text, QStringLiteral("/pictures/site.jpg"));
    expectFloats(w->forge.named("setMatrix")[0].floats, {4, 0, 0, 2, 1, 1}, 1e-6f);
}

// A margin of 24 on each side leaves 1152 by 852. The smaller ratio wins: 1000 by 500 gives
// min(1.152, 1.704) = 1.152, and the height of 576 is centred by (900 - 576) / 2 = 162. The
// offsets do not contain the box origin, which the transform subtracts separately. The empty box
// behaves as width and height -2: 1152 / -2 = -576, with offsets (1200 - 1152) / 2 = 24 and (900 -
// 1152) / 2 = -126.
TEST(PdfExportDocument, FitsTheBoxIntoThePage)
{
    struct Case
    {
        Box2d box;
        double scale, offsetX, offsetY;
    } cases[] = {
        {Box2d(0, 0, 1000, 500), 1.152, 24, 162},
        {Box2d(0, 0, 100, 100), 8.52, 174, 24},
        {Box2d(0, 5, 100, 5), 11.52, 24, 450}, // horizontal lines only: by the width
        {Box2d(5, 0, 5, 100), 8.52, 600, 24},  // vertical lines only: by the height
        {Box2d(3, 4, 3, 4), 1.0, 600, 450},    // one point: scale 1, centred
        {Box2d(), -576, 24, -126},             // an empty page keeps the plain formula
    };
    for (const Case& c : cases) {
        const GPdfTransform t = GPdfTransform::fit(1200, 900, c.box);
        EXPECT_NEAR(t.scale, c.scale, 1e-9) << c.box.toString().toStdString();
        EXPECT_NEAR(t.offsetX, c.offsetX, 1e-9);
        EXPECT_NEAR(t.offsetY, c.offsetY, 1e-9);
        EXPECT_DOUBLE_EQ(t.lineWidthScale, 0.35375);
        // A box without width or height would divide by zero in the plain formula; this guards the
        // branches that avoid it.
        EXPECT_TRUE(std::isfinite(t.scale));
    }
}

QString cadInfoOfModel(GCadModel& model, RecordingForge& forge)
{
    // Exports the model and returns the CAD information text. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value.
    GPdfExportContext context;
    EXPECT_TRUE(exportModelToPdf(&model, context, QStringLiteral("/tmp/never-written.pdf"), &forge));
    const auto infos = forge.named("setCadInfo");
    // Anything other than exactly one setCadInfo call gives an empty string, which then fails the
    // caller's comparison.
    return infos.size() == 1 ? infos[0].text : QString();
}

// The page carries its scale as text so that an import can return to drawing units. The numbers
// are written in short form, 1 and not 1.0. The model without lines yields -576, a value the
// importer's parser does not accept as a factor, since it refuses negative ones.
TEST(PdfExportDocument, CadInformationOfTheFit)
{
    struct Case
    {
        std::vector<std::pair<Point2d, Point2d>> lines;
        const char* info;
    } cases[] = {
        {{{{0, 0}, {1000, 500}}}, "ScaleFactor=1.152;LineWidthScale=0.35375"},
        {{{{0, 0}, {100, 100}}}, "ScaleFactor=8.52;LineWidthScale=0.35375"},
        {{{{0, 0}, {0, 0}}}, "ScaleFactor=1;LineWidthScale=0.35375"},
        {{}, "ScaleFactor=-576;LineWidthScale=0.35375"},
    };
    for (const Case& c : cases) {
        GCadModel model;
        for (const auto& l : c.lines)
            addLine(model, l.first, l.second);
        RecordingForge forge;
        EXPECT_EQ(cadInfoOfModel(model, forge), QString::fromLatin1(c.info));
        EXPECT_EQ(forge.named("addPage").size(), 1u);
        expectFloats(forge.named("addPage")[0].floats, {1200, 900});
    }
}

// The bounding box has no extent, so the scale is 1 and the offset is the page middle. Subtracting
// the box origin turns (3, 4) into (0, 0), which lands at (600, 450). The point is drawn as a line
// of zero length whose width makes it visible.
TEST(PdfExportDocument, OnePointDrawingSitsInThePageMiddle)
{
    GCadModel model;
    auto* point = dynamic_cast<ICadPointEdo*>(addEdo(model, EdoPoint));
    point->getPosition() = Point2d(3, 4);
    point->setWidth(0.5);
    RecordingForge forge;
    cadInfoOfModel(model, forge);
    expectFloats(forge.named("moveTo")[0].floats, {600, 450});
    expectFloats(forge.named("lineTo")[0].floats, {600, 450});
    // 20 times the point width, then the line width scale.
    EXPECT_FLOAT_EQ(forge.named("setLineWidth")[0].floats[0], float(10 * 0.35375));
}

// Feeds entities to the page one at a time, without a writer, to see which objects they become. An
// arc of 270 degrees is a major arc, kind 3, while exactly 180 degrees still counts as kind 1. The
// polygon adds no object.
TEST(PdfExportDocument, EntitiesBecomePageObjects)
{
    GCadModel model;
    auto* arc270 = dynamic_cast<ICadArcEdo*>(addEdo(model, EdoArc));
    arc270->getCenter() = Point2d(0, 0);
    arc270->setRadius(1);
    arc270->setStartAngle(0);
    arc270->setEndAngle(270);
    auto* arc180 = dynamic_cast<ICadArcEdo*>(addEdo(model, EdoArc));
    arc180->setRadius(1);
    arc180->setStartAngle(0);
    arc180->setEndAngle(180);
    auto* circle = dynamic_cast<ICadCircleEdo*>(addEdo(model, EdoCircle, QStringLiteral("holes")));
    circle->getCenter() = Point2d(5, 5);
    circle->setRadius(2);
    auto* point = dynamic_cast<ICadPointEdo*>(addEdo(model, EdoPoint));
    point->getPosition() = Point2d(1, 1);
    point->setWidth(0.5);
    addEdo(model, EdoPolygon);

    GPdfExportContext context;
    // addEntity is called directly here, so the test supplies the layers itself. The check on the
    // name "holes" depends on them.
    context.layers = model.getLayers();
    GPdfPage page(1200, 900);
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext())
        page.addEntity(context, it->current(), true);
    ASSERT_EQ(page.objects().size(), 5u) << "two arcs, a circle as two arcs, a point; no polygon";
    EXPECT_EQ(dynamic_cast<GPdfArc*>(page.objects()[0].get())->kind(), 3);
    EXPECT_EQ(dynamic_cast<GPdfArc*>(page.objects()[1].get())->kind(), 1);
    auto* lower = dynamic_cast<GPdfArc*>(page.objects()[2].get());
    auto* upper = dynamic_cast<GPdfArc*>(page.objects()[3].get());
    EXPECT_EQ(lower->kind(), 2);
    EXPECT_EQ(upper->kind(), 1);
    // Both halves begin at the rightmost point (5 + 2, 5); the first runs clockwise through the
    // bottom and the second counter-clockwise through the top.
    EXPECT_EQ(lower->start(), Point2d(7, 5));
    EXPECT_EQ(upper->start(), Point2d(7, 5));
    EXPECT_EQ(upper->end(), Point2d(3, 5));
    EXPECT_EQ(lower->name(), QStringLiteral("holes"));
    auto* dot = dynamic_cast<GPdfLine*>(page.objects()[4].get());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->start(), dot->end());
    // This is 20 * 0.5, before the line width scale, which is applied when the object is written.
    EXPECT_DOUBLE_EQ(dot->lineWidth(), 10.0);
    // The circle's box is the whole circle, so it is drawn on the page.
    Box2d circleBox = lower->getBox();
    // The halves have the boxes (3, 3, 7, 5) and (3, 5, 7, 7), which together are the full square
    // around the circle.
    circleBox.MergeBox(upper->getBox());
    EXPECT_EQ(circleBox, Box2d(3, 3, 7, 7));
}

// An empty title leaves out the Title entry altogether instead of writing an empty one. The
// vectors are compared whole, so the order of the entries counts too.
TEST(PdfExportDocument, DocumentInformation)
{
    for (const QString& title : {QString(), QStringLiteral("Ground floor")}) {
        GCadModel model;
        addLine(model, Point2d(0, 0), Point2d(1, 1));
        RecordingForge forge;
        GPdfExportContext context;
        context.title = title;
        ASSERT_TRUE(exportModelToPdf(&model, context, QStringLiteral("/tmp/out.pdf"), &forge));
        std::vector<std::pair<std::string, QString>> entries;
        for (const ForgeCall& c : forge.named("setDocumentInfo"))
            entries.emplace_back(c.key, c.text);
        std::vector<std::pair<std::string, QString>> expected;
        if (!title.isEmpty())
            expected.emplace_back("Title", title);
        expected.emplace_back("Author", QSysInfo::machineHostName());
        expected.emplace_back("Creator", QStringLiteral("HarlPDF"));
        expected.emplace_back("Producer", QStringLiteral("HarlPDF"));
        EXPECT_EQ(entries, expected);
        const std::vector<std::string> names = forge.names();
        EXPECT_EQ(names.front(), "createDocument");
        // Saving has to come before the release, because the document handle is gone afterwards.
        // Both are the final calls of an export.
        EXPECT_EQ(names[names.size() - 2], "saveDocument");
        EXPECT_EQ(names.back(), "releaseDocument");
        EXPECT_EQ(forge.named("saveDocument")[0].text, QStringLiteral("/tmp/out.pdf"));
    }
}

// The export reports what the writer's save returned, with 0 as failure, and a null model also
// fails. Both drivers are held to the same rule; the recorder is shared because just its result
// matters here.
TEST(PdfExportDocument, SaveResultIsTheResult)
{
    GCadModel model;
    addLine(model, Point2d(0, 0), Point2d(1, 1));
    RecordingForge forge;
    forge.saveResult = 0;
    GPdfExportContext context;
    EXPECT_FALSE(exportModelToPdf(&model, context, QStringLiteral("/tmp/out.pdf"), &forge));
    EXPECT_FALSE(exportModelToPdf(nullptr, context, QStringLiteral("/tmp/out.pdf"), &forge));

    GDifferProject project(&model, &model);
    EXPECT_FALSE(exportProjectToPdf(&project, context, QStringLiteral("/tmp/out.pdf"), &forge));
    forge.saveResult = 1;
    EXPECT_TRUE(exportProjectToPdf(&project, context, QStringLiteral("/tmp/out.pdf"), &forge));
}

// Drawing 1 is written whole and drawing 2 without its unchanged entities. An entity takes the
// colour of the item that holds it, or grey 0x66 when no item does. The expected order of colours
// is drawing 1 first, in model order, followed by drawing 2.
TEST(PdfExportDocument, ComparisonColoursFilterAndShift)
{
    GCadModel m1, m2;
    ICadLineEdo* deleted = addLine(m1, Point2d(0, 0), Point2d(100, 0));
    addLine(m1, Point2d(0, 50), Point2d(100, 50)); // no item holds it: grey
    ICadLineEdo* same = addLine(m2, Point2d(3, 4), Point2d(103, 4));
    same->setState(EdoSame);
    ICadLineEdo* added = addLine(m2, Point2d(10, 10), Point2d(10, 60));
    added->setState(EdoAdded);
    deleted->setState(EdoDeleted);

    GDifferProject project(&m1, &m2);
    project.setOffset(3, 4);
    GDifferItems* items = project.getDifferItems();
    IDifferItem* gone = items->createItem();
    gone->setColor(0xFFFF00);
    gone->addEdo1(deleted);
    items->addItem(gone);
    IDifferItem* fresh = items->createItem();
    fresh->setColor(0x00FF00);
    fresh->addEdo2(added);
    items->addItem(fresh);

    RecordingForge forge;
    GPdfExportContext context;
    context.title = QStringLiteral("not used by the comparison");
    ASSERT_TRUE(exportProjectToPdf(&project, context, QStringLiteral("/tmp/cmp.pdf"), &forge));
    const auto colors = forge.named("setColor");
    ASSERT_EQ(colors.size(), 3u) << "the unchanged line of drawing 2 is left out";
    // The first integer is the path handle, so it is skipped and the three colour values are
    // compared.
    EXPECT_EQ(std::vector<int32_t>(colors[0].ints.begin() + 1, colors[0].ints.end()),
              (std::vector<int32_t>{255, 255, 0}));
    EXPECT_EQ(std::vector<int32_t>(colors[1].ints.begin() + 1, colors[1].ints.end()),
              (std::vector<int32_t>{0x66, 0x66, 0x66}));
    EXPECT_EQ(std::vector<int32_t>(colors[2].ints.begin() + 1, colors[2].ints.end()),
              (std::vector<int32_t>{0, 255, 0}));
    for (const ForgeCall& c : forge.named("setDocumentInfo"))
        EXPECT_NE(c.key, "Title");
    // The driver writes the shift into the caller's context, as the negated project offset. The
    // page below uses that same context, so the export must have run before it.
    EXPECT_DOUBLE_EQ(context.dx, -3);
    EXPECT_DOUBLE_EQ(context.dy, -4);

    // The shift itself: an entity of drawing 2 at (10, 10) with offset (3, 4) lands at (7, 6).
    GPdfPage page(1200, 900);
    // The last argument tells whether the entity belongs to drawing 1. With false the shift
    // applies: 10 - 3 = 7 and 10 - 4 = 6. With true the coordinates stay as they are.
    page.addEntity(context, added, false);
    EXPECT_EQ(dynamic_cast<GPdfLine*>(page.objects()[0].get())->start(), Point2d(7, 6));
    page.addEntity(context, added, true);
    EXPECT_EQ(dynamic_cast<GPdfLine*>(page.objects()[1].get())->start(), Point2d(10, 10));
}

// A drawing without entities is still a successful export: one page is added, no path is begun and
// the file is saved once.
TEST(PdfExportDocument, EmptyModelWritesOneEmptyPage)
{
    GCadModel model;
    RecordingForge forge;
    GPdfExportContext context;
    ASSERT_TRUE(exportModelToPdf(&model, context, QStringLiteral("/tmp/empty.pdf"), &forge));
    EXPECT_EQ(forge.named("addPage").size(), 1u);
    EXPECT_TRUE(forge.named("newPath").empty());
    EXPECT_EQ(forge.named("saveDocument").size(), 1u);
}

} // namespace
