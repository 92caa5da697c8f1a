/*
 * Feeds hand-built CAD records to the record converter and checks the entities that arrive in a
 * model. The first half is a table: each case builds its records, one parameterized test passes
 * them through the converter's callback, and the model is described as a list of strings that must
 * match in order. The second half uses a fixture for what those strings do not show, such as
 * colours, layers, width outlines and text runs. There a test fills a record, points it at local
 * arrays where needed, and converts it at once while those arrays are still alive.
 */
#include "RecordBuilder.h"

#include "geometry/Epsilon.h"
#include "io/GCadRecordConverter.h"
#include "model/GCadLayers.h"
#include "model/GCadModel.h"
#include "model/GCadTextEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Pt = RecordBuilder::Pt;

namespace {

constexpr double kPi = HarlDiffer::kPi;
constexpr double kTwoPi = HarlDiffer::kTwoPi;

// The iterator is gone when this returns, so the pointer relies on the model owning the entity and
// is good only while the model lives. An empty model gives null, which a dynamic_cast in the
// caller passes on as null.
ICadEdo* firstEdo(ICadModel& model)
{
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    return it->moveNext() ? it->current() : nullptr;
}

// ---- one record (or a few) in, the entities of the model out ----

struct ConversionCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Fills an empty builder. A case may change a record after the builder has made it, which is
    // how the malformed ones come about.
    std::function<void(RecordBuilder&)> build;
    // One string for each entity, in model order. L has two end points, C a centre and radius, A
    // also its counterclockwise start and end in degrees, written between -180 and 180, so that
    // 350 appears as -10. T has the insertion point and, after "at", where the text begins: a
    // centred "ab", 2 wide and 1 high, inserted at (0,0) begins at (-1,-0.5). H lists the corners
    // of each loop, the box, the number of pattern lines and whether it is solid.
    std::vector<std::string> expected;
    // Records the converter must reject as malformed. A record that merely yields nothing, such as
    // a blank text or a line outside its clip, does not count.
    int skipped = 0;
};

