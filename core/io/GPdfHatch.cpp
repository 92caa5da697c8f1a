/*
 * Draws each loop by lending it to the polyline base, which writes the outline, then closing that
 * path and setting it to fill. The base is built without points of its own, so it has something to
 * draw only while a loop is lent.
 */
#include "io/GPdfHatch.h"

#include "io/GPdfForgeLibrary.h"
#include "io/GPdfTransform.h"

using HarlDiffer::Box2d;
using HarlDiffer::LoopSet;
using HarlDiffer::Point2d;

GPdfHatch::GPdfHatch(const QString& name, int color, LoopSet* loops, int lineType, double lineWidth)
    : GPdfPolyline(name, color, nullptr, lineType, lineWidth), m_loops(loops)
{
}

GPdfHatch::~GPdfHatch()
{
    if (m_loops) {
        HarlDiffer::FreeLoops(*m_loops);
        delete m_loops;
    }
}

Box2d GPdfHatch::getBox() const
{
    Box2d box;
    if (m_loops)
        HarlDiffer::GetLoopsBox(*m_loops, box);
    return box;
}

int32_t GPdfHatch::write(const GPdfPageTarget& target, const GPdfTransform& transform)
{
    int32_t path = 0;
    if (!m_loops)
        return path;
    GPdfForgeLibrary* pdf = target.calls();
    for (HarlDiffer::Loop* loop : *m_loops) {
        if (!loop)
            continue;
        exchangePoints(loop);
        path = GPdfPolyline::write(target, transform);
        if (loop->size() >= 2) {
            const Point2d first = transform.map(loop->front());
            pdf->closePath(path, float(first.x), float(first.y));
        }
        pdf->setFillStroke(path, PDF_FORGE_FILL);
        // Sets the base back to no points, as the constructor left it, so m_loops stays the one
        // owner of the loop.
        exchangePoints(nullptr);
    }
    return path;
}
