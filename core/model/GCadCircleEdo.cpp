/*
 * Implements the circle entity, whose box and key points follow directly from its centre and
 * radius.
 */
#include "model/GCadCircleEdo.h"

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCadCircleEdo::GCadCircleEdo() = default;

GCadCircleEdo::GCadCircleEdo(const GCadCircleEdo& other)
    : ICadEdo(), GCadEdo(other), ICadCircleEdo(), m_center(other.m_center), m_radius(other.m_radius),
      m_lineWidth(other.m_lineWidth)
{
}

GCadCircleEdo::~GCadCircleEdo() = default;

GCadCircleEdo* GCadCircleEdo::clone() const
{
    return new GCadCircleEdo(*this);
}

Box2d GCadCircleEdo::getBox() const
{
    return Box2d(m_center.x - m_radius, m_center.y - m_radius, m_center.x + m_radius, m_center.y + m_radius);
}

// Appends to the list without clearing it. The centre is the one key point offered; other flags
// add nothing.
void GCadCircleEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    if (flags & KeyPointsCenter)
        points.append(m_center);
}