// Lets GoogleTest print the case by name; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const ConversionCase& c)
{
    return os << c.name;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase>
{
};

// The converter gets no shared layer table here. Malformed input is expected to show in the
// skipped count alone: the callback still returns 0 and failed() stays false.
TEST_P(ConversionTest, GivesTheEntities)
{
    const ConversionCase& c = GetParam();
    RecordBuilder b;
    c.build(b);
    GCadModel model;
    GCadRecordConverter converter(&model, nullptr);
    // The records are passed as mutable because the converter rewrites the colour inside them.
    for (WQDXFRecord& r : b.records())
        EXPECT_EQ(GCadRecordConverter::onRecord(&r, &converter), 0);
    // Compares count and order as well as the texts, so an extra or a swapped entity fails.
    EXPECT_THAT(describeModel(model), ElementsAreArray(c.expected));
    EXPECT_EQ(converter.skippedRecords(), c.skipped);
    EXPECT_FALSE(converter.failed());
}

const double kDeg = kPi / 180.0;

// A boundary of an inverted clip: what lies inside it is hidden.
WQDXFRecord* inverted(WQDXFRecord* boundary)
{
    // Changes the record it is given and hands the same pointer back, so a call can be wrapped
    // around a boundary in place. In a chain only the boundary passed in is inverted, not the ones
    // it links to.
    boundary->textFlags = WQ_CLIP_INVERTED;
    return boundary;
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle: from (0,0) to
// (2,0) it has centre (1,0) and radius 1 and runs counterclockwise from 180 to 0 degrees. With -1
// the arc turns the other way and is stored from the line's end back to its start, 0..180.
const ConversionCase kCases[] = {
    // Lines and bulges.
    {"Line", [](RecordBuilder& b) { b.line(0, 0, 3, 4); }, {"L (0,0)-(3,4)"}},
    {"BulgeOneIsHalfCircle", [](RecordBuilder& b) { b.line(0, 0, 2, 0, 1.0); }, {"A (1,0) r=1 180..0"}},
    {"NegativeBulgeIsClockwise", [](RecordBuilder& b) { b.line(0, 0, 2, 0, -1.0); }, {"A (1,0) r=1 0..180"}},
    {"TinyBulgeStaysLine", [](RecordBuilder& b) { b.line(0, 0, 2, 0, 1e-6); }, {"L (0,0)-(2,0)"}},
    {"BulgeWithoutFlagIsIgnored",
     [](RecordBuilder& b) { b.line(0, 0, 2, 0, 1.0).point0->hasBulge = 0; },
     {"L (0,0)-(2,0)"}},
    // A dot drawn as a line of no length stays a (straight) line, bulge or not.
    {"ZeroLengthLineIsDot", [](RecordBuilder& b) { b.line(1, 1, 1, 1); }, {"L (1,1)-(1,1)"}},
    {"ZeroLengthBulgeIsDot", [](RecordBuilder& b) { b.line(1, 1, 1, 1, 0.5); }, {"L (1,1)-(1,1)"}},
    {"Quad",
     [](RecordBuilder& b) {
         // The corners are taken in turn, and a fourth line leads from point3 back to point0.
         WQDXFRecord& r = b.add(WQ_KIND_QUAD);
         r.point0 = b.vertex(0, 0);
         r.point1 = b.vertex(1, 0);
         r.point2 = b.vertex(1, 1);
         r.point3 = b.vertex(0, 1);
     },
     {"L (0,0)-(1,0)", "L (1,0)-(1,1)", "L (1,1)-(0,1)", "L (0,1)-(0,0)"}},
    {"TriangleQuadDropsRepeatedCorner",
     [](RecordBuilder& b) {
         // The edge from point2 to point3 has no length and is dropped, and the closing edge
         // starts at the shared corner. In a line record, by contrast, no length means a dot and
         // is kept.
         WQDXFRecord& r = b.add(WQ_KIND_QUAD);
         r.point0 = b.vertex(0, 0);
         r.point1 = b.vertex(1, 0);
         r.point2 = b.vertex(1, 1);
         r.point3 = b.vertex(1, 1);
     },
     {"L (0,0)-(1,0)", "L (1,0)-(1,1)", "L (1,1)-(0,0)"}},

    // Circles and arcs.
    {"Circle", [](RecordBuilder& b) { b.circle(1, 2, 3); }, {"C (1,2) r=3"}},
    {"QuarterArc", [](RecordBuilder& b) { b.arc(0, 0, 2, 0, 90, 90 * kDeg); }, {"A (0,0) r=2 0..90"}},
    {"MajorArc", [](RecordBuilder& b) { b.arc(0, 0, 2, 90, 0, 270 * kDeg); }, {"A (0,0) r=2 90..0"}},
    // A 350-degree arc has a short chord but is no line.
    {"NearlyFullArcStaysArc",
     [](RecordBuilder& b) { b.arc(0, 0, 10, 0, 350, 350 * kDeg); },
     {"A (0,0) r=10 0..-10"}},
    {"FlatButVisibleArcStaysArc",
     [](RecordBuilder& b) { b.arc(0, 0, 100, 0, 10, 10 * kDeg); },
     {"A (0,0) r=100 0..10"}},
    // Chord 0.1 on radius 10: the arc keeps within the tolerance of its chord.
    {"SmallChordArcIsLine",
     [](RecordBuilder& b) { b.arc(0, 0, 10, 0, 0.01 / kDeg, 0.01); },
     {"L (10,0)-(9.9995,0.1)"}},
    {"SmallChordFullSweepIsCircle",
     [](RecordBuilder& b) { b.arc(0, 0, 10, 0, 0.01 / kDeg, kTwoPi); },
     {"C (0,0) r=10"}},
    {"FullArcIsCircle", [](RecordBuilder& b) { b.arc(5, 5, 1, 30, 30, kTwoPi); }, {"C (5,5) r=1"}},
    {"AlmostFullSweepIsCircle",
     [](RecordBuilder& b) { b.arc(5, 5, 1, 30, 30, kTwoPi - 0.0005); },
     {"C (5,5) r=1"}},
    {"ZeroRadiusArcIsLine",
     [](RecordBuilder& b) {
         // The end points are set apart from the centre by hand, so the expected line shows that
         // the fallback joins point1 to point2.
         WQDXFRecord& r = b.arc(0, 0, 0, 0, 90, 90 * kDeg);
         r.point1 = b.vertex(1, 0);
         r.point2 = b.vertex(0, 1);
     },
     {"L (1,0)-(0,1)"}},
    {"ArcEndsTooFarApartIsLine",
     [](RecordBuilder& b) {
         // The end point lies about 7.07 from the centre of an arc of radius 1, so no such arc
         // passes through it; the two given points are joined instead.
         WQDXFRecord& r = b.arc(0, 0, 1, 0, 90, 90 * kDeg);
         r.point2 = b.vertex(5, 5);
     },
     {"L (1,0)-(5,5)"}},

    // Polylines.
    {"OpenPolyline",
     [](RecordBuilder& b) {
         // Three vertices give two edges; the last vertex starts none while the polyline is open.
         b.polyline(WQ_KIND_POLYLINE, {{0, 0}, {1, 0}, {1, 1}}, false);
     },
     {"L (0,0)-(1,0)", "L (1,0)-(1,1)"}},
    {"ClosedPolyline",
     [](RecordBuilder& b) {
         // Closing adds the edge from the last vertex back to the first.
         b.polyline(WQ_KIND_POLYLINE, {{0, 0}, {1, 0}, {1, 1}}, true);
     },
     {"L (0,0)-(1,0)", "L (1,0)-(1,1)", "L (1,1)-(0,0)"}},
    {"ClosedPolylineClosingBulge",
     [](RecordBuilder& b) {
         // The third number of a vertex is the bulge of the edge that starts there, so on the last
         // vertex it bends the closing edge. From (2,2) to (0,0) the chord is 2.8284 long, and the
         // half circle over it has centre (1,1), radius 1.4142 and runs from 45 to -135 degrees.
         b.polyline(WQ_KIND_CURVE, {{0, 0}, {2, 0}, {2, 2, 1.0}}, true);
     },
     {"L (0,0)-(2,0)", "L (2,0)-(2,2)", "A (1,1) r=1.4142 45..-135"}},
    {"EmptyPolyline", [](RecordBuilder& b) { b.polyline(WQ_KIND_POLYLINE, {}, true); }, {}},
    {"SingleVertexClosedPolyline",
     [](RecordBuilder& b) {
         // The closing edge would lead from the vertex to itself, so nothing is left to draw; this
         // is an empty result and not a malformed record.
         b.polyline(WQ_KIND_POLYLINE, {{1, 1}}, true);
     },
     {}},
    // A repeated vertex carrying a bulge would give an arc without a centre.
    {"RepeatedVertexWithBulgeIsSkipped",
     [](RecordBuilder& b) {
         // The first edge has no length and disappears together with its bulge. The second vertex
         // has a bulge of its own, which makes the half circle from (0,0) to (2,0).
         b.polyline(WQ_KIND_POLYLINE, {{0, 0, 1.0}, {0, 0, 1.0}, {2, 0}}, false);
     },
     {"A (1,0) r=1 180..0"}},
    {"MergedPolyline",
     [](RecordBuilder& b) {
         // This kind joins edges that run on in the same direction: the vertex at (1,0) vanishes,
         // and the turn at (2,0) starts a new line.
         b.polyline(WQ_KIND_PATH, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, false);
     },
     {"L (0,0)-(2,0)", "L (2,0)-(2,1)"}},
    {"MergedPolylineKind18",
     [](RecordBuilder& b) {
         // The second merging kind follows the same rule, here along a diagonal: three edges
         // become one line.
         b.polyline(WQ_KIND_MERGED_PATH, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false);
     },
     {"L (0,0)-(3,3)"}},
    {"MergedPolylineTwoVertices",
     [](RecordBuilder& b) {
         // The bulge sits on the last vertex of an open path, where no edge starts, so it must
         // have no effect.
         b.polyline(WQ_KIND_PATH, {{0, 0}, {2, 0, 1.0}}, false);
     },
     {"L (0,0)-(2,0)"}},
    {"MergedPolylineSkipsRepeatedVertex",
     [](RecordBuilder& b) {
         // The edge between the two equal vertices has no direction to compare; it must be passed
         // over without ending the straight run from (0,0) to (2,0).
         b.polyline(WQ_KIND_PATH, {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 1}}, false);
     },
     {"L (0,0)-(2,0)", "L (2,0)-(2,1)"}},
    // The closing edge takes the last vertex's bulge; vertex 0's bulge stays with its own edge.
    {"ClosedMergedPolylineClosingBulge",
     [](RecordBuilder& b) {
         // Same vertices and same result as ClosedPolylineClosingBulge, so merging must not change
         // how a path is closed.
         b.polyline(WQ_KIND_PATH, {{0, 0}, {2, 0}, {2, 2, 1.0}}, true);
     },
     {"L (0,0)-(2,0)", "L (2,0)-(2,2)", "A (1,1) r=1.4142 45..-135"}},
    {"ClosedMergedPolylineStraightClose",
     [](RecordBuilder& b) {
         b.polyline(WQ_KIND_MERGED_PATH, {{0, 0, 1.0}, {2, 0}, {2, 2}}, true);
     },
     {"A (1,0) r=1 180..0", "L (2,0)-(2,2)", "L (2,2)-(0,0)"}},

    // Texts.
    {"TextTrailingSpaces",
     [](RecordBuilder& b) { b.text(u"ab   ", 0, 0, 1); },
     {"T 'ab' (0,0) h=1 at (0,0)"}},
    {"TextOnlySpaces", [](RecordBuilder& b) { b.text(u"   ", 0, 0, 1); }, {}},
    {"TextWithoutString", [](RecordBuilder& b) { b.text(u"ab", 0, 0, 1).text = nullptr; }, {}},
    {"TextTooLow", [](RecordBuilder& b) { b.text(u"ab", 0, 0, 0.009); }, {}},
    {"TextMiddle", [](RecordBuilder& b) { b.text(u"ab", 0, 0, 1, 4, 0); }, {"T 'ab' (0,0) h=1 at (-1,-0.5)"}},
    {"TextRightTop", [](RecordBuilder& b) { b.text(u"ab", 0, 0, 1, 2, 3); }, {"T 'ab' (0,0) h=1 at (-2,-1)"}},
    {"TextCentreBaseline",
     [](RecordBuilder& b) { b.text(u"ab", 0, 0, 1, 1, 0); },
     {"T 'ab' (0,0) h=1 at (-1,0)"}},
    {"TextFitMiddle",
     [](RecordBuilder& b) { b.text(u"ab", 0, 0, 1, 5, 2); },
     {"T 'ab' (0,0) h=1 at (0,-0.5)"}},
    {"TextLeadingSpacesKept",
     [](RecordBuilder& b) { b.text(u" a ", 0, 0, 1); },
     {"T ' a' (0,0) h=1 at (0,0)"}},

    // Hatches.
    {"PatternHatchTwoLoops",
     [](RecordBuilder& b) {
         // A pattern hatch keeps its loops together in one entity, unlike a filled area, whose
         // separate loops become entities of their own. Two pattern lines make aux=2 and the hatch
         // not solid.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {2, 1}, {2, 2}}},
                 {{{0, 1}, {4, 1}}, {{0, 2}, {4, 2}}});
     },
     {"H [4,3] box(0,0,4,4) aux=2 solid=0"}},
    {"PatternHatchWithoutLinesStaysSolid",
     [](RecordBuilder& b) {
         // With no pattern lines there would be nothing to see, so the hatch comes out solid.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
     },
     {"H [4] box(0,0,4,4) aux=0 solid=1"}},
    {"FilledAreaTwoLoops",
     [](RecordBuilder& b) {
         // The second loop lies beside the first and not in it, so two solid areas are expected,
         // each with its own box.
         b.hatch(WQ_KIND_FILL, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{5, 5}, {6, 5}, {6, 6}}});
     },
     {"H [4] box(0,0,4,4) aux=0 solid=1", "H [3] box(5,5,6,6) aux=0 solid=1"}},
    // An island stays with the loop around it (an island in it too); a loop beside them is an area of its
    // own.
    {"FilledAreaKeepsItsIslands",
     [](RecordBuilder& b) {
         // The loops are given out of order: an island first, the loop around it third, and the
         // innermost one, with five corners to tell it apart, last. Grouping therefore has to go
         // by position and not by sequence. The areas follow the order of their outer loops, so
         // the one at x = 20 comes before the large one.
         b.hatch(WQ_KIND_FILL, {{{3, 3}, {7, 3}, {7, 7}, {3, 7}},
                                {{20, 0}, {22, 0}, {22, 2}},
                                {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                {{4, 4}, {6, 4}, {6, 6}, {5, 6.5}, {4, 6}}});
     },
     {"H [3] box(20,0,22,2) aux=0 solid=1", "H [4,4,5] box(0,0,10,10) aux=0 solid=1"}},
    {"CollinearLoopIsDropped",
     [](RecordBuilder& b) {
         // Three points on one line enclose no area; only that loop goes, and the rest of the fill
         // stays.
         b.hatch(WQ_KIND_FILL, {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {1, 1}}});
     },
     {"H [3] box(0,0,1,1) aux=0 solid=1"}},
    {"HatchWithoutLoops",
     [](RecordBuilder& b) {
         // The only loop has two points and is dropped, which leaves no hatch. The record still
         // counts as well formed.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {1, 0}}});
     },
     {}},

    // Clipping.
    {"LineClipped",
     [](RecordBuilder& b) { b.line(-5, 0, 5, 0).clip = b.square(-1, -1, 1, 1); },
     {"L (-1,0)-(1,0)"}},
    {"LineInsideClip",
     [](RecordBuilder& b) { b.line(-0.5, 0.2, 0.5, 0.2).clip = b.square(-1, -1, 1, 1); },
     {"L (-0.5,0.2)-(0.5,0.2)"}},
    {"LineOutsideClip", [](RecordBuilder& b) { b.line(3, 3, 4, 4).clip = b.square(-1, -1, 1, 1); }, {}},
    {"ClockwiseBoundaryClipsToo",
     [](RecordBuilder& b) {
         // These corners run clockwise. The inside must not depend on the direction, so the line
         // is cut at x = -1 and x = 1 as with the plain square.
         b.line(-5, 0, 5, 0).clip = b.boundary({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
     },
     {"L (-1,0)-(1,0)"}},
    {"TwoBoundaryChain",
     [](RecordBuilder& b) { b.line(-5, 0, 5, 0).clip = b.square(-1, -1, 1, 1, b.square(0, -2, 2, 2)); },
     {"L (0,0)-(1,0)"}},
    {"DisjointBoundariesClipAll",
     [](RecordBuilder& b) { b.line(-5, 0, 5, 0).clip = b.square(-1, -1, 1, 1, b.square(3, -1, 4, 1)); },
     {}},
    {"LineLeavingAndReentering",
     [](RecordBuilder& b) {
         // A U-shaped region: the line crosses the notch.
         b.line(-5, 1.5, 5, 1.5).clip =
             b.boundary({{-3, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 1}, {-1, 1}, {-1, 2}, {-3, 2}});
     },
     {"L (-3,1.5)-(-1,1.5)", "L (1,1.5)-(3,1.5)"}},
    {"ClippedLineIgnoresBulge",
     [](RecordBuilder& b) { b.line(-5, 0, 5, 0, 1.0).clip = b.square(-1, -1, 1, 1); },
     {"L (-1,0)-(1,0)"}},
    {"CircleInsideClip",
     [](RecordBuilder& b) { b.circle(0, 0, 0.5).clip = b.square(-1, -1, 1, 1); },
     {"C (0,0) r=0.5"}},
    {"CircleAcrossClip",
     [](RecordBuilder& b) { b.circle(1, 0, 0.5).clip = b.square(-1, -1, 1, 1); },
     {"A (1,0) r=0.5 90..180", "A (1,0) r=0.5 180..-90"}},
    {"FullArcAcrossClipIsClippedCircle",
     [](RecordBuilder& b) { b.arc(1, 0, 0.5, 0, 0, kTwoPi).clip = b.square(-1, -1, 1, 1); },
     {"A (1,0) r=0.5 90..180", "A (1,0) r=0.5 180..-90"}},
    // A 340-degree arc through a vertical strip: three pieces, in order along the arc.
    {"MajorArcClippedInOrder",
     [](RecordBuilder& b) { b.arc(0, 0, 1, 100, 80, 340 * kDeg).clip = b.square(-0.5, -2, 0.5, 2); },
     {"A (0,0) r=1 100..120", "A (0,0) r=1 -120..-60", "A (0,0) r=1 60..80"}},
    {"PolylineInsideClipBox",
     [](RecordBuilder& b) {
         // Lies wholly inside the clip, so the segment has to come through unchanged.
         b.polyline(WQ_KIND_POLYLINE, {{0, 0}, {0.5, 0}}, false).clip = b.square(-1, -1, 1, 1);
     },
     {"L (0,0)-(0.5,0)"}},
    {"PolylineClipped",
     [](RecordBuilder& b) {
         // The first edge is cut at x = 1; the second runs along x = 2, outside the clip, and
         // leaves nothing behind.
         b.polyline(WQ_KIND_POLYLINE, {{0, 0}, {2, 0}, {2, 0.5}}, false).clip = b.square(-1, -1, 1, 1);
     },
     {"L (0,0)-(1,0)"}},
    // The vertices lie inside the clip, but the bulge bows the arc out of it below.
    {"PolylineBulgingOutOfClipIsCut",
     [](RecordBuilder& b) {
         // With a chord of 1 and a bulge of 3 the radius is 1 * (1 + 9) / 12 = 0.8333 and the
         // centre (0,-0.6667), so the arc reaches down to y = -1.5. It crosses the clip's lower
         // side y = -1 at -156.4218 and -23.5782 degrees, and the part between is taken out. A
         // test of the vertices alone would miss this.
         b.polyline(WQ_KIND_POLYLINE, {{-0.5, 0, 3.0}, {0.5, 0}}, false).clip = b.square(-1, -1, 1, 1);
     },
     {"A (0,-0.6667) r=0.8333 126.8699..-156.4218", "A (0,-0.6667) r=0.8333 -23.5782..53.1301"}},
    {"MergedPolylineClipped",
     [](RecordBuilder& b) {
         // Merging and clipping together must give a single line; the vertex at (0,0) leaves no
         // break in it.
         b.polyline(WQ_KIND_PATH, {{-2, 0}, {0, 0}, {2, 0}}, false).clip = b.square(-1, -1, 1, 1);
     },
     {"L (-1,0)-(1,0)"}},
    {"TextInsideClip",
     [](RecordBuilder& b) { b.text(u"a", 0, 0, 0.5).clip = b.square(-2, -2, 2, 2); },
     {"T 'a' (0,0) h=0.5 at (0,0)"}},
    // A text crossing the clip's border keeps the clip to be cut at where it is drawn, wherever its
    // insertion point lies; one wholly outside is left out.
    {"TextCrossingClipIsCut",
     [](RecordBuilder& b) { b.text(u"abcd", 0, 0, 1).clip = b.square(-1, -1, 1, 1); },
     {"T 'abcd' (0,0) h=1 at (0,0) cut [4]"}},
    {"TextReachingIntoClipIsCut",
     [](RecordBuilder& b) { b.text(u"abcdefgh", -3, 0, 1).clip = b.square(-1, -1, 1, 1); },
     {"T 'abcdefgh' (-3,0) h=1 at (-3,0) cut [4]"}},
    {"TextOutsideClip", [](RecordBuilder& b) { b.text(u"ab", 2, 0, 1).clip = b.square(-1, -1, 1, 1); }, {}},
    {"TextInClipBoxButOutsideRegion",
     [](RecordBuilder& b) {
         // The text covers x 0.8 to 2.8 and y 0.8 to 1.8, which overlaps the box around the
         // triangle. The triangle itself ends at the diagonal x + y = 0, so the text lies outside;
         // comparing boxes would not be enough.
         b.text(u"ab", 0.8, 0.8, 1).clip = b.boundary({{-1, -1}, {1, -1}, {-1, 1}});
     },
     {}},
    // Inverted clips hide what lies inside the boundary and show what lies outside.
    {"InvertedClipKeepsTheOutside",
     [](RecordBuilder& b) { b.line(-5, 0, 5, 0).clip = inverted(b.square(-1, -1, 1, 1)); },
     {"L (-5,0)-(-1,0)", "L (1,0)-(5,0)"}},
    {"InvertedClipWithinAnOrdinaryOne",
     [](RecordBuilder& b) {
         // What shows lies inside the outer square and outside the inverted one, so the line keeps
         // -3 to -1 and 1 to 3.
         b.line(-5, 0, 5, 0).clip = inverted(b.square(-1, -1, 1, 1, b.square(-3, -3, 3, 3)));
     },
     {"L (-3,0)-(-1,0)", "L (1,0)-(3,0)"}},
    {"InvertedClipHidesWhatIsInside",
     [](RecordBuilder& b) {
         // A line, a circle, a text and a fill, each within the hidden square. Nothing is left of
         // them, yet none counts as skipped, because being hidden is not an error.
         b.line(-0.5, 0.2, 0.5, 0.2).clip = inverted(b.square(-1, -1, 1, 1));
         b.circle(0, 0, 0.5).clip = inverted(b.square(-1, -1, 1, 1));
         b.text(u"a", -0.5, -0.5, 0.5).clip = inverted(b.square(-1, -1, 1, 1));
         b.hatch(WQ_KIND_FILL, {{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}}}).clip =
             inverted(b.square(-1, -1, 1, 1));
     },
     {}},
    {"InvertedClipLeavesWhatIsBesideWhole",
     [](RecordBuilder& b) {
         // Entities that do not touch the hidden square must keep their form: the circle stays a
         // circle and is not split into arcs, and the text has no cut.
         b.line(3, 3, 4, 4).clip = inverted(b.square(-1, -1, 1, 1));
         b.circle(5, 5, 1).clip = inverted(b.square(-1, -1, 1, 1));
         b.text(u"ab", 5, 0, 1).clip = inverted(b.square(-1, -1, 1, 1));
     },
     {"L (3,3)-(4,4)", "C (5,5) r=1", "T 'ab' (5,0) h=1 at (5,0)"}},
    {"CircleAroundInvertedClipIsCut",
     [](RecordBuilder& b) { b.circle(1, 0, 0.5).clip = inverted(b.square(-1, -1, 1, 1)); },
     {"A (1,0) r=0.5 0..90", "A (1,0) r=0.5 -90..0"}},
    {"TextCrossingInvertedClipIsCut",
     [](RecordBuilder& b) { b.text(u"abcd", 0, 0, 1).clip = inverted(b.square(-1, -1, 1, 1)); },
     {"T 'abcd' (0,0) h=1 at (0,0) cut [4,4]"}},
    {"FillAroundInvertedClipGetsAHole",
     [](RecordBuilder& b) {
         // The hidden square lies wholly inside the fill and becomes a second loop of the same
         // entity, so the box stays that of the outer loop.
         b.hatch(WQ_KIND_FILL, {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}}).clip =
             inverted(b.square(-1, -1, 1, 1));
     },
     {"H [4,4] box(-2,-2,2,2) aux=0 solid=1"}},
    {"PatternHatchAcrossInvertedClip",
     [](RecordBuilder& b) {
         // The clip hides the corner from (0,0) to (1,1), which turns the square into an L shape
         // with six corners. The pattern line at y = 0.5 keeps its part from x = 1 to 2, so one
         // line remains.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{{0, 0.5}, {2, 0.5}}}).clip =
             inverted(b.square(-1, -1, 1, 1));
     },
     {"H [6] box(0,0,2,2) aux=1 solid=0"}},
    {"PatternHatchClipped",
     [](RecordBuilder& b) {
         // The area shrinks to the quarter from (0,0) to (1,1), and its pattern line is cut with
         // it; a hatch stays unsolid as long as a pattern line is left.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{{0, 0.5}, {2, 0.5}}}).clip =
             b.square(-1, -1, 1, 1);
     },
     {"H [4] box(0,0,1,1) aux=1 solid=0"}},
    // Pieces of no length are the dots of a dotted pattern: kept, and cut by a clip like a point.
    {"PatternHatchDots",
     [](RecordBuilder& b) {
         // Each pattern line starts and ends at the same point. Dropping such pieces as empty
         // would lose the pattern and turn the hatch solid.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
                 {{{0.5, 0.5}, {0.5, 0.5}}, {{1.5, 1.5}, {1.5, 1.5}}});
     },
     {"H [4] box(0,0,2,2) aux=2 solid=0"}},
    {"PatternHatchDotsClipped",
     [](RecordBuilder& b) {
         // The dot at (0.5,0.5) lies in the clip and stays, the one at (1.5,1.5) goes, hence
         // aux=1.
         b.hatch(WQ_KIND_HATCH, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
                 {{{0.5, 0.5}, {0.5, 0.5}}, {{1.5, 1.5}, {1.5, 1.5}}})
             .clip = b.square(-1, -1, 1, 1);
     },
     {"H [4] box(0,0,1,1) aux=1 solid=0"}},
    {"PatternHatchOutsideClip",
     [](RecordBuilder& b) {
         // Nothing of the area lies in the clip, so no entity is made, not even an empty one.
         b.hatch(WQ_KIND_HATCH, {{{5, 5}, {6, 5}, {6, 6}, {5, 6}}}).clip = b.square(-1, -1, 1, 1);
     },
     {}},
    {"FilledAreaInsideClip",
     [](RecordBuilder& b) {
         // A triangle wholly inside the clip keeps its three corners and its box.
         b.hatch(WQ_KIND_FILL, {{{0, 0}, {0.5, 0}, {0.5, 0.5}}}).clip = b.square(-1, -1, 1, 1);
     },
     {"H [3] box(0,0,0.5,0.5) aux=0 solid=1"}},
    {"FilledAreaApartFromClip",
     [](RecordBuilder& b) {
         b.hatch(WQ_KIND_FILL, {{{5, 5}, {6, 5}, {6, 6}}}).clip = b.square(-1, -1, 1, 1);
     },
     {}},
    {"FilledAreaClipped",
     [](RecordBuilder& b) {
         // The solid square is cut to the overlap with the clip, from (0,0) to (1,1), and stays
         // one loop of four corners.
         b.hatch(WQ_KIND_FILL, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}).clip = b.square(-1, -1, 1, 1);
     },
     {"H [4] box(0,0,1,1) aux=0 solid=1"}},

    // Other kinds and malformed records.
    {"UnknownKindIgnored", [](RecordBuilder& b) { b.add(WQ_KIND_LAYER); }, {}},
    {"PolylineWithoutVertices",
     [](RecordBuilder& b) {
         // Two vertices were announced but the array is null. That is malformed and counts as
         // skipped, while a polyline built with no vertices simply yields nothing.
         b.polyline(WQ_KIND_POLYLINE, {{0, 0}, {1, 0}}, false).vertices = nullptr;
     },
     {},
     1},
    {"MergedPolylineWithoutVertices",
     [](RecordBuilder& b) {
         // The merging kinds must refuse a missing array in the same way as the plain polyline.
         b.polyline(WQ_KIND_PATH, {{0, 0}, {1, 0}}, false).vertices = nullptr;
     },
     {},
     1},
    {"LineWithoutEnd", [](RecordBuilder& b) { b.line(0, 0, 1, 0).point1 = nullptr; }, {}, 1},
    {"TextWithoutPosition", [](RecordBuilder& b) { b.text(u"ab", 0, 0, 1).point0 = nullptr; }, {}, 1},
    {"HatchWithNullLoop",
     [](RecordBuilder& b) {
         WQDXFRecord& r = b.hatch(WQ_KIND_FILL, {{{0, 0}, {1, 0}, {1, 1}}, {{2, 2}, {3, 2}, {3, 3}}});
         // One bad loop rejects the whole record: the intact first loop must not be drawn on its
         // own.
         r.loops[1] = nullptr;
     },
     {},
     1},
    {"HatchWithNegativeLoopCount",
     [](RecordBuilder& b) {
         WQDXFRecord& r = b.hatch(WQ_KIND_FILL, {{{0, 0}, {1, 0}, {1, 1}}});
         // A loop carries its count in its own first point, so a negative one has to be caught
         // before it is used to read further points.
         r.loops[0][0].loopCount = -3;
     },
     {},
     1},
    {"PatternCountWithoutPoints",
     [](RecordBuilder& b) {
         WQDXFRecord& r = b.hatch(WQ_KIND_HATCH, {{{0, 0}, {1, 0}, {1, 1}}});
         // Five pattern lines are announced with no points behind them. The record is rejected and
         // does not fall back to a solid hatch, as it would with no pattern at all.
         r.patternCount = 5;
     },
     {},
     1},
    {"NegativePatternCount",
     [](RecordBuilder& b) {
         WQDXFRecord& r = b.hatch(WQ_KIND_HATCH, {{{0, 0}, {1, 0}, {1, 1}}}, {{{0, 0}, {1, 0}}});
         // Here the points are present and only the count is wrong; a negative count is not taken
         // as "no pattern".
         r.patternCount = -1;
     },
     {},
     1},
    {"ClipBoundaryWithoutVertices",
     [](RecordBuilder& b) {
         WQDXFRecord* clip = b.square(-1, -1, 1, 1);
         // When the clip cannot be read, the line is dropped and counted; it must not appear
         // unclipped.
         clip->boundary = nullptr;
         b.line(-5, 0, 5, 0).clip = clip;
     },
     {},
     1},
    {"ClipBoundaryOfTwoPoints",
     [](RecordBuilder& b) {
         // Two points enclose no region. In a clip this makes the record malformed, whereas a
         // hatch loop of two points is just left out.
         b.line(-5, 0, 5, 0).clip = b.boundary({{-1, -1}, {1, 1}});
     },
     {},
     1},
    {"ClipChainCycle",
     [](RecordBuilder& b) {
         WQDXFRecord* clip = b.square(-1, -1, 1, 1);
         // The boundary links to itself, so following the chain to its end would run forever. The
         // conversion has to stop and count the record once.
         clip->clip = clip;
         b.line(-5, 0, 5, 0).clip = clip;
     },
     {},
     1},
    {"BadRecordDoesNotStopTheNext",
     [](RecordBuilder& b) {
         // The first line is broken, the second is whole: one is skipped, and the other must still
         // arrive.
         b.line(0, 0, 1, 0).point1 = nullptr;
         b.line(0, 0, 1, 0);
     },
     {"L (0,0)-(1,0)"},
     1},
};

