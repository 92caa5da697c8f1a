#pragma once

#include "HarlLibExport.h"

#include <QPolygonF>
#include <QRectF>
#include <QVector>

class QColor;
class QPainter;

// The filled outlines of a node's polyline segments with width, as cached painter geometry (x, -y) with
// their bounds. The segments' lines are drawn as well, so an outline under a pixel is left to them.
class HARLLIB_EXPORT WidthFills
{
public:
    // Adds an entity's width outline (world coordinates); nothing for an empty one.
    void append(const QVector<QPolygonF>& outline);
    // Fills the outlines that meet the visible rectangle in the colour, without an edge; the painter's pen
    // and brush are left as they were.
    void draw(QPainter* painter, const QRectF& visibleRect, double pixelSize, const QColor& colour) const;

    bool isEmpty() const { return m_polygons.isEmpty(); }
    const QVector<QPolygonF>& polygons() const { return m_polygons; }

private:
    QVector<QPolygonF> m_polygons;
    QVector<QRectF> m_bounds;
};
