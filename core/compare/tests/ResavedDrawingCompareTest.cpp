// A drawing and the same drawing as another program saves it compare unchanged: hatches whose boundary and
// pattern values differ in their last digits, and a spline written with fit points instead of control points.
#include "DxfFixture.h"
#include "ModelEntities.h"
#include "SplineSamples.h"
#include "TestDrawingFiles.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"

#include "geometry/CurveSegment.h"
#include "model/ICadArcEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "results/GDifferItems.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace HarlDiffer;

namespace {

// Relative noise of about 1e-9, different for every value it is given.
class LastDigits
{
public:
    double operator()(double v)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state_ >> 11) / 9007199254740992.0; // [0, 1)
        return v * (1.0 + 1e-9 * (2.0 * unit - 1.0));
    }

private:
    uint64_t state_ = 99;
};

double asWritten(double v)
{
    return v;
}

QByteArray polylineLoop(const std::vector<Point2d>& points, const std::function<double(double)>& value)
{
    QByteArray loop = G(92, 2) + G(72, 0) + G(73, 1) + G(93, static_cast<int>(points.size()));
    for (const Point2d& p : points)
        loop += G(10, value(p.x)) + G(20, value(p.y));
    return loop + G(97, 0);
}

// A room whose walls lie on the lines and dash ends of the standard patterns at scale 2, far from the
// origin, with an island on the same lattice; the pattern by name, or by its definition lines.
QByteArray latticeHatch(const char* pattern, const std::function<double(double)>& value,
                        const QByteArray& definition = {})
{
    const QByteArray loops = polylineLoop({{990, 495}, {1023, 495}, {1023, 511.5}, {990, 511.5}}, value) +
                             polylineLoop({{995.5, 500.5}, {1001, 500.5}, {995.5, 506}}, value);
    return G(0, "HATCH") + G(8, "0") + G(100, "AcDbHatch") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
           G(210, 0.0) + G(220, 0.0) + G(230, 1.0) + G(2, pattern) + G(70, 0) + G(71, 0) + G(91, 2) + loops +
           G(75, 0) + G(76, definition.isEmpty() ? 1 : 2) + G(52, 0.0) + G(41, value(2.0)) + G(77, 0) +
           definition + G(98, 0);
}

// ANGLE at scale 2 as a CAD program writes its definition lines; the noisy copy also carries a cosine of
// 90 degrees that is not quite 0 in one offset.
QByteArray angleDefinition(const std::function<double(double)>& value, double roundingOfZero)
{
    const QByteArray dashes = G(79, 2) + G(49, value(0.4)) + G(49, value(-0.15));
    return G(78, 2) + G(53, 0.0) + G(43, 0.0) + G(44, 0.0) + G(45, 0.0) + G(46, value(0.55)) + dashes +
           G(53, value(90.0)) + G(43, 0.0) + G(44, 0.0) + G(45, value(-0.55)) + G(46, roundingOfZero) +
           dashes;
}

struct Models
{
    std::unique_ptr<GCadModel> first, second;
};

Models importBoth(const QByteArray& first, const QByteArray& second)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& entities) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dxfEntities(entities));
        return f.fileName();
    };
    Models m;
    m.first = importDrawing(write(QStringLiteral("first.dxf"), first));
    m.second = importDrawing(write(QStringLiteral("second.dxf"), second));
    return m;
}

// Compares the two and expects every entity of both unchanged.
void expectAllUnchanged(const Models& m, double tolerance)
{
    ASSERT_TRUE(m.first && m.second);
    ASSERT_GT(m.first->getEdoCount(), 0);
    GDWGCompareOptions options;
    options.setDistTolerance(tolerance);
    GDifferItems items(0, 0, 1);
    const Box2d whole;
    GDWGComparer comparer(m.first.get(), m.second.get(), &items, &options, &whole);
    QList<ICadEdo*> taken1, taken2;
    comparer.compare(taken1, taken2);
    for (GCadModel* model : {m.first.get(), m.second.get()}) {
        int unchanged = 0;
        const auto all = modelEntities(model);
        for (ICadEdo* e : all)
            unchanged += e->getState() == 1 ? 1 : 0;
        EXPECT_EQ(unchanged, static_cast<int>(all.size()));
    }
}

// The comparer takes a hatch by its loops; its pattern pieces are checked here: the same pieces in the same
// order, none moved by more than a few times the noise.
void expectSamePattern(const Models& m)
{
    const auto a = modelEntities(m.first.get()), b = modelEntities(m.second.get());
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    auto* h1 = dynamic_cast<ICadHatchEdo*>(a[0]);
    auto* h2 = dynamic_cast<ICadHatchEdo*>(b[0]);
    ASSERT_TRUE(h1 && h2);
    const std::vector<CurveSegment>&p1 = h1->getAuxList(), &p2 = h2->getAuxList();
    ASSERT_EQ(p1.size(), p2.size());
    double worst = 0.0;
    for (size_t i = 0; i < p1.size(); ++i)
        worst = std::max({worst, p1[i].start.DistanceTo(p2[i].start), p1[i].end.DistanceTo(p2[i].end)});
    EXPECT_LE(worst, 1023 * 1e-9 * 20);
}