// Uses the case names as they are, so a new case needs nothing more than its entry in the table.
INSTANTIATE_TEST_SUITE_P(Records, ConversionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- attributes ----

class RecordAttributesTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so records and entities do not carry
    // over from one test to the next.
    RecordBuilder b;
    GCadModel model;
};

// The record has red in its lowest byte and the model has it in the highest of the three, so
// 0x00123456 becomes 0x563412. Black turns into white, 0xFFFFFF.
TEST_F(RecordAttributesTest, ColourBytesSwappedAndBlackStoredAsWhite)
{
    struct
    {
        uint32_t in;
        int out;
    } const table[] = {
        {0x000000FF, 0xFF0000}, {0x00FF0000, 0x0000FF}, {0x0000FF00, 0x00FF00},
        {0x00123456, 0x563412}, {0x00000000, 0xFFFFFF},
    };
    GCadRecordConverter converter(&model, nullptr);
    for (const auto& row : table) {
        WQDXFRecord& r = b.line(0, 0, 1, 0);
        r.color = row.in;
        converter.convert(r);
    }
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    // Relies on entities coming out in the order their records were converted, so the same table
    // can be walked a second time beside the iterator.
    for (const auto& row : table) {
        ASSERT_TRUE(it->moveNext());
        EXPECT_EQ(it->current()->getColor(), row.out) << std::hex << row.in;
    }
}

