#pragma once

#include "Affine2d.h"

#include <vector>

namespace wqcad {

// Turns curves into point chains. Chords deviate from the curve by at most a fixed fraction of the curve's
// size (kRelativeChordTolerance), so the result does not depend on the drawing's units.
class CurveFlattener
{
public:
    static constexpr double kRelativeChordTolerance = 1e-3;
    static constexpr int kMaxPointsPerCurve = 8192;

    // Circular arc about c of radius r from angle a0 through sweep (radians, negative for clockwise);
    // appends the points from start to end (both included unless skipFirst).
    static void arc(Vec2 c, double r, double a0, double sweep, std::vector<Vec2>& out, bool skipFirst = false,
                    double relTol = kRelativeChordTolerance);
    // Elliptic arc: centre, major axis vector, ratio minor/major, parameters from p0 to p1 (counter-clockwise
    // in the ellipse's own frame; the minor axis is the major axis turned by +90 degrees, or -90 with
    // clockwise set).
    static void ellipse(Vec2 c, Vec2 major, double ratio, double p0, double p1, bool clockwise,
                        std::vector<Vec2>& out, bool skipFirst = false);
    // Elliptic arc with arbitrary axis vectors u (parameter 0) and v (parameter pi/2).
    // relTol: the chord tolerance relative to the larger axis.
    static void ellipseAxes(Vec2 c, Vec2 u, Vec2 v, double p0, double p1, std::vector<Vec2>& out,
                            bool skipFirst = false, double relTol = kRelativeChordTolerance);
    // The swept parameter range of an elliptic arc from p0 to p1 as ellipseAxes takes it: in (0, 2 pi].
    static double ellipseSweep(double p0, double p1);
    // The larger semi-axis of the ellipse with conjugate semi-diameters u and v.
    static double semiMajor(Vec2 u, Vec2 v);
    // The arc between two points with a bulge (tan of a quarter of the included angle); appends the points
    // after p (q included).
    static void bulge(Vec2 p, Vec2 q, double bulge, std::vector<Vec2>& out);
    // Whether degree, knots, control points and weights (empty: all 1) make a curve.
    static bool splineUsable(int degree, const std::vector<double>& knots, const std::vector<Vec2>& control,
                             const std::vector<double>& weights);
    // NURBS curve: degree, knots, control points, weights (empty: all 1). Falls back to the control polygon
    // (or the fit points) when the data is inconsistent; a spline given by fit points only gets its control
    // points from SplineInterpolator before it comes here.
    static void spline(int degree, const std::vector<double>& knots, const std::vector<Vec2>& control,
                       const std::vector<double>& weights, const std::vector<Vec2>& fit,
                       std::vector<Vec2>& out, double relTol = kRelativeChordTolerance);
    // The size the spline's tolerance is relative to: the diagonal of its control points' box.
    static double splineSize(const std::vector<Vec2>& control);
};

} // namespace wqcad
