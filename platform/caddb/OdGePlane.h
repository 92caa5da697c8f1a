#pragma once

#include "OdGeLine3d.h"

#include <cmath>

namespace caddb {

// A plane through an origin spanned by two axes; the XY plane by default.
class OdGePlane
{
public:
    OdGePlane() = default;
    void set(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v)
    {
        m_origin = origin;
        m_normal = u.crossProduct(v).normal();
    }
    const OdGePoint3d& pointOnPlane() const { return m_origin; }
    const OdGeVector3d& normal() const { return m_normal; }
    // False for a line parallel to the plane.
    bool intersectWith(const OdGeLine3d& line, OdGePoint3d& out, const OdGeTol& tol = OdGeContext::gTol) const
    {
        const double d = m_normal.dotProduct(line.direction());
        if (std::fabs(d) <= tol.equalVector())
            return false;
        const double t = m_normal.dotProduct(m_origin - line.pointOnLine()) / d;
        out = line.pointOnLine() + line.direction() * t;
        return true;
    }

private:
    OdGePoint3d m_origin;
    OdGeVector3d m_normal{0, 0, 1};
};

} // namespace caddb