TEST_F(RecordAttributesTest, ColourRewrittenInPlaceForEveryKind)
{
    GCadRecordConverter converter(&model, nullptr);
    // A kind that yields no entity, which shows that the colour is rewritten before or apart from
    // the choice by kind. The caller's record is changed by the conversion.
    WQDXFRecord& r = b.add(99);
    r.color = 0x000000FF;
    converter.convert(r);
    EXPECT_EQ(r.color, 0x00FF0000u);
    EXPECT_EQ(model.getEdoCount(), 0);
}

// The width is a float in the record and a double in the entity; 0.5 is exact in both, so the
// comparison is not upset by rounding.
TEST_F(RecordAttributesTest, LineTypeAndWidthCarriedOver)
{
    GCadRecordConverter converter(&model, nullptr);
    WQDXFRecord& r = b.line(0, 0, 1, 0);
    r.lineType = WQ_LT_DASHDOT;
    r.lineWidth = 0.5f;
    converter.convert(r);
    auto* line = dynamic_cast<ICadLineEdo*>(firstEdo(model));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getLineType(), WQ_LT_DASHDOT);
    EXPECT_DOUBLE_EQ(line->getLineWidth(), 0.5);
}

// A polyline with width: each segment's line carries its own filled outline (mitred at the shared corner,
// cut to a clip region); the line itself is what it would be without width.
TEST_F(RecordAttributesTest, WideSegmentsCarryTheirOutlinesCutToTheClip)
{
    GCadRecordConverter converter(&model, nullptr);
    // Two widths for each vertex, so six for three vertices. The record only points at this
    // vector, which therefore has to outlive the conversion.
    const std::vector<double> widths(6, 0.5);
    WQDXFRecord& corner = b.polyline(WQ_KIND_POLYLINE, {{0, 0}, {2, 0}, {2, 2}}, false);
    corner.widths = widths.data();
    converter.convert(corner);
    converter.convert(b.polyline(WQ_KIND_POLYLINE, {{0, 5}, {2, 5}}, false));
    std::vector<ICadLineEdo*> lines;
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    while (it->moveNext())
        lines.push_back(dynamic_cast<ICadLineEdo*>(it->current()));
    // Two lines from the corner and one from the polyline without width, in that order.
    ASSERT_EQ(lines.size(), 3u);
    // The outer sides y = -0.25 and x = 2.25 meet at (2.25, -0.25): each segment holds the half of the
    // corner on its side of the diagonal.
    const QPointF inCorner[2] = {{2.15, -0.2}, {2.2, -0.15}};
    // The diagonal of the corner runs along x + y = 2. The first point adds up to 1.95 and belongs
    // to the first segment, the second to 2.05 and belongs to the next one.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lines[size_t(i)]);
        ASSERT_EQ(lines[size_t(i)]->getWidthOutline().size(), 1);
        EXPECT_TRUE(lines[size_t(i)]->getWidthOutline()[0].containsPoint(inCorner[i], Qt::OddEvenFill)) << i;
    }
    // The outline reaches out to x = 2.25 at the corner, but the line itself must still end at the
    // vertex.
    EXPECT_EQ(lines[0]->getStartPoint().x, 0.0);
    EXPECT_EQ(lines[0]->getEndPoint().x, 2.0);
    EXPECT_TRUE(lines[2]->getWidthOutline().isEmpty()) << "a polyline without width has no outline";

    // The outline of the first piece of a straight wide polyline from x0 to x1 along y = 0, under a clip.
    const auto clippedBand = [&](double x0, double x1, double width, WQDXFRecord* clip) {
        // A model of its own for each call, so firstEdo finds this band. The outline is returned
        // by value, since the entity goes away with the model. If no line comes out the result is
        // empty, which is why the callers check for that before looping over it.
        GCadModel clipped;
        GCadRecordConverter converter(&clipped, nullptr);
        const std::vector<double> widths(4, width);
        WQDXFRecord& band = b.polyline(WQ_KIND_POLYLINE, {{x0, 0}, {x1, 0}}, false);
        band.widths = widths.data();
        band.clip = clip;
        converter.convert(band);
        auto* piece = dynamic_cast<ICadLineEdo*>(firstEdo(clipped));
        return piece ? piece->getWidthOutline() : QVector<QPolygonF>();
    };
    // A band from -5 to 5 under a clip 2 wide: no loop may be wider than the clip, apart from
    // rounding.
    const QVector<QPolygonF> crossing = clippedBand(-5, 5, 1.0, b.square(-1, -1, 1, 1));
    ASSERT_FALSE(crossing.isEmpty());
    for (const QPolygonF& loop : crossing)
        EXPECT_LE(loop.boundingRect().width(), 2.0 + 1e-9);

    // A band whose centre line lies inside the clip is still cut where its width reaches past the clip.
    const QVector<QPolygonF> within = clippedBand(-0.5, 0.5, 4.0, b.square(-1, -1, 1, 1));
    // The band is 4 wide and reaches from y = -2 to 2, while the clip ends at -1 and 1. Testing
    // only the centre line against the clip would leave the outline uncut.
    ASSERT_FALSE(within.isEmpty());
    for (const QPolygonF& loop : within)
        EXPECT_LE(loop.boundingRect().height(), 2.0 + 1e-9);

    // An inverted clip takes the middle out of the band and leaves both ends.
    const QVector<QPolygonF> holed = clippedBand(-5, 5, 1.0, inverted(b.square(-1, -1, 1, 1)));
    // The ends may come as separate loops, so each has its own flag. Both are looked for in the
    // outline of the first piece alone, which has to hold what is left of the whole band.
    bool end[2] = {false, false};
    for (const QPolygonF& loop : holed) {
        EXPECT_FALSE(loop.containsPoint(QPointF(0, 0.25), Qt::OddEvenFill)) << "the band inside the clip";
        end[0] = end[0] || loop.containsPoint(QPointF(-4, 0.25), Qt::OddEvenFill);
        end[1] = end[1] || loop.containsPoint(QPointF(4, 0.25), Qt::OddEvenFill);
    }
    EXPECT_TRUE(end[0] && end[1]);
}

