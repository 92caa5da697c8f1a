#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

#include <cmath>

namespace SceneGeometry {

// Closed-interval overlap: unlike QRectF::intersects it keeps boxes of zero width or height (a row of
// horizontal lines, a vertical polygon edge).
inline bool rectsMeet(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

inline bool isFinite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

inline bool isFinite(const QLineF& l)
{
    return isFinite(l.p1()) && isFinite(l.p2());
}

inline bool isFinite(const QPolygonF& polygon)
{
    for (const QPointF& p : polygon) {
        if (!isFinite(p))
            return false;
    }
    return true;
}

// The pen width of a scene node: the camera scale truncated (0, the one-pixel cosmetic pen, below 1).
inline int truncatedPenWidth(double scale)
{
    if (!(scale >= 1.0))
        return 0;
    return scale >= 1.0e9 ? 1000000000 : int(scale);
}

} // namespace SceneGeometry
