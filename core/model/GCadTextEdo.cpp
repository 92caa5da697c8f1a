#include "model/GCadTextEdo.h"

#include "model/CadTextMeasure.h"

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCadTextEdo::GCadTextEdo() = default;

GCadTextEdo::GCadTextEdo(const GCadTextEdo& other)
    : ICadEdo(), GCadEdo(other), ICadTextEdo(), m_text(other.m_text), m_fontName(other.m_fontName),
      m_position(other.m_position), m_angle(other.m_angle), m_alignPoint(other.m_alignPoint),
      m_height(other.m_height), m_textWidth(other.m_textWidth), m_textBox(other.m_textBox),
      m_clip(other.m_clip)
{
}

GCadTextEdo::~GCadTextEdo() = default;

GCadTextEdo* GCadTextEdo::clone() const
{
    return new GCadTextEdo(*this);
}

void GCadTextEdo::getKeyPoints(QList<Point2d>& points, int, int flags) const
{
    if (flags & KeyPointsCenter)
        points.append(m_position);
}

void GCadTextEdo::layoutTextBox(int horizontal, int vertical)
{
    const double h = getHeight();
    double boxHeight = h;
    // The glyphs are drawn from the origin's baseline: the box reaches from their lowest stroke (below
    // the baseline for descenders) to their highest.
    double boxBottom = 0.0;
    double advance = 0.0;
    double lowY = 1.0;
    double highY = 0.0;
    const CadTextMeasureFunc measure = cadTextMeasureFunc();
    if (measure && measure(m_text, 0.75 * h, 1.0, &advance, &lowY, &highY)) {
        setTextWidth(advance);
        if (highY - lowY > 0.0) {
            boxHeight = highY - lowY;
            boxBottom = lowY;
        }
    } else {
        setTextWidth(h * m_text.size());
    }

    const Point2d u(std::cos(m_angle), std::sin(m_angle));
    const Point2d v(-u.y, u.x);
    const Point2d width = u * getTextWidth();
    const Point2d up = v * boxHeight;

    Point2d origin = m_position;
    if (vertical == -1 || vertical == 0 || vertical == 1) {
        if (horizontal == 0)
            origin -= width / 2.0;
        else if (horizontal != -1)
            origin -= width;
        if (vertical == 0)
            origin -= up / 2.0;
        else if (vertical == 1)
            origin -= up;
    }
    m_alignPoint = origin;

    const Point2d bottom = origin + v * boxBottom;
    Box2d box(bottom, bottom + width);
    box.MergePoint(bottom + up);
    box.MergePoint(bottom + width + up);
    m_textBox = box;
}