// Five records with two names must give two layers, and each line has to carry the id of the layer
// its record named.
TEST_F(RecordAttributesTest, LayersByNameOnceEach)
{
    GCadRecordConverter converter(&model, nullptr);
    const char16_t* names[] = {u"Walls", u"Doors", u"Walls", u"Walls", u"Doors"};
    for (const char16_t* name : names) {
        WQDXFRecord& r = b.line(0, 0, 1, 0);
        r.layerName = b.str(name);
        converter.convert(r);
    }
    ICadLayers* layers = model.getLayers();
    ASSERT_EQ(layers->size(), 2);
    ICadLayer* walls = layers->findByName("Walls");
    ICadLayer* doors = layers->findByName("Doors");
    ASSERT_TRUE(walls && doors);
    EXPECT_NE(walls->getId(), doors->getId());
    std::unique_ptr<ICadEdoIterator> it(model.createIterator());
    for (const char16_t* name : names) {
        ASSERT_TRUE(it->moveNext());
        EXPECT_EQ(it->current()->getLayer(),
                  QString::fromUtf16(name) == "Walls" ? walls->getId() : doors->getId());
    }
}

// The layer is created in the model but takes the id that the shared table holds under the same
// name. A name the table lacks still gets a layer in the model and must not be added to the table.
TEST_F(RecordAttributesTest, NewLayerTakesSharedLayersId)
{
    GCadLayers shared;
    ICadLayer* sharedLayer = shared.createLayer("Dims");
    sharedLayer->setId(4242);
    shared.addLayer(sharedLayer);

    GCadRecordConverter converter(&model, &shared);
    WQDXFRecord& r = b.circle(0, 0, 1);
    r.layerName = b.str(u"Dims");
    converter.convert(r);
    WQDXFRecord& other = b.circle(0, 0, 1);
    other.layerName = b.str(u"Other");
    converter.convert(other);

    ICadLayer* dims = model.getLayers()->findByName("Dims");
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->getId(), 4242);
    EXPECT_EQ(firstEdo(model)->getLayer(), 4242);
    EXPECT_EQ(shared.size(), 1) << "the shared table is only read";
    ASSERT_NE(model.getLayers()->findByName("Other"), nullptr);
}

