// The control form of a spline given by fit points: the one CAD programs make, checked against a spline
// AutoCAD saved in both forms and against the end conditions by the curve's own derivatives.

#include "SplineInterpolator.h"
#include "SplineSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using wqcad::SplineInterpolator;
using wqcad::Vec3;

double distance(Vec3 a, Vec3 b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The curve's point at parameter u (de Boor), written out independently of the interpolator.
Vec3 splinePoint(const std::vector<double>& knots, const std::vector<Vec3>& ctrl, double u)
{
    // Cubic only: the knot vector must hold n + 4 values, with at least four control points.
    const size_t p = 3, n = ctrl.size();
    size_t k = p;
    // Finds the span with knots[k] <= u, stopping at n - 1. At the last parameter this keeps the
    // final span rather than running into the repeated end knots, whose spans have no length and
    // would make a1 - a0 zero below.
    while (k + 1 < n && knots[k + 1] <= u)
        ++k;
    Vec3 d[4];
    for (size_t j = 0; j <= p; ++j)
        d[j] = ctrl[j + k - p];
    for (size_t r = 1; r <= p; ++r) {
        // Runs downwards because d is overwritten in place: d[j - 1] must still hold the value of
        // the previous round when d[j] is computed.
        for (size_t j = p; j >= r; --j) {
            const double a0 = knots[j + k - p], a1 = knots[j + 1 + k - r];
            const double alpha = (u - a0) / (a1 - a0);
            d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y,
                    (1 - alpha) * d[j - 1].z + alpha * d[j].z};
        }
    }
    return d[p];
}

// Derivatives by the knot parameter. As that is chord length here, a given end tangent can be
// compared as a unit vector.
struct Derivatives
{
    Vec3 first, second;
};

// First and second derivative at an end of the curve, from points inward by steps of h (negative from the
// last end): one-sided differences of a cubic with one Richardson step are exact up to rounding.
Derivatives derivativesAt(const std::vector<double>& knots, const std::vector<Vec3>& ctrl, double u, double h)
{
    auto at = [&](double s) { return splinePoint(knots, ctrl, u + s); };
    auto diff = [&](double s, auto pick) {
        // Samples at 0, s, 2s and 4s serve two step sizes. All must lie in the same polynomial
        // piece, or the differences are no longer those of one cubic.
        const double c0 = pick(at(0)), c1 = pick(at(s)), c2 = pick(at(2 * s)), c4 = pick(at(4 * s));
        const double d1h = (-3 * c0 + 4 * c1 - c2) / (2 * s), d1h2 = (-3 * c0 + 4 * c2 - c4) / (4 * s);
        const double d2h = (c0 - 2 * c1 + c2) / (s * s), d2h2 = (c0 - 2 * c2 + c4) / (4 * s * s);
        // For u cubed the first-derivative estimates are off by -2s² and -8s², so (4 * d1h - d1h2)
        // / 3 cancels the error; the second-derivative estimates are off by 6s and 12s, which 2 *
        // d2h - d2h2 cancels. A negative s works as well, as the error terms keep the same ratio.
        return std::make_pair((4 * d1h - d1h2) / 3, 2 * d2h - d2h2);
    };
    const auto x = diff(h, [](Vec3 v) { return v.x; });
    const auto y = diff(h, [](Vec3 v) { return v.y; });
    const auto z = diff(h, [](Vec3 v) { return v.z; });
    return {{x.first, y.first, z.first}, {x.second, y.second, z.second}};
}

