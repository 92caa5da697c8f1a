/*
 * Keeps positions apart from directions: subtracting two points gives a vector, while adding or
 * subtracting a vector moves a point. A default point is the origin.
 */
#pragma once

#include "OdGeVector3d.h"

namespace caddb {

class CADDB_EXPORT OdGePoint3d
{
public:
    double x = 0.0, y = 0.0, z = 0.0;

    OdGePoint3d() = default;
    OdGePoint3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    static const OdGePoint3d kOrigin;

    double distanceTo(const OdGePoint3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const
    {
        // The distance is measured in space, not per coordinate; by default points 1e-11 apart are
        // equal.
        return distanceTo(p) <= tol.equalPoint();
    }
    OdGeVector3d asVector() const { return {x, y, z}; }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGePoint3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
};

} // namespace caddb
