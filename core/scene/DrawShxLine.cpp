/*
 * Paints strokes as they arrive, moved to the origin with y flipped; without a painter they are
 * dropped.
 */
#include "scene/DrawShxLine.h"

#include <QLineF>
#include <QPainter>

DrawShxLine::DrawShxLine(QPainter* painter, double originX, double originY)
    : m_painter(painter), m_ox(originX), m_oy(originY)
{
}

DrawShxLine::~DrawShxLine() = default;

void DrawShxLine::drawLine(double x1, double y1, double x2, double y2)
{
    if (m_painter)
        m_painter->drawLine(QLineF(m_ox + x1, m_oy - y1, m_ox + x2, m_oy - y2));
}
