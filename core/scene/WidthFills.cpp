/*
 * Caches flipped outline rings with their bounds, then fills those in view that are large enough
 * to matter.
 */
#include "scene/WidthFills.h"

#include "scene/SceneGeometry.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

void WidthFills::append(const QVector<QPolygonF>& outline)
{
    for (const QPolygonF& loop : outline) {
        QPolygonF ring;
        ring.reserve(loop.size());
        bool finite = true;
        for (const QPointF& p : loop) {
            ring.append(QPointF(p.x(), -p.y()));
            finite = finite && SceneGeometry::isFinite(ring.last());
        }
        // A ring with one NaN or infinite corner is dropped whole; fewer than three corners
        // enclose no area.
        if (!finite || ring.size() < 3)
            continue;
        // Both lists grow together, so draw can pair ring i with its bounds by index.
        m_polygons.append(ring);
        m_bounds.append(ring.boundingRect());
    }
}

void WidthFills::draw(QPainter* painter, const QRectF& visibleRect, double pixelSize,
                      const QColor& colour) const
{
    if (m_polygons.isEmpty() || !painter)
        return;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    for (int i = 0; i < m_polygons.size(); ++i) {
        const QRectF& b = m_bounds[i];
        // Only outlines small both ways are skipped: at pixelSize 0.5, 0.4 by 0.3 goes, 0.4 by 3
        // stays.
        if (!SceneGeometry::rectsMeet(b, visibleRect) || (b.width() < pixelSize && b.height() < pixelSize))
            continue;
        painter->drawPolygon(m_polygons[i]);
    }
    painter->setPen(pen);
    painter->setBrush(brush);
}
