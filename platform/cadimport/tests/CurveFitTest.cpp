// Curves the records cannot carry as such: circular ellipses become circles and arcs, every other curve
// arrives as a few arcs and straight pieces fitted to it within the chord tolerance.

#include "CurveFlattener.h"
#include "SplineSamples.h"
#include "TestSupport.h"

#include <algorithm>
#include <functional>

namespace {

using Curve = std::function<wqcad::Vec2(double)>; // the exact curve over [0, 1]

// Codes 11 and 21 hold the end of the major axis relative to the centre, 40 the ratio of minor to
// major axis, and 41 and 42 the start and end parameters in radians.
QByteArray ellipse(double cx, double cy, double mx, double my, double ratio, double p0, double p1,
                   const QByteArray& extra = {})
{
    return G(0, "ELLIPSE") + G(8, "0") + extra + G(10, cx) + G(20, cy) + G(30, 0.0) + G(11, mx) + G(21, my) +
           G(31, 0.0) + G(40, ratio) + G(41, p0) + G(42, p1);
}

// Unequal factors turn circles in the block into ellipses and the other way round; a negative
// factor mirrors the block and reverses the sense in which its curves run.
QByteArray scaledInsert(const QByteArray& name, double x, double y, double sx, double sy)
{
    return G(0, "INSERT") + G(8, "0") + G(2, name) + G(10, x) + G(20, y) + G(30, 0.0) + G(41, sx) +
           G(42, sy) + G(43, 1.0);
}

// One definition gives both the DXF text the reader parses and the exact curve its result is
// measured against. There must be ctrl.size() + degree + 1 knots, and weights is either empty or
// holds one weight per control point.
struct Nurbs
{
    int degree;
    std::vector<double> knots;
    std::vector<wqcad::Vec2> ctrl;
    std::vector<double> weights;

    QByteArray dxf() const
    {
        // Flag 8 marks a planar spline, and 12 adds 4 for a rational one, so the flag agrees with
        // whether weights are written below.
        QByteArray s = G(0, "SPLINE") + G(8, "0") + G(70, weights.empty() ? 8 : 12) + G(71, degree) +
                       G(72, static_cast<int>(knots.size())) + G(73, static_cast<int>(ctrl.size())) +
                       G(74, 0);
        for (double k : knots)
            s += G(40, k);
        for (double w : weights)
            s += G(41, w);
        for (const wqcad::Vec2& p : ctrl)
            s += G(10, p.x) + G(20, p.y) + G(30, 0.0);
        return s;
    }

    // Cox-de Boor, written out independently of the reader.
    double basis(size_t i, int p, double u) const
    {
        if (p == 0) {
            // Knot spans are half open, so the final knot would belong to none of them. It is
            // given to the last span that is not empty: with the knots 0 0 0 0 1 2 3 4 4 4 4 and u
            // = 4 that is i = 6, from 3 to 4. Without this the weights at t = 1 would sum to 0 and
            // curve() would divide by it.
            const bool last = u == knots.back() && knots[i + 1] == knots.back() && knots[i] < knots[i + 1];
            return (knots[i] <= u && u < knots[i + 1]) || last ? 1.0 : 0.0;
        }
        double v = 0.0;
        // Repeated knots make the denominator zero; such a term counts as 0 and is left out.
        if (knots[i + static_cast<size_t>(p)] > knots[i])
            v += (u - knots[i]) / (knots[i + static_cast<size_t>(p)] - knots[i]) * basis(i, p - 1, u);
        if (knots[i + static_cast<size_t>(p) + 1] > knots[i + 1])
            v += (knots[i + static_cast<size_t>(p) + 1] - u) /
                 (knots[i + static_cast<size_t>(p) + 1] - knots[i + 1]) * basis(i + 1, p - 1, u);
        return v;
    }

