/*
 * Lays out one line of text: from its position, angle, height, alignment, stretch and mirror
 * settings it derives the align point, the glyph scales, the text width and the box around the
 * text. The setters only store values, so they must come before layoutTextBox, whose results
 * frame() then turns into the map from text units to the drawing. A setting changed afterwards
 * leaves the align point, scales and box as they were until the next layout.
 */
#include "model/GCadTextEdo.h"

#include "model/CadTextMeasure.h"

#include "TextPlacement.h"

#include <algorithm>

#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GCadTextEdo::GCadTextEdo() = default;

// Members are copied by name, so a field added to the class must be added here too, or clones
// start with its default.
GCadTextEdo::GCadTextEdo(const GCadTextEdo& other)
    : ICadEdo(), GCadEdo(other), ICadTextEdo(), m_text(other.m_text), m_fontName(other.m_fontName),
      m_position(other.m_position), m_angle(other.m_angle), m_alignPoint(other.m_alignPoint),
      m_height(other.m_height), m_textWidth(other.m_textWidth), m_textBox(other.m_textBox),
      m_clip(other.m_clip), m_second(other.m_second), m_stretch(other.m_stretch),
      m_backwards(other.m_backwards), m_upsideDown(other.m_upsideDown), m_scaleX(other.m_scaleX),
      m_scaleY(other.m_scaleY), m_runs(other.m_runs)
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

void GCadTextEdo::setStretch(int mode, const Point2d& second)
{
    // Modes other than 3 and 5 become 0, yet the second point is stored either way.
    m_stretch = mode == 3 || mode == 5 ? mode : 0;
    m_second = second;
}

void GCadTextEdo::setMirror(bool backwards, bool upsideDown)
{
    m_backwards = backwards;
    m_upsideDown = upsideDown;
}

QTransform GCadTextEdo::frame() const
{
    // Each call applies before those above it: a point is scaled, then turned, then moved. With
    // height 2, scales of 1, a quarter turn and align point (10, 5), the point (3, 0) goes to (6,
    // 0), (0, 6) and at last (10, 11).
    QTransform t;
    t.translate(m_alignPoint.x, m_alignPoint.y);
    t.rotateRadians(m_angle);
    t.scale(m_height * m_scaleX, m_height * m_scaleY);
    return t;
}

void GCadTextEdo::layoutTextBox(int horizontal, int vertical)
{
    const double h = getHeight();
    // In text units: the advance and the lowest and highest stroke (below the baseline for descenders).
    double advance = static_cast<double>(m_text.size());
    double low = 0.0;
    double high = 1.0;
    double measuredWidth = -1.0;
    const CadTextMeasureFunc measure = cadTextMeasureFunc();
    if (measure && h > 0.0 && m_runs.empty()) {
        // The range starts inverted, so a text for which no strokes are reported keeps the default
        // 0 to 1.
        double a = 0.0, lowY = 1.0, highY = 0.0;
        if (measure(m_text, 0.75 * h, 1.0, &a, &lowY, &highY)) {
            measuredWidth = a;
            advance = a / h;
            if (highY - lowY > 0.0) {
                low = lowY / h;
                high = highY / h;
            }
        }
    } else if (!m_runs.empty()) {
        // Each piece measured at its own height; the box covers them all.
        double lowAll = 0.0, highAll = 0.0;
        bool inked = false;
        bool usable = true;
        // Without fonts a character is as wide as it is high.
        const auto advanceOf = [&](const QString& s) {
            double a = 0.0, lowY = 1.0, highY = 0.0;
            if (!measure || !(h > 0.0))
                return static_cast<double>(s.size());
            // Measured for height 1, so nothing is divided by h here. One failure clears usable,
            // and the default advance and range then stay.
            usable = usable && measure(s, 0.75, 1.0, &a, &lowY, &highY);
            return a;
        };
        const caddb::TextPlacement::Line line = caddb::TextPlacement::layout(m_text, m_runs, advanceOf);
        for (const caddb::TextPlacement::Piece& p : line.pieces) {
            double a = 0.0, lowY = 0.0, highY = 1.0;
            if (measure && h > 0.0 &&
                (!measure(m_text.mid(p.start, p.length), 0.75, 1.0, &a, &lowY, &highY) || highY < lowY))
                continue;
            const double lo = p.y + lowY * p.scale, hi = p.y + highY * p.scale;
            // The first piece sets the range instead of joining it to 0, which would stretch the
            // box of a raised piece down to the baseline.
            lowAll = inked ? std::min(lowAll, lo) : lo;
            highAll = inked ? std::max(highAll, hi) : hi;
            inked = true;
        }
        for (const QLineF& bar : line.bars) {
            lowAll = inked ? std::min(lowAll, bar.y1()) : bar.y1();
            highAll = inked ? std::max(highAll, bar.y1()) : bar.y1();
            inked = true;
        }
        if (usable) {
            advance = line.advance;
            if (highAll - lowAll > 0.0) {
                low = lowAll;
                high = highAll;
            }
        }
    }

    caddb::TextPlacement::Frame f;
    f.anchor = QPointF(m_position.x, m_position.y);
    f.second = QPointF(m_second.x, m_second.y);
    f.angle = m_angle;
    f.height = h;
    const bool aligned = vertical == -1 || vertical == 0 || vertical == 1;
    // Any other vertical value drops the horizontal one too: vertical 2 with horizontal 1 gives -1
    // for both.
    f.horizontal = !aligned || horizontal == -1 ? -1 : horizontal == 0 ? 0 : 1;
    f.vertical = aligned ? vertical : -1;
    f.stretch = m_stretch;
    f.backwards = m_backwards;
    f.upsideDown = m_upsideDown;
    f.advance = advance;
    f.extent = high - low;
    const QTransform t = caddb::TextPlacement::toWorld(f);

    // The frame's own axes give the angle and the scales that draw the glyphs.
    const QPointF origin = t.map(QPointF(0.0, 0.0));
    m_alignPoint = Point2d(origin.x(), origin.y());
    // A Fit or Aligned text runs towards its second point.
    if (m_stretch && h > 0.0 && advance > 0.0 && m_position.DistanceTo(m_second) > 0.0)
        m_angle = std::atan2(m_second.y - m_position.y, m_second.x - m_position.x);
    const QPointF xAxis = t.map(QPointF(1.0, 0.0)) - origin;
    const QPointF yAxis = t.map(QPointF(0.0, 1.0)) - origin;
    const double c = std::cos(m_angle), s = std::sin(m_angle);
    // Projecting the mapped axes on the text's direction and its normal keeps their sign: at angle
    // 0 and height 2, an x axis of (-3, 0) gives -1.5, a mirrored text. The angle must be final by
    // now.
    m_scaleX = h > 0.0 ? (xAxis.x() * c + xAxis.y() * s) / h : 1.0;
    m_scaleY = h > 0.0 ? (-yAxis.x() * s + yAxis.y() * c) / h : 1.0;
    setTextWidth(measuredWidth >= 0.0 && !m_stretch ? measuredWidth : advance * h * std::abs(m_scaleX));

    Box2d box;
    for (const QPointF& corner :
         {QPointF(0.0, low), QPointF(advance, low), QPointF(0.0, high), QPointF(advance, high)}) {
        // The turned corners are merged into an upright box, so a slanted text gets a larger box
        // than its own outline.
        const QPointF w = t.map(corner);
        if (box.IsNull())
            box = Box2d(Point2d(w.x(), w.y()), Point2d(w.x(), w.y()));
        else
            box.MergePoint(Point2d(w.x(), w.y()));
    }
    m_textBox = box;
}
