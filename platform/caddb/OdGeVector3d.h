/*
 * Supplies the vector arithmetic that points, planes and matrices build on. Operations return new
 * vectors, except normalize(), which changes the object in place.
 */
#pragma once

#include "OdGeTol.h"

#include <cmath>

namespace caddb {

class CADDB_EXPORT OdGeVector3d
{
public:
    double x = 0.0, y = 0.0, z = 0.0;

    OdGeVector3d() = default;
    OdGeVector3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    static const OdGeVector3d kXAxis, kYAxis, kZAxis;

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    OdGeVector3d normal() const
    {
        const double l = length();
        // A zero vector comes back unchanged instead of being divided by zero, so callers can
        // still detect it with isZeroLength().
        return l > 0.0 ? OdGeVector3d(x / l, y / l, z / l) : *this;
    }
    OdGeVector3d& normalize() { return *this = normal(); }
    double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    OdGeVector3d crossProduct(const OdGeVector3d& v) const
    {
        // Right-handed and order-dependent: X cross Y is Z, and Y cross X is -Z.
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const { return length() <= tol.equalVector(); }
    bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const
    {
        // Compares the difference's length, so vectors of equal direction but different length are
        // unequal.
        return (*this - v).length() <= tol.equalVector();
    }
    OdGeVector3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGeVector3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    OdGeVector3d operator-() const { return {-x, -y, -z}; }
    OdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
};

} // namespace caddb