// A layer already in the model is found by name and keeps its id of 77, so no second "Axis"
// appears.
TEST_F(RecordAttributesTest, ExistingModelLayerIsReused)
{
    ICadLayer* existing = model.getLayers()->createLayer("Axis");
    existing->setId(77);
    model.getLayers()->addLayer(existing);
    GCadRecordConverter converter(&model, nullptr);
    WQDXFRecord& r = b.line(0, 0, 1, 0);
    r.layerName = b.str(u"Axis");
    converter.convert(r);
    EXPECT_EQ(model.getLayers()->size(), 1);
    EXPECT_EQ(firstEdo(model)->getLayer(), 77);
}

// The trailing space is dropped behind non-Latin characters too. Height and rotation are values a
// float holds exactly, so they can be compared closely.
TEST_F(RecordAttributesTest, TextKeepsFontHeightAndRotation)
{
    GCadRecordConverter converter(&model, nullptr);
    WQDXFRecord& r = b.text(u"\u4E2D\u6587 ", 1, 2, 2.5);
    r.rotation = 0.5f;
    converter.convert(r);
    auto* text = dynamic_cast<ICadTextEdo*>(firstEdo(model));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), QString::fromUtf16(u"\u4E2D\u6587"));
    EXPECT_EQ(text->getFontName(), "txt.shx");
    EXPECT_DOUBLE_EQ(text->getHeight(), 2.5);
    EXPECT_DOUBLE_EQ(text->getAngle(), 0.5);
    EXPECT_FALSE(text->getBox().IsNull());
}