class HatchWithNoise : public ::testing::TestWithParam<const char*>
{
};

TEST_P(HatchWithNoise, ComparesUnchangedPieceForPiece)
{
    LastDigits noise;
    const Models m =
        importBoth(latticeHatch(GetParam(), asWritten), latticeHatch(GetParam(), std::ref(noise)));
    expectAllUnchanged(m, 0.01);
    expectSamePattern(m);
}

// Every pattern of the importer's table.
INSTANTIATE_TEST_SUITE_P(StandardPatterns, HatchWithNoise,
                         ::testing::Values("ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI35", "ANSI36",
                                           "ANSI37", "ANSI38", "ANGLE", "BRICK", "CROSS", "DASH", "DOTS",
                                           "EARTH", "LINE", "NET", "NET3", "SQUARE", "STEEL", "ZIGZAG"));

TEST(AngleHatchWithNoise, DefinitionLinesAsSavedCompareUnchangedPieceForPiece)
{
    LastDigits noise;
    const Models m =
        importBoth(latticeHatch("ANGLE", asWritten, angleDefinition(asWritten, 0.0)),
                   latticeHatch("ANGLE", std::ref(noise), angleDefinition(std::ref(noise), 3.4e-17)));
    expectAllUnchanged(m, 0.01);
    expectSamePattern(m);
    const auto pieces = dynamic_cast<ICadHatchEdo*>(modelEntities(m.first.get())[0])->getAuxList();
    EXPECT_EQ(pieces.size(), 3500u) << "30 lines each way of 60 and 30 dashes, less the island's 55 and 45";
}

// The spline AutoCAD saved, with its fit points and tangents only or with its control points only.
QByteArray savedSplineForm(bool byFitPoints)
{
    const SavedSpline& s = autocadSpline();
    QByteArray e = G(0, "SPLINE") + G(8, "0") + G(70, 8) + G(71, 3);
    if (byFitPoints) {
        e += G(72, 0) + G(73, 0) + G(74, static_cast<int>(s.fit.size())) + G(12, s.startTangent.x) +
             G(22, s.startTangent.y) + G(32, 0.0) + G(13, s.endTangent.x) + G(23, s.endTangent.y) +
             G(33, 0.0);
        for (const wqcad::Vec3& p : s.fit)
            e += G(11, p.x) + G(21, p.y) + G(31, 0.0);
        return e;
    }
    e += G(72, static_cast<int>(s.knots.size())) + G(73, static_cast<int>(s.control.size())) + G(74, 0);
    for (double k : s.knots)
        e += G(40, k);
    for (const wqcad::Vec3& p : s.control)
        e += G(10, p.x) + G(20, p.y) + G(30, 0.0);
    return e;
}

// The reference curve at parameter u (de Boor on AutoCAD's control points).
Point2d referencePoint(double u)
{
    const SavedSpline& s = autocadSpline();
    size_t k = 3;
    while (k + 1 < s.control.size() && s.knots[k + 1] <= u)
        ++k;
    Point2d d[4];
    for (size_t j = 0; j <= 3; ++j)
        d[j] = Point2d(s.control[j + k - 3].x, s.control[j + k - 3].y);
    for (size_t r = 1; r <= 3; ++r) {
        for (size_t j = 3; j >= r; --j) {
            const double a0 = s.knots[j + k - 3], a1 = s.knots[j + 1 + k - r];
            const double alpha = (u - a0) / (a1 - a0);
            d[j] =
                Point2d((1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y);
        }
    }
    return d[3];
}

double distanceToReference(const Point2d& q)
{
    const double total = autocadSpline().knots.back();
    double best = 1e300;
    const int n = 20000;
    for (int i = 0; i <= n; ++i)
        best = std::min(best, q.DistanceTo(referencePoint(total * i / n)));
    return best;
}

// Written with fit points (as a converter writes what a DWG holds) and with the control points AutoCAD made
// for them, the spline compares unchanged, and its pieces lie on AutoCAD's curve.
TEST(SplineByFitPoints, ComparesUnchangedWithItsControlForm)
{
    const Models m = importBoth(savedSplineForm(false), savedSplineForm(true));
    expectAllUnchanged(m, 0.01);
    Box2d box;
    for (const wqcad::Vec3& p : autocadSpline().control)
        box.MergePoint(Point2d(p.x, p.y));
    const double size = std::hypot(box.maxx - box.minx, box.maxy - box.miny); // the chord tolerance's base
    for (ICadEdo* e : modelEntities(m.second.get())) {
        Point2d ends[2];
        if (auto* line = dynamic_cast<ICadLineEdo*>(e)) {
            ends[0] = line->getStartPoint();
            ends[1] = line->getEndPoint();
        } else if (auto* arc = dynamic_cast<ICadArcEdo*>(e)) {
            ends[0] = arc->getStartPoint();
            ends[1] = arc->getEndPoint();
        } else {
            ADD_FAILURE() << "a spline arrives as lines and arcs";
            continue;
        }
        for (const Point2d& p : ends)
            EXPECT_LE(distanceToReference(p), size * 1e-3);
    }
}

} // namespace