    Curve curve() const
    {
        // The function keeps a pointer to this Nurbs, which must therefore outlive it; that is why
        // the splines in fitCases are static.
        return [this](double t) {
            // Maps t from [0, 1] to the range where the spline is defined, from knots[degree] to
            // knots[ctrl.size()]. For the cubic below these are knots 3 and 7, with the values 0
            // and 4, so t = 0.5 gives u = 2.
            const double u = knots[static_cast<size_t>(degree)] +
                             t * (knots[ctrl.size()] - knots[static_cast<size_t>(degree)]);
            // Dividing by the summed weights makes the curve rational. With no weights given the
            // basis functions sum to 1 and the division changes nothing beyond rounding.
            double x = 0, y = 0, w = 0;
            for (size_t i = 0; i < ctrl.size(); ++i) {
                const double b = basis(i, degree, u) * (weights.empty() ? 1.0 : weights[i]);
                x += b * ctrl[i].x;
                y += b * ctrl[i].y;
                w += b;
            }
            return wqcad::Vec2{x / w, y / w};
        };
    }
};

double distanceToSegment(wqcad::Vec2 q, const Pt& a, const Pt& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The clamp keeps the nearest point on the segment: for a = (0,0), b = (10,0) and q = (12,0),
    // t is cut from 1.2 to 1 and the distance is 2. A segment of no length takes t = 0 and gives
    // the distance to a.
    const double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
}

std::vector<std::pair<Pt, Pt>> pieces(const Rec& r)
{
    std::vector<std::pair<Pt, Pt>> out;
    // Written as i + 1 < size so that an empty record does not wrap the unsigned count.
    for (size_t i = 0; i + 1 < r.vertices.size(); ++i)
        out.push_back({r.vertices[i], r.vertices[i + 1]});
    // A closed record does not repeat its first vertex, so the piece back to the start is added
    // here. The bulge of a piece is that of its first vertex. A closed record must have vertices.
    if (r.closed)
        out.push_back({r.vertices.back(), r.vertices.front()});
    return out;
}

// Distance of q to the delivered piece (arcs through fine samples).
double distanceToRecord(wqcad::Vec2 q, const std::vector<std::vector<wqcad::Vec2>>& drawn)
{
    // If nothing was drawn this value is returned as it is, so the tolerance check fails instead
    // of passing on no data.
    double best = 1e300;
    for (const auto& poly : drawn)
        for (size_t i = 0; i + 1 < poly.size(); ++i)
            best =
                std::min(best, distanceToSegment(q, {poly[i].x, poly[i].y}, {poly[i + 1].x, poly[i + 1].y}));
    return best;
}

// Both ways: every point of the exact curve lies within tol of the record, and every point of the record
// within tol of the curve.
void expectWithin(const Rec& r, const Curve& curve, double tol)
{
    // Each piece becomes a fine polyline, so arcs and straight pieces are measured in the same
    // way. The first pass alone would accept a record with an extra detour, the second alone one
    // that covers just part of the curve.
    std::vector<std::vector<wqcad::Vec2>> drawn;
    for (const auto& pc : pieces(r))
        drawn.push_back(pieceSamples(pc.first, pc.second, 400));
    double worst = 0;
    std::vector<wqcad::Vec2> exact;
    const int n = 4000;
    for (int i = 0; i <= n; ++i) {
        exact.push_back(curve(static_cast<double>(i) / n));
        worst = std::max(worst, distanceToRecord(exact.back(), drawn));
    }
    EXPECT_LE(worst, tol) << "curve to record";
    // The 4001 exact points are joined into one polyline, so a sample that falls between two of
    // them is measured to the segment and not to the nearer point.
    std::vector<std::vector<wqcad::Vec2>> exactPoly{exact};
    double back = 0;
    // Each distance walks 4000 segments, so only one sample in seven of a piece is measured.
    for (const auto& poly : drawn)
        for (size_t i = 0; i < poly.size(); i += 7)
            back = std::max(back, distanceToRecord(poly[i], exactPoly));
    EXPECT_LE(back, tol) << "record to curve";
}

TEST(CurveFit, CircularEllipsesBecomeCirclesAndArcs)
{
    DxfParts p;
    // E is half an ellipse with half axes 2 and 1; stretched by 2 in y it becomes a half circle of
    // radius 2. Q is a quarter circle from (2,0) to (0,2).
    p.blocks =
        block("E", ellipse(0, 0, 2, 0, 0.5, 0, kPi)) + block("Q", ellipse(0, 0, 2, 0, 1.0, 0, kPi / 2));
    p.entities = ellipse(1, 2, 3, 0, 1.0, 0, 2 * kPi) + ellipse(0, 0, 0, 2, 1.0, 0, kPi / 2) +
                 scaledInsert("E", 10, 0, 1, 2)    // the block's stretch makes the ellipse round
                 + scaledInsert("Q", 20, 0, -1, 1) // mirrored: runs clockwise
                 + ellipse(0, 0, 3, 0, 1.0 - 1e-10, 0, 2 * kPi);
    const auto recs = modelRecords(dxf(p));
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[0].kind, WQ_KIND_CIRCLE);
    EXPECT_PT(recs[0].points[0], 1, 2);
    EXPECT_NEAR(recs[0].radius, 3, 1e-12);
    EXPECT_EQ(recs[0].sourceType, "ELLIPSE");

