#pragma once

#include "OdGeCurve3d.h"

namespace caddb {

// A circle, or the arc of it from the start angle counter-clockwise through the sweep (radians), in the XY
// plane.
class CADDB_EXPORT OdGeCircArc3d : public OdGeCurve3d
{
public:
    OdGeCircArc3d(const OdGePoint3d& centre, double radius, double startAngle, double sweep)
        : m_centre(centre), m_radius(radius), m_start(startAngle), m_sweep(sweep)
    {
    }
    Type type() const override { return kCircArc3d; }
    const OdGePoint3d& center() const { return m_centre; }
    double radius() const { return m_radius; }
    double startAng() const { return m_start; }
    double endAng() const { return m_start + m_sweep; }
    bool isClosed() const;
    OdGePoint3d startPoint() const override;
    OdGePoint3d endPoint() const override;
    // Same centre and radius; for arcs also the same end points.
    bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
    OdGeEntity3d* copy() const override { return new OdGeCircArc3d(*this); }

private:
    OdGePoint3d m_centre;
    double m_radius;
    double m_start;
    double m_sweep;
};

} // namespace caddb