double norm(Vec3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(SplineInterpolator, GivesTheControlPointsAutoCadWroteForTheSameFitPoints)
{
    const SavedSpline& s = autocadSpline();
    std::vector<double> knots;
    std::vector<Vec3> ctrl;
    ASSERT_TRUE(SplineInterpolator::interpolate(s.fit, &s.startTangent, &s.endTangent, false, knots, ctrl));
    ASSERT_EQ(knots.size(), s.knots.size());
    // The tolerance follows the size of the curve: with a last knot near 2443.4 it is about
    // 2.4e-6.
    for (size_t i = 0; i < knots.size(); ++i)
        EXPECT_NEAR(knots[i], s.knots[i], 1e-9 * s.knots.back()) << "knot " << i;
    // Six fit points make eight control points and twelve knots; the sizes are asserted before
    // indexing the saved values.
    ASSERT_EQ(ctrl.size(), s.control.size());
    for (size_t i = 0; i < ctrl.size(); ++i)
        EXPECT_LE(distance(ctrl[i], s.control[i]), 1e-9 * s.knots.back()) << "control point " << i;
}

struct EndCase
{
    const char* name;
    std::vector<Vec3> fit;
    // Without its flag an end gets a null tangent, and the vector in start or end is not used.
    bool hasStart, hasEnd;
    Vec3 start, end;
    bool closed;
};

// Through every fit point; at each end the given tangent as the unit derivative along the chord length,
// or no bending; a closed curve as smooth at its join as anywhere (first and second derivatives agree).
TEST(SplineInterpolator, EndConditions)
{
    // The chords differ in length (about 3.6, 5, 6.4 and 3.6), so the inner knots are unevenly
    // spaced.
    const std::vector<Vec3> wave = {{0, 0, 0}, {3, 2, 0}, {7, -1, 0}, {12, 3, 0}, {14, 0, 0}};
    const EndCase cases[] = {
        {"natural ends", wave, false, false, {}, {}, false},
        {"start tangent (any length)", wave, true, false, {0, 5, 0}, {}, false},
        {"end tangent", wave, false, true, {}, {1, -1, 0}, false},
        {"both tangents, in space",
         {{0, 0, 0}, {2, 1, 3}, {5, 0, 4}, {6, 2, 1}},
         true,
         true,
         {1, 0, 0},
         {0, 0, -2},
         false},
        {"two points", {{1, 1, 0}, {4, 5, 0}}, false, false, {}, {}, false},
        {"closed", {{0, 0, 0}, {10, 1, 0}, {11, 9, 0}, {-1, 10, 0}}, false, false, {}, {}, true},
        {"closed, first point repeated",
         {{0, 0, 0}, {10, 1, 0}, {11, 9, 0}, {-1, 10, 0}, {0, 0, 0}},
         false,
         false,
         {},
         {},
         true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots;
        std::vector<Vec3> ctrl;
        ASSERT_TRUE(SplineInterpolator::interpolate(c.fit, c.hasStart ? &c.start : nullptr,
                                                    c.hasEnd ? &c.end : nullptr, c.closed, knots, ctrl));
        // The points the curve must pass, with the closing one spelled out. Both closed cases end
        // up with five points here, hence seven control points and eleven knots, whether or not
        // the first point was repeated in the input.
        std::vector<Vec3> through = c.fit;
        if (c.closed && distance(through.front(), through.back()) > 0)
            through.push_back(through.front());
        ASSERT_EQ(ctrl.size(), through.size() + 2);
        ASSERT_EQ(knots.size(), ctrl.size() + 4);
        // Parameters by chord length, in space.
        double u = 0.0;
        for (size_t i = 0; i < through.size(); ++i) {
            if (i > 0)
                u += distance(through[i], through[i - 1]);
            // The running chord length is the parameter at which the curve must meet this fit
            // point, so this checks the knots as well as the control points.
            EXPECT_LE(distance(splinePoint(knots, ctrl, u), through[i]), 1e-12 * 20) << "fit point " << i;
        }
        // The farthest sample is 4h from the end, 0.4 % of the parameter range, which stays inside
        // the first or last span of these curves.
        const double total = knots.back(), h = total * 1e-3;
        const Derivatives d0 = derivativesAt(knots, ctrl, 0.0, h);
        const Derivatives d1 = derivativesAt(knots, ctrl, total, -h);
        // The second derivative scales with the curve, so its tolerance does too. The 1 / total
        // term keeps it above zero for a straight line: the two-point case has length 5 and gets
        // at least 0.2 * 1e-6.
        const double bend = std::max(norm(d0.second), norm(d1.second)) + 1.0 / total;
        auto expectEnd = [&](const Derivatives& d, bool given, Vec3 tangent) {
            // Only the direction of a tangent counts: {0, 5, 0} must give the derivative {0, 1,
            // 0}.
            if (given) {
                const double len = norm(tangent);
                const Vec3 unit{tangent.x / len, tangent.y / len, tangent.z / len};
                EXPECT_LE(distance(d.first, unit), 1e-6);
            } else if (!c.closed) {
                EXPECT_LE(norm(d.second), 1e-6 * bend) << "no bending at a free end";
            }
        };
        expectEnd(d0, c.hasStart, c.start);
        expectEnd(d1, c.hasEnd, c.end);
        // A closed curve has no free ends, so its two ends are compared with each other instead.
        if (c.closed) {
            EXPECT_LE(distance(d0.first, d1.first), 1e-6) << "smooth join";
            EXPECT_LE(distance(d0.second, d1.second), 1e-6 * bend) << "curvature continues over the join";
        }
    }
}

TEST(SplineInterpolator, TwoPointsGiveAStraightLineAndRepeatsAreDropped)
{
    std::vector<double> knots, again;
    std::vector<Vec3> ctrl, ctrlAgain;
    ASSERT_TRUE(
        SplineInterpolator::interpolate({{1, 1, 0}, {4, 5, 0}}, nullptr, nullptr, false, knots, ctrl));
    ASSERT_EQ(ctrl.size(), 4u);
    // The control points divide the line into thirds: (1, 1), (2, 2.33), (3, 3.67), (4, 5).
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LE(distance(ctrl[i], {1 + i * 1.0, 1 + i * 4.0 / 3, 0}), 1e-12);
    const Vec3 zero{0, 0, 0};
    // Dropping the neighbouring repeats leaves the same two points, and the zero tangent must act
    // like a null one, so the knots have to match exactly.
    ASSERT_TRUE(SplineInterpolator::interpolate({{1, 1, 0}, {1, 1, 0}, {4, 5, 0}, {4, 5, 0}}, &zero, nullptr,
                                                false, again, ctrlAgain))
        << "a tangent without length is none";
    EXPECT_EQ(again, knots);
    ASSERT_EQ(ctrlAgain.size(), ctrl.size());
    for (size_t i = 0; i < ctrl.size(); ++i)
        EXPECT_LE(distance(ctrl[i], ctrlAgain[i]), 1e-12);
}

TEST(SplineInterpolator, UnusableFitPointsGiveNothing)
{
    const double nan = std::nan("");
    // No point, one point, two equal points that leave only one, and a coordinate that is not a
    // number.
    const std::vector<std::vector<Vec3>> bad = {
        {}, {{1, 2, 3}}, {{1, 2, 3}, {1, 2, 3}}, {{0, 0, 0}, {nan, 1, 0}}};
    for (const auto& fit : bad) {
        // Both outputs start filled, so finding them empty shows that a failed call clears them.
        std::vector<double> knots{1.0};
        std::vector<Vec3> ctrl{{1, 1, 1}};
        EXPECT_FALSE(SplineInterpolator::interpolate(fit, nullptr, nullptr, false, knots, ctrl));
        EXPECT_TRUE(knots.empty());
        EXPECT_TRUE(ctrl.empty());
    }
}

} // namespace