    struct ArcCase
    {
        double cx, cy, sx, sy, ex, ey, radius, sweep;
    };
    // Arcs are expected counterclockwise. Mirrored and moved to x = 20, Q runs clockwise from
    // (18,0) to (20,2), so the record must swap its ends: start (20,2), end (18,0), with a
    // positive sweep of a quarter turn.
    const ArcCase arcs[] = {{0, 0, 0, 2, -2, 0, 2, kPi / 2}, // minor axis turned +90 degrees from (0,2)
                            {10, 0, 12, 0, 8, 0, 2, kPi},
                            {20, 0, 20, 2, 18, 0, 2, kPi / 2}};
    // The full circle is record 0, so case i is compared with record i + 1.
    for (size_t i = 0; i < 3; ++i) {
        const Rec& r = recs[i + 1];
        const ArcCase& c = arcs[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(r.kind, WQ_KIND_ARC);
        EXPECT_PT(r.points[0], c.cx, c.cy);
        EXPECT_PT(r.points[1], c.sx, c.sy);
        EXPECT_PT(r.points[2], c.ex, c.ey);
        EXPECT_NEAR(r.radius, c.radius, 1e-9);
        EXPECT_NEAR(r.sweep, c.sweep, 1e-9);
    }
    EXPECT_EQ(recs[4].kind, WQ_KIND_CIRCLE) << "a ratio a rounding away from 1";
}

// A curve to send through the reader, with the exact curve and the limits its single record must
// meet. blocks stays empty where the entity is not inside a block.
struct FitCase
{
    const char* name;
    QByteArray blocks, entities;
    int kind;
    bool closed;
    Curve curve;
    double tol;      // the chord tolerance: 1/1000 of the curve's size
    int maxVertices; // a third of the chord chain's at that tolerance, or fewer
};

std::vector<FitCase> fitCases()
{
    using wqcad::CurveFlattener;
    using wqcad::Vec2;
    std::vector<FitCase> cases;
    {
        const double rot = 0.4, a = 8, ratio = 0.4, p0 = 0.3, p1 = 4.0;
        // u is the half major axis turned by rot, and v is u turned by 90 degrees and scaled by
        // the ratio, so it has length 8 * 0.4 = 3.2. The same two vectors feed the chord chain and
        // the exact curve.
        const Vec2 u{a * std::cos(rot), a * std::sin(rot)}, v{-u.y * ratio, u.x * ratio};
        std::vector<Vec2> chords;
        CurveFlattener::ellipseAxes({5, -3}, u, v, p0, p1, chords);
        cases.push_back({"elliptic arc",
                         {},
                         ellipse(5, -3, u.x, u.y, ratio, p0, p1),
                         WQ_KIND_CURVE,
                         false,
                         [=](double t) {
                             const double q = p0 + (p1 - p0) * t;
                             return Vec2{5 + u.x * std::cos(q) + v.x * std::sin(q),
                                         -3 + u.y * std::cos(q) + v.y * std::sin(q)};
                         },
                         a * 1e-3,
                         static_cast<int>(chords.size()) / 3});
    }
    {
        // The major axis points up, so the minor one, 90 degrees further, points left: 5 * 0.3
        // gives (-1.5, 0).
        std::vector<Vec2> chords;
        CurveFlattener::ellipseAxes({0, 0}, {0, 5}, {-1.5, 0}, 0, 2 * kPi, chords);
        cases.push_back({"full ellipse",
                         {},
                         ellipse(0, 0, 0, 5, 0.3, 0, 2 * kPi),
                         WQ_KIND_CURVE,
                         true,
                         [](double t) {
                             return Vec2{-1.5 * std::sin(2 * kPi * t), 5 * std::cos(2 * kPi * t)};
                         },
                         5e-3,
                         static_cast<int>(chords.size() - 1) / 3});
    }
    {
        static const Nurbs cubic{3,
                                 {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
                                 {{0, 0}, {2, 5}, {5, 6}, {7, 1}, {10, -3}, {12, 4}, {15, 5}},
                                 {}};
        // The chord chain serves only as a yardstick for the number of vertices. The shape itself
        // is compared with the separately written basis functions.
        std::vector<Vec2> chords;
        CurveFlattener::spline(cubic.degree, cubic.knots, cubic.ctrl, cubic.weights, {}, chords);
        cases.push_back({"cubic spline",
                         {},
                         cubic.dxf(),
                         WQ_KIND_CURVE,
                         false,
                         cubic.curve(),
                         CurveFlattener::splineSize(cubic.ctrl) * 1e-3,
                         static_cast<int>(chords.size()) / 3});
    }
    {
        // A quarter circle as a rational spline: one arc.
        static const Nurbs quarter{
            2, {0, 0, 0, 1, 1, 1}, {{10, 0}, {10, 10}, {0, 10}}, {1, std::sqrt(0.5), 1}};
        // Compared with a true circle rather than quarter.curve(). At most 2 vertices here and at
        // least 2 in the test leave room for exactly one piece.
        cases.push_back({"rational quarter circle",
                         {},
                         quarter.dxf(),
                         WQ_KIND_CURVE,
                         false,
                         [](double t) {
                             return Vec2{10 * std::cos(t * kPi / 2), 10 * std::sin(t * kPi / 2)};
                         },
                         CurveFlattener::splineSize(quarter.ctrl) * 1e-3,
                         2});
    }
    {
        // The half circle is flattened at radius 1 as it stands in the block; its vertex count
        // sets the limit for both stretched cases. Their tolerance of 3e-3 belongs to the
        // stretched half axis of 3.
        std::vector<Vec2> chords;
        CurveFlattener::arc({0, 0}, 1, 0, kPi, chords);
        const Curve stretched = [](double t) { return Vec2{3 * std::cos(kPi * t), std::sin(kPi * t)}; };
        cases.push_back({"arc in a stretched block",
                         block("A", G(0, "ARC") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(40, 1.0) +
                                        G(50, 0.0) + G(51, 180.0)),
                         scaledInsert("A", 0, 0, 3, 1), WQ_KIND_CURVE, false, stretched, 3e-3,
                         static_cast<int>(chords.size()) / 3});
        // A bulge of 1 is a half circle, here from (0,0) to (2,0) through (1,-1). Stretched by 3
        // in x it runs through (3,-1) to (6,0), which the exact curve gives at t = 0.5 and t = 1.
        // The record stays a polyline although its arc had to be fitted.
        cases.push_back({"bulge in a stretched block",
                         block("B", G(0, "LWPOLYLINE") + G(8, "0") + G(90, 2) + G(70, 0) + G(10, 0.0) +
                                        G(20, 0.0) + G(42, 1.0) + G(10, 2.0) + G(20, 0.0)),
                         scaledInsert("B", 0, 0, 3, 1), WQ_KIND_POLYLINE, false,
                         [](double t) {
                             return Vec2{3 + 3 * std::cos(kPi + kPi * t), std::sin(kPi + kPi * t)};
                         },
                         3e-3, static_cast<int>(chords.size()) / 3});
    }
    return cases;
}

TEST(CurveFit, CurvesArriveAsFewArcsWithinTheTolerance)
{
    for (const FitCase& c : fitCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a drawing of its own, so exactly one record must come back and an extra
        // one is noticed.
        DxfParts p;
        p.blocks = c.blocks;
        p.entities = c.entities;
        const auto recs = modelRecords(dxf(p));
        ASSERT_EQ(recs.size(), 1u);
        const Rec& r = recs[0];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.closed, c.closed);
        ASSERT_GE(r.count, 2);
        // At least one vertex must carry a bulge; a plain chain of chords would otherwise pass the
        // distance check.
        EXPECT_TRUE(
            std::any_of(r.vertices.begin(), r.vertices.end(), [](const Pt& v) { return v.hasBulge; }));
        // Far fewer pieces than chords, and none of them tiny.
        EXPECT_LE(r.count, c.maxVertices);
        // The shortest piece allowed grows with the curve: for the elliptic arc, with a tolerance
        // of 0.008, it is longer than 0.16 from end to end.
        for (const auto& pc : pieces(r))
            EXPECT_GT(std::hypot(pc.second.x - pc.first.x, pc.second.y - pc.first.y), 20 * c.tol);
        expectWithin(r, c.curve, c.tol);
    }
}

TEST(CurveFit, TheSameCurveGivesTheSameRecords)
{
    DxfParts p;
    // The cases share one drawing here, so the blocks they define need different names.
    for (const FitCase& c : fitCases()) {
        p.blocks += c.blocks;
        p.entities += c.entities;
    }
    const QByteArray content = dxf(p);
    const auto first = modelRecords(content);
    const auto second = modelRecords(content);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].vertices.size(), second[i].vertices.size());
        for (size_t k = 0; k < first[i].vertices.size(); ++k) {
            const Pt &a = first[i].vertices[k], &b = second[i].vertices[k];
            // Compared with == on purpose: two runs on the same bytes must agree to the last bit,
            // not just within a tolerance.
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.bulge == b.bulge && a.hasBulge == b.hasBulge);
        }
    }
}