// Without fonts a text is as wide as its height times its characters: "ab" 1 high is 2 wide.
TEST_F(RecordAttributesTest, TextsPlacedAsTheirAlignmentAndFlagsSay)
{
    // The plain text covers (0,0) to (2,1). With its second point at (1,0), fit halves the width
    // alone and aligned halves the height too, giving 0.5. Backwards mirrors x, so 0..2 becomes
    // -2..0, and upside down mirrors y.
    struct
    {
        const char* name;
        int hAlign;
        bool second;
        int flags;
        Box2d box;
    } const table[] = {
        {"fit squeezes the width", 5, true, 0, Box2d(0, 0, 1, 1)},
        {"aligned scales both", 3, true, 0, Box2d(0, 0, 1, 0.5)},
        {"backwards", 0, false, WQ_TEXT_BACKWARDS, Box2d(-2, 0, 0, 1)},
        {"upside down", 0, false, WQ_TEXT_UPSIDE_DOWN, Box2d(0, -1, 2, 0)},
        // Mirrored about its alignment point: a right-aligned backwards text runs on to the right.
        {"both, right-aligned", 2, false, WQ_TEXT_BACKWARDS | WQ_TEXT_UPSIDE_DOWN, Box2d(0, -1, 2, 0)},
    };
    // A model for each row, so that firstEdo returns the text of this row.
    for (const auto& row : table) {
        GCadModel own;
        GCadRecordConverter converter(&own, nullptr);
        WQDXFRecord& r = b.text(u"ab", 0, 0, 1, row.hAlign, 0);
        // Sets the distance the text has to fill to 1, half its natural width; the other rows
        // leave the record's second point alone.
        if (row.second)
            r.point1 = b.vertex(1, 0);
        r.textFlags = static_cast<uint8_t>(row.flags);
        converter.convert(r);
        auto* text = dynamic_cast<ICadTextEdo*>(firstEdo(own));
        ASSERT_NE(text, nullptr) << row.name;
        EXPECT_EQ(text->getText(), QStringLiteral("ab")) << row.name;
        const Box2d box = text->getBox();
        EXPECT_NEAR(box.minx, row.box.minx, 1e-9) << row.name;
        EXPECT_NEAR(box.miny, row.box.miny, 1e-9) << row.name;
        EXPECT_NEAR(box.maxx, row.box.maxx, 1e-9) << row.name;
        EXPECT_NEAR(box.maxy, row.box.maxy, 1e-9) << row.name;
    }
}

