/*
 * Implements a polygon entity around a heap-allocated point list that it owns. The list exists
 * from construction to destruction, and the box, normalising and key points work on it directly.
 * Copies get a list of their own, so changing one polygon leaves the other alone.
 */
#include "model/GCadPolygonEdo.h"

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using HarlDiffer::PointList;

GCadPolygonEdo::GCadPolygonEdo() : m_points(new PointList) {}

GCadPolygonEdo::GCadPolygonEdo(const GCadPolygonEdo& other)
    : ICadEdo(), GCadEdo(other), ICadPolygonEdo(), m_points(new PointList(*other.m_points))
{
}

GCadPolygonEdo::~GCadPolygonEdo()
{
    delete m_points;
}

GCadPolygonEdo* GCadPolygonEdo::clone() const
{
    return new GCadPolygonEdo(*this);
}

// Takes ownership of points; null is ignored and the held list stays.
void GCadPolygonEdo::setPoints(PointList* points)
{
    // Passing the held list back must not free it.
    if (!points || points == m_points)
        return;
    delete m_points;
    m_points = points;
}

Box2d GCadPolygonEdo::getBox() const
{
    return HarlDiffer::GetPointsBox(*m_points);
}

void GCadPolygonEdo::normalize()
{
    // Works in place, so a pointer from getPoints sees the changed points.
    HarlDiffer::NormalizePolygon(*m_points);
}

void GCadPolygonEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    if (!(flags & KeyPointsDefining))
        return;
    for (const Point2d& p : *m_points)
        points.append(p);
}