// The spline AutoCAD saved, written with its fit points and tangents, its control points, or both (fit
// points moved by shift, to tell which of the two the reader follows).
QByteArray savedSpline(bool fitPoints, bool controlPoints, double shift = 0.0)
{
    const SavedSpline& s = autocadSpline();
    // The counts of a form that is left out are written as 0, so they agree with the data that
    // follows.
    QByteArray e = G(0, "SPLINE") + G(8, "0") + G(70, 8) + G(71, 3) +
                   G(72, controlPoints ? static_cast<int>(s.knots.size()) : 0) +
                   G(73, controlPoints ? static_cast<int>(s.control.size()) : 0) +
                   G(74, fitPoints ? static_cast<int>(s.fit.size()) : 0);
    if (fitPoints)
        e += G(12, s.startTangent.x) + G(22, s.startTangent.y) + G(32, 0.0) + G(13, s.endTangent.x) +
             G(23, s.endTangent.y) + G(33, 0.0);
    if (controlPoints) {
        for (double k : s.knots)
            e += G(40, k);
        for (const wqcad::Vec3& p : s.control)
            e += G(10, p.x) + G(20, p.y) + G(30, 0.0);
    }
    if (fitPoints) {
        // Only x is moved. A reader that followed the fit points would then be off by the whole
        // shift, far more than any rounding.
        for (const wqcad::Vec3& p : s.fit)
            e += G(11, p.x + shift) + G(21, p.y) + G(31, 0.0);
    }
    return e;
}

