/*
 * Turns each stroke by the angle, flips y and appends it to the target.
 */
#include "scene/BuildShxLines.h"

#include <cmath>

BuildShxLines::BuildShxLines(QVector<QLineF>* target, double originX, double originY, double angle)
    : m_target(target), m_ox(originX), m_oy(originY), m_cos(std::cos(angle)), m_sin(std::sin(angle))
{
}

BuildShxLines::~BuildShxLines() = default;

void BuildShxLines::drawLine(double x1, double y1, double x2, double y2)
{
    if (!m_target)
        return;
    // At 90 degrees and origin (0, 0), (1, 0) becomes (0, -1), upwards on screen.
    m_target->append(QLineF(m_ox + x1 * m_cos - y1 * m_sin, m_oy - (x1 * m_sin + y1 * m_cos),
                            m_ox + x2 * m_cos - y2 * m_sin, m_oy - (x2 * m_sin + y2 * m_cos)));
}
