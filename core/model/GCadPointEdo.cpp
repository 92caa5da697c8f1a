/*
 * Implements a point entity whose box and key points come from its position alone.
 */
#include "model/GCadPointEdo.h"

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCadPointEdo::GCadPointEdo() = default;

GCadPointEdo::GCadPointEdo(const GCadPointEdo& other)
    : ICadEdo(), GCadEdo(other), ICadPointEdo(), m_position(other.m_position), m_width(other.m_width)
{
}

GCadPointEdo::~GCadPointEdo() = default;

GCadPointEdo* GCadPointEdo::clone() const
{
    return new GCadPointEdo(*this);
}

Box2d GCadPointEdo::getBox() const
{
    // Both corners are the position, so the box has no extent, whatever m_width is.
    return Box2d(m_position, m_position);
}

void GCadPointEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    // Without this flag nothing is appended; a point has no separate middle.
    if (flags & KeyPointsDefining)
        points.append(m_position);
}