// The same records within rounding.
void expectSameRecord(const Rec& a, const Rec& b, double tol)
{
    EXPECT_EQ(a.kind, b.kind);
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, not the calling test.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t k = 0; k < a.vertices.size(); ++k) {
        EXPECT_NEAR(a.vertices[k].x, b.vertices[k].x, tol) << "vertex " << k;
        EXPECT_NEAR(a.vertices[k].y, b.vertices[k].y, tol) << "vertex " << k;
        // The bulge has a fixed tolerance because it is a ratio and does not grow with the
        // drawing, unlike the coordinates.
        EXPECT_NEAR(a.vertices[k].bulge, b.vertices[k].bulge, 1e-9) << "vertex " << k;
    }
}

// A spline saved with fit points only (as a converter writes what a DWG holds) reads as the control form
// AutoCAD saved for the same spline; with both forms the control points rule.
TEST(CurveFit, SplineByFitPointsReadsAsItsControlForm)
{
    const SavedSpline& s = autocadSpline();
    Nurbs reference{3, s.knots, {}, {}};
    for (const wqcad::Vec3& p : s.control)
        reference.ctrl.push_back({p.x, p.y});
    const double size = wqcad::CurveFlattener::splineSize(reference.ctrl);
    // Three splines in this order: control points only, fit points only, and both with the fit
    // points moved by 50. The first is checked against the exact curve and then serves as the
    // model for the other two.
    const auto recs = modelRecords(
        dxfEntities(savedSpline(false, true) + savedSpline(true, false) + savedSpline(true, true, 50.0)));
    ASSERT_EQ(recs.size(), 3u);
    const Rec& control = recs[0];
    EXPECT_EQ(control.kind, WQ_KIND_CURVE);
    expectWithin(control, reference.curve(), size * 1e-3);
    {
        SCOPED_TRACE("fit points");
        expectSameRecord(recs[1], control, size * 1e-9);
        expectWithin(recs[1], reference.curve(), size * 1e-3);
    }
    {
        SCOPED_TRACE("both, the fit points moved");
        // Zero tolerance for the coordinates: the fit points must have no influence at all when
        // control points are present.
        expectSameRecord(recs[2], control, 0.0);
    }
}