TEST_F(RecordAttributesTest, MTextRunsKeepThePlainTextAndGrowTheBox)
{
    GCadRecordConverter converter(&model, nullptr);
    WQDXFRecord& r = b.text(u"ab cd", 0, 0, 1);
    r.kind = WQ_KIND_MTEXT;
    // A run begins with its start, its length and its height factor. The two cover the five
    // characters without a gap: "ab " at normal height and "cd" at twice that height.
    const WQDXFTextRun runs[] = {{0, 3, 1.0f, 0x0000FF, 1, WQ_STACK_NONE, {}, 0, {}, 1.0f, 0.0f},
                                 {3, 2, 2.0f, 0, 0, WQ_STACK_NONE, {}, 0, {}, 1.0f, 0.0f}};
    r.runs = runs;
    r.runCount = 2;
    converter.convert(r);
    auto* text = dynamic_cast<ICadTextEdo*>(firstEdo(model));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), QStringLiteral("ab cd")); // compared as the plain text
    const Box2d box = text->getBox();
    // At a single height the text would reach about 1, so passing 1.5 shows that the height of the
    // second run went into the box.
    EXPECT_GT(box.maxy, 1.5); // the double-height run
}

// Lines, width, slant and face are the viewer's: the compare views draw such runs as the plain text.
TEST_F(RecordAttributesTest, MTextRunsOfTheViewersFormatsStayOnePieceInTheCompareViews)
{
    // In the first case the runs differ only in underline, width and slant, so no run is kept. In
    // the second the coloured first character stays a run, and the two after it, which differ only
    // in bold, join into one from 1 with length 4.
    const struct
    {
        std::vector<WQDXFTextRun> runs;
        std::vector<std::pair<int, int>> kept; // start and length
    } cases[] = {
        {{{0, 2, 1.0f, 0, 0, WQ_STACK_NONE, {}, WQ_RUN_UNDERLINE, {}, 1.0f, 0.0f},
          {2, 3, 1.0f, 0, 0, WQ_STACK_NONE, {}, 0, {}, 2.0f, 0.3f}},
         {}},
        {{{0, 1, 1.0f, 0x0000FF, 1, WQ_STACK_NONE, {}, 0, {}, 1.0f, 0.0f},
          {1, 2, 1.0f, 0, 0, WQ_STACK_NONE, {}, WQ_RUN_BOLD, {}, 1.0f, 0.0f},
          {3, 2, 1.0f, 0, 0, WQ_STACK_NONE, {}, 0, {}, 1.0f, 0.0f}},
         {{0, 1}, {1, 4}}},
    };
    for (const auto& c : cases) {
        GCadModel own;
        GCadRecordConverter converter(&own, nullptr);
        WQDXFRecord& r = b.text(u"ab cd", 0, 0, 1);
        r.kind = WQ_KIND_MTEXT;
        r.runs = c.runs.data();
        r.runCount = static_cast<int32_t>(c.runs.size());
        converter.convert(r);
        // Cast to the concrete class, as the test reads the runs through it and not through the
        // text interface used elsewhere.
        auto* text = dynamic_cast<GCadTextEdo*>(firstEdo(own));
        ASSERT_NE(text, nullptr);
        std::vector<std::pair<int, int>> kept;
        for (const caddb::TextRun& run : text->runs())
            kept.emplace_back(run.start, run.length);
        EXPECT_EQ(kept, c.kept);
    }
}

// The first pattern line is cut at the clip's side x = 1; the second, from (3,3) to (4,4), lies
// outside and is dropped, so one is left. The coordinates are checked here because the table's
// strings give only the number of pattern lines.
TEST_F(RecordAttributesTest, ClippedHatchPatternLinesAreClipped)
{
    GCadRecordConverter converter(&model, nullptr);
    WQDXFRecord& r =
        b.hatch(WQ_KIND_HATCH, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{{0, 0.5}, {2, 0.5}}, {{3, 3}, {4, 4}}});
    r.clip = b.square(-1, -1, 1, 1);
    converter.convert(r);
    auto* hatch = dynamic_cast<ICadHatchEdo*>(firstEdo(model));
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(hatch->getAuxList().size(), 1u);
    const HarlDiffer::CurveSegment& seg = hatch->getAuxList()[0];
    EXPECT_NEAR(seg.start.x, 0.0, 1e-9);
    EXPECT_NEAR(seg.end.x, 1.0, 1e-9);
    EXPECT_NEAR(seg.start.y, 0.5, 1e-9);
    EXPECT_FALSE(hatch->isSolid());
}

// The callback receives its converter as a context pointer, so it has to check both pointers
// before using either. It returns 0 in both cases and the model stays empty.
TEST_F(RecordAttributesTest, NullRecordOrContextIsHarmless)
{
    WQDXFRecord& r = b.line(0, 0, 1, 0);
    EXPECT_EQ(GCadRecordConverter::onRecord(&r, nullptr), 0);
    GCadRecordConverter converter(&model, nullptr);
    EXPECT_EQ(GCadRecordConverter::onRecord(nullptr, &converter), 0);
    EXPECT_EQ(model.getEdoCount(), 0);
}

} // namespace
