#pragma once

#include <vector>

namespace wqcad {

struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The control form of a spline given by fit points only, made the way CAD programs make it, so that a
// drawing saved with fit points and the same drawing saved with control points hold one curve: a cubic
// B-spline through the fit points with chord-length parameters and a knot at every inner fit point (two
// control points more than fit points). Each end takes its given tangent (only the direction counts: the
// derivative with respect to chord length is a unit vector there) or, when none is given, a zero second
// derivative (the natural end, what AutoCAD and BricsCAD use). A closed spline without tangents is
// periodic: both ends take the tangent of the closed C2 spline through the points.
class SplineInterpolator
{
public:
    // Knots (unnormalised chord lengths, as CAD programs write them) and control points; false, leaving both
    // empty, when the points are not finite or fewer than two distinct points are left.
    static bool interpolate(const std::vector<Vec3>& fit, const Vec3* startTangent, const Vec3* endTangent,
                            bool closed, std::vector<double>& knots, std::vector<Vec3>& control);
};

} // namespace wqcad
