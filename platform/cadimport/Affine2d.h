#pragma once

#include <cmath>

namespace wqcad {

struct Vec2
{
    double x = 0.0;
    double y = 0.0;
};

// 2D affine map x' = a x + c y + e, y' = b x + d y + f. Block references, object coordinate systems and
// their compositions are all of this form once the drawing is flattened onto the XY plane.
struct Affine2d
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    static Affine2d translation(double tx, double ty) { return {1.0, 0.0, 0.0, 1.0, tx, ty}; }
    static Affine2d scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    static Affine2d rotation(double radians)
    {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0.0, 0.0};
    }

    Vec2 map(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    Vec2 map(Vec2 p) const { return map(p.x, p.y); }
    Vec2 mapVector(double x, double y) const { return {a * x + c * y, b * x + d * y}; }

    // this after other: (this * other)(p) = this(other(p))
    Affine2d operator*(const Affine2d& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }

    double determinant() const { return a * d - b * c; }
    // Inverse map; the identity when this one is singular.
    Affine2d inverted() const
    {
        const double det = determinant();
        if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
            return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
    }
    bool mirrors() const { return determinant() < 0.0; }
    // Length scale of a similarity (the geometric mean for other maps).
    double scale() const { return std::sqrt(std::fabs(determinant())); }
    bool isIdentity() const { return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && e == 0.0 && f == 0.0; }
    // Circles stay circles: both columns orthogonal and of equal length.
    bool isSimilarity() const
    {
        const double l1 = a * a + b * b, l2 = c * c + d * d;
        const double dot = a * c + b * d;
        const double tol = 1e-9 * (l1 + l2);
        return std::fabs(l1 - l2) <= tol && std::fabs(dot) <= tol;
    }
    bool isFinite() const
    {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }
};

} // namespace wqcad
