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
// lies inside or on every boundary.
class CADDB_EXPORT ClipChain
{
public:
    // Adds a boundary; one of fewer than three points cuts nothing away.
    void addBoundary(const QPolygonF& outline);
    bool isEmpty() const { return m_boundaries.empty(); }
    bool operator==(const ClipChain& other) const { return m_boundaries == other.m_boundaries; }

    bool contains(const QPointF& p) const;
    // The pieces of the line inside the chain, in order from its start.
    void cut(const QLineF& line, std::vector<QLineF>& out) const;
    // The box of the shown area: the common part of the boundaries' boxes.
    QRectF box() const;
    // The shown area as a path, for fills and texts drawn through a painter's clip.
    QPainterPath path() const;

private:
    std::vector<QPolygonF> m_boundaries;
    std::vector<QRectF> m_boxes;
};

} // namespace caddb
