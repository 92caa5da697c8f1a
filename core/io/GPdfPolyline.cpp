/*
 * Draws an open polyline as a PDF path: a move to the first point, a line to each later one, then
 * the finishing step it shares with GPdfLine. The box is taken from the same points, in drawing
 * coordinates.
 */
#include "io/GPdfPolyline.h"

#include "io/GPdfForgeLibrary.h"
#include "io/GPdfLine.h"
#include "io/GPdfTransform.h"

#include <utility>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;
using HarlDiffer::PointList;

GPdfPolyline::GPdfPolyline(const QString& name, int color, PointList* points, int lineType, double lineWidth)
    : GPdfObject(name, color), m_points(points), m_lineType(lineType), m_lineWidth(lineWidth)
{
}

GPdfPolyline::~GPdfPolyline()
{
    // Deletes whichever list is set at this moment, so a list lent through exchangePoints has to
    // be swapped out again before destruction.
    delete m_points;
}

PointList* GPdfPolyline::exchangePoints(PointList* points)
{
    return std::exchange(m_points, points);
}

Box2d GPdfPolyline::getBox() const
{
    Box2d box;
    if (m_points)
        for (const Point2d& p : *m_points)
            box.MergePoint(p);
    return box;
}

int32_t GPdfPolyline::write(const GPdfPageTarget& target, const GPdfTransform& transform)
{
    GPdfForgeLibrary* pdf = target.calls();
    const int32_t path = pdf->newPath(target.page, wideName());
    // With no list or fewer than two points the path gets no geometry, but it is still finished
    // and its handle returned.
    if (m_points && m_points->size() >= 2) {
        const Point2d first = transform.map(m_points->front());
        pdf->moveTo(path, float(first.x), float(first.y));
        for (size_t i = 1; i < m_points->size(); ++i) {
            const Point2d p = transform.map((*m_points)[i]);
            pdf->lineTo(path, float(p.x), float(p.y));
        }
    }
    return GPdfLine::finishPath(target, transform, path, color(), m_lineType, m_lineWidth);
}
