#pragma once

#include "CadDbExport.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace caddb {

// The spatial filter that cuts a clipped block reference: a chain of boundaries (the reference's own and
// those of the references it sits in), each a closed outline in world coordinates. A point is shown when it
// lies inside or on every ordinary boundary and not strictly inside any inverted one (an inverted clip hides
// what lies inside its boundary and shows what lies outside).
class CADDB_EXPORT ClipChain
{
public:
    // Adds a boundary; one of fewer than three points cuts nothing away.
    void addBoundary(const QPolygonF& outline, bool inverted = false);
    bool isEmpty() const { return m_boundaries.empty(); }
    bool operator==(const ClipChain& other) const
    {
        return m_boundaries == other.m_boundaries && m_inverted == other.m_inverted;
    }

    bool contains(const QPointF& p) const;
    // The pieces of the line the chain shows, in order from its start.
    void cut(const QLineF& line, std::vector<QLineF>& out) const;
    // The box of the shown area: the common part of the ordinary boundaries' boxes (inverted boundaries
    // leave it as it is). Without an ordinary boundary it reaches far beyond any drawing.
    QRectF box() const;
    // Whether all of the rectangle lies strictly inside one inverted boundary, so nothing in it is shown.
    bool hides(const QRectF& rect) const;
    // The shown area as a path, for fills and texts drawn through a painter's clip. Where no ordinary
    // boundary bounds it, it is bounded by within (what is drawn) and the inverted boundaries' boxes.
    QPainterPath path(const QRectF& within) const;

private:
    std::vector<QPolygonF> m_boundaries;
    std::vector<QRectF> m_boxes;
    std::vector<bool> m_inverted;
};

} // namespace caddb