// A hatch boundary edge given by fit points is the same curve as the edge given by control points.
TEST(CurveFit, HatchSplineEdgeByFitPoints)
{
    const SavedSpline& s = autocadSpline();
    auto hatch = [&](bool byFitPoints) {
        // The edge opens with type 4 (spline), degree 3, not rational, not periodic. After that
        // the two forms differ: by fit points the knot and control point counts are 0 and code 97
        // gives the number of fit points.
        QByteArray edge = G(72, 4) + G(94, 3) + G(73, 0) + G(74, 0);
        if (byFitPoints) {
            edge += G(95, 0) + G(96, 0) + G(97, static_cast<int>(s.fit.size()));
            for (const wqcad::Vec3& p : s.fit)
                edge += G(11, p.x) + G(21, p.y);
            edge += G(12, s.startTangent.x) + G(22, s.startTangent.y) + G(13, s.endTangent.x) +
                    G(23, s.endTangent.y);
        } else {
            edge += G(95, static_cast<int>(s.knots.size())) + G(96, static_cast<int>(s.control.size()));
            for (double k : s.knots)
                edge += G(40, k);
            for (const wqcad::Vec3& p : s.control)
                edge += G(10, p.x) + G(20, p.y);
        }
        // A straight edge from the last fit point back to the first closes the loop; together with
        // the spline it makes the two edges announced by code 93.
        const wqcad::Vec3 a = s.fit.back(), b = s.fit.front();
        const QByteArray closing = G(72, 1) + G(10, a.x) + G(20, a.y) + G(11, b.x) + G(21, b.y);
        // The 97 after the edges counts the boundary's source objects, although the same code
        // counts fit points inside a spline edge. A parser has to tell the two apart by where they
        // stand.
        return G(0, "HATCH") + G(8, "0") + G(100, "AcDbHatch") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
               G(2, "SOLID") + G(70, 1) + G(71, 0) + G(91, 1) + G(92, 1) + G(93, 2) + edge + closing +
               G(97, 0) + G(75, 0) + G(76, 1) + G(98, 0);
    };
    const auto recs = modelRecords(dxfEntities(hatch(false) + hatch(true)));
    ASSERT_EQ(recs.size(), 2u);
    ASSERT_EQ(recs[0].loops.size(), 1u);
    ASSERT_EQ(recs[1].loops.size(), 1u);
    const auto &control = recs[0].loops[0], &fit = recs[1].loops[0];
    // More than 20 points show that the spline edge was really flattened. Two loops that had both
    // collapsed to a few points would otherwise agree with each other and pass.
    ASSERT_GT(control.size(), 20u);
    ASSERT_EQ(fit.size(), control.size());
    for (size_t i = 0; i < fit.size(); ++i) {
        EXPECT_NEAR(fit[i].x, control[i].x, 1e-9 * s.knots.back()) << i;
        EXPECT_NEAR(fit[i].y, control[i].y, 1e-9 * s.knots.back()) << i;
    }
}

} // namespace
