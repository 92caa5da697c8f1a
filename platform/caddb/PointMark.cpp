/*
 * Sizes and paints the mark: pixels() turns the stored size into pixels for the current view, and
 * draw() takes such a length, painting the figure first and the surround over it.
 */
#include "PointMark.h"

#include <QLineF>
#include <QPainter>
#include <QRectF>

#include <cmath>

namespace caddb {

double PointMark::pixels(double viewHeight, double pixelsPerUnit) const
{
    if (!std::isfinite(m_size))
        return 0.0;
    if (m_size > 0.0)
        return m_size * pixelsPerUnit;
    // In a view 800 pixels high, size 0 gives 40 pixels and size -10 gives 80.
    const double percent = m_size < 0.0 ? -m_size : 5.0;
    return viewHeight * percent / 100.0;
}

void PointMark::draw(QPainter& painter, const QPointF& at, double pixels) const
{
    const double half = pixels / 2.0;
    switch (m_mode & 31) {
    case Dot:
        painter.drawPoint(at);
        break;
    case Plus:
        painter.drawLine(QLineF(at.x() - half, at.y(), at.x() + half, at.y()));
        painter.drawLine(QLineF(at.x(), at.y() - half, at.x(), at.y() + half));
        break;
    case Cross:
        painter.drawLine(QLineF(at.x() - half, at.y() - half, at.x() + half, at.y() + half));
        painter.drawLine(QLineF(at.x() - half, at.y() + half, at.x() + half, at.y() - half));
        break;
    case Tick:
        // Device y grows downward.
        painter.drawLine(QLineF(at, QPointF(at.x(), at.y() - half)));
        break;
    default: // Nothing, and the modes CAD programs do not define
        break;
    }
    // Written negated so that NaN is refused too.
    if (!(half > 0.0) || !std::isfinite(half))
        return;
    painter.setBrush(Qt::NoBrush);
    // Tested separately, so both can appear: mode 99 is 64 + 32 + 3, a cross inside a circle and a
    // square.
    if (m_mode & Circle)
        painter.drawEllipse(at, half, half);
    if (m_mode & Square)
        painter.drawRect(QRectF(at.x() - half, at.y() - half, pixels, pixels));
}

} // namespace caddb
