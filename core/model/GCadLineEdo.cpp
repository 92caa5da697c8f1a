#include "model/GCadLineEdo.h"

#include "geometry/Epsilon.h"

#include <utility>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCadLineEdo::GCadLineEdo() = default;

GCadLineEdo::GCadLineEdo(const GCadLineEdo& other)
    : ICadEdo(), GCadEdo(other), ICadLineEdo(), m_start(other.m_start), m_end(other.m_end),
      m_lineWidth(other.m_lineWidth), m_widthOutline(other.m_widthOutline)
{
}

GCadLineEdo::~GCadLineEdo() = default;

GCadLineEdo* GCadLineEdo::clone() const
{
    return new GCadLineEdo(*this);
}

Box2d GCadLineEdo::getBox() const
{
    return Box2d(m_start, m_end);
}

void GCadLineEdo::normalize()
{
    const double e = HarlDiffer::kEpsilon;
    if (m_start.x < m_end.x - e)
        return;
    if (m_start.x > m_end.x + e || m_end.y < m_start.y)
        std::swap(m_start, m_end);
}

void GCadLineEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    if (flags & KeyPointsDefining) {
        points.append(m_start);
        points.append(m_end);
    }
    if (flags & KeyPointsMiddle)
        points.append(m_start.MiddlePoint(m_end));
}

// Computed on each call: the end points can change through the writable
// references at any time, and comparer threads read lengths concurrently, so
// a stored cache could go stale or be torn.
double GCadLineEdo::getLength() const
{
    return m_start.DistanceTo(m_end);
}
