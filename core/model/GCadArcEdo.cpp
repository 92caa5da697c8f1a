/*
 * Implements an arc held as centre, radius and two angles in degrees, from which end points, box
 * and key points are computed on demand. normalize puts the angles into the order that getBox
 * relies on, so it belongs before box queries once angles have been set.
 */
#include "model/GCadArcEdo.h"

#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCadArcEdo::GCadArcEdo() = default;

GCadArcEdo::GCadArcEdo(const GCadArcEdo& other)
    : ICadEdo(), GCadEdo(other), ICadArcEdo(), m_center(other.m_center), m_radius(other.m_radius),
      m_startAngle(other.m_startAngle), m_endAngle(other.m_endAngle), m_lineWidth(other.m_lineWidth),
      m_widthOutline(other.m_widthOutline)
{
}

GCadArcEdo::~GCadArcEdo() = default;

GCadArcEdo* GCadArcEdo::clone() const
{
    return new GCadArcEdo(*this);
}

double GCadArcEdo::getSweepAngle() const
{
    // An end below the start means the arc passes 0 degrees: 350 to 10 gives -340 + 360 = 20.
    // Equal angles give 0, not a full turn.
    const double sweep = m_endAngle - m_startAngle;
    return sweep < 0.0 ? sweep + 360.0 : sweep;
}

Point2d GCadArcEdo::pointAt(double degrees) const
{
    const double a = degrees / 180.0 * HarlDiffer::kPi;
    return Point2d(m_center.x + m_radius * std::cos(a), m_center.y + m_radius * std::sin(a));
}

Point2d GCadArcEdo::getStartPoint() const
{
    return pointAt(m_startAngle);
}

Point2d GCadArcEdo::getEndPoint() const
{
    return pointAt(m_endAngle);
}

Box2d GCadArcEdo::getBox() const
{
    Box2d box(getStartPoint(), getEndPoint());
    const double s = m_startAngle;
    const double e = m_endAngle;
    const double r = m_radius;
    const struct
    {
        double angle;
        Point2d offset;
    } extremes[] = {{0.0, Point2d(r, 0.0)},
                    {90.0, Point2d(0.0, r)},
                    {180.0, Point2d(-r, 0.0)},
                    {270.0, Point2d(0.0, -r)}};
    for (const auto& x : extremes) {
        // The extra turns are needed because a normalized end can exceed 360: for 350 to 370, the
        // 0 degree extreme matches as 360. The comparison is strict because the end points are
        // already in the box.
        for (double a : {x.angle, x.angle - 360.0, x.angle + 360.0}) {
            if (s < a && a < e) {
                box.MergePoint(m_center + x.offset);
                break;
            }
        }
    }
    return box;
}

void GCadArcEdo::normalize()
{
    m_startAngle = HarlDiffer::NormalizeDegrees(m_startAngle);
    m_endAngle = HarlDiffer::NormalizeDegrees(m_endAngle);
    // 350 to 10 becomes 350 to 370.
    if (m_endAngle < m_startAngle)
        m_endAngle += 360.0;
}

void GCadArcEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    if (flags & KeyPointsDefining) {
        points.append(getStartPoint());
        points.append(getEndPoint());
    }
    // Half the sweep is added to the start because averaging 350 and 10 would give 180, the
    // opposite side.
    if (flags & KeyPointsMiddle)
        points.append(pointAt(m_startAngle + getSweepAngle() / 2.0));
    if (flags & KeyPointsCenter)
        points.append(m_center);
}
