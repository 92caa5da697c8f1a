/*
 * Clips lines and areas against a chain of closed outlines: a plain outline shows its inside, an
 * inverted one hides it, and a point is visible only if every outline lets it through. addBoundary
 * fills three vectors that share one index, for outline, bounding box and kind. cut splits a line
 * at its crossings and asks contains about each piece, while box, hides and path describe the same
 * region as a rectangle, a quick rejection test and a painter path.
 */
#include "ClipChain.h"

#include <algorithm>
#include <cmath>

namespace caddb {

namespace {

// Even-odd inside test of a closed outline.
bool inside(const QPolygonF& poly, const QPointF& p)
{
    bool in = false;
    const int n = poly.size();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        // Counts the edges that a ray to the right crosses. The one-sided comparison counts a
        // shared corner once and skips horizontal edges, so the division never sees equal y
        // values. In the square 0..10 the point (5, 5) passes only the edge at x = 10, one flip,
        // so it is inside.
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

// Whether the point lies on an edge of the outline, within tolerance.
bool onEdge(const QPolygonF& poly, const QPointF& p, double tolerance)
{
    for (int i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF a = poly[j], b = poly[i];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double len2 = dx * dx + dy * dy;
        // Clamping keeps the nearest point on the edge: for (0, 0)-(10, 0) the point (12, 0) gives
        // 1.2, held at 1, so its distance is 2. A zero-length edge counts as its one point.
        const double t =
            len2 > 0.0 ? std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy)) <= tolerance)
            return true;
    }
    return false;
}

// Where the segment p + t (q - p), 0 < t < 1, crosses the edge a-b.
void crossings(const QPointF& p, const QPointF& q, const QPointF& a, const QPointF& b,
               std::vector<double>& ts)
{
    const double rx = q.x() - p.x(), ry = q.y() - p.y();
    const double sx = b.x() - a.x(), sy = b.y() - a.y();
    const double den = rx * sy - ry * sx;
    if (std::fabs(den) < 1e-300)
        return;
    // From (0, 0) to (10, 0) against the edge (4, -1)-(4, 1), den is 20, t = 8 / 20 = 0.4 and u =
    // 10 / 20 = 0.5, a crossing at x = 4.
    const double t = ((a.x() - p.x()) * sy - (a.y() - p.y()) * sx) / den;
    const double u = ((a.x() - p.x()) * ry - (a.y() - p.y()) * rx) / den;
    if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0)
        ts.push_back(t);
}

} // namespace

void ClipChain::addBoundary(const QPolygonF& outline, bool inverted)
{
    if (outline.size() < 3)
        return;
    m_boundaries.push_back(outline);
    m_boxes.push_back(outline.boundingRect());
    m_inverted.push_back(inverted);
}

bool ClipChain::contains(const QPointF& p) const
{
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        const QRectF& b = m_boxes[i];
        // A line along the boundary is shown, as the CAD program shows it.
        const double tolerance = 1e-9 * (b.width() + b.height());
        const bool inBox = p.x() >= b.left() - tolerance && p.x() <= b.right() + tolerance &&
                           p.y() >= b.top() - tolerance && p.y() <= b.bottom() + tolerance;
        const bool within = inBox && (inside(m_boundaries[i], p) || onEdge(m_boundaries[i], p, tolerance));
        if (!m_inverted[i] && !within)
            return false;
        // A point on the outline stays visible for both kinds, so an inverted boundary hides only
        // what lies strictly inside it.
        if (m_inverted[i] && within && !onEdge(m_boundaries[i], p, tolerance))
            return false;
    }
    return true;
}

void ClipChain::cut(const QLineF& line, std::vector<QLineF>& out) const
{
    if (m_boundaries.empty()) {
        out.push_back(line);
        return;
    }
    const QPointF p = line.p1(), q = line.p2();
    const QRectF span = QRectF(p, q).normalized();
    std::vector<double> ts{0.0, 1.0};
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        const QRectF& b = m_boxes[i];
        const double tolerance = 1e-9 * (b.width() + b.height());
        // Compared side by side because QRectF::intersects is false for empty rectangles, and a
        // horizontal or vertical line spans one.
        if (span.right() < b.left() - tolerance || span.left() > b.right() + tolerance ||
            span.bottom() < b.top() - tolerance || span.top() > b.bottom() + tolerance) {
            if (m_inverted[i])
                continue; // wholly outside what the boundary hides
            return;       // wholly outside what it shows
        }
        const QPolygonF& poly = m_boundaries[i];
        for (int k = 0, j = poly.size() - 1; k < poly.size(); j = k++)
            crossings(p, q, poly[j], poly[k], ts);
    }
    std::sort(ts.begin(), ts.end());
    // Each piece between two crossings is wholly in or out: its middle tells.
    const size_t before = out.size();
    // A line from x = 0 to 10 across a plain square from 2 to 6 gives 0, 0.2, 0.6, 1; of the
    // middles 0.1, 0.4 and 0.8 only 0.4 is inside, which leaves 2 to 6.
    for (size_t i = 1; i < ts.size(); ++i) {
        const double t0 = ts[i - 1], t1 = ts[i];
        if (t1 - t0 < 1e-12)
            continue;
        if (!contains(line.pointAt((t0 + t1) / 2.0)))
            continue;
        const QPointF a = line.pointAt(t0), b = line.pointAt(t1);
        // Only pieces added by this call are joined, so a line the caller already had in out is
        // never lengthened.
        if (out.size() > before && out.back().p2() == a)
            out.back().setP2(b); // joined across a crossing that changed nothing
        else
            out.emplace_back(a, b);
    }
}

// Inverted boundaries set no outer limit and are left out. With no plain boundary the result is
// the huge starting rectangle; plain boxes that do not meet give an empty one.
QRectF ClipChain::box() const
{
    constexpr double kFar = 1e300;
    QRectF common(QPointF(-kFar, -kFar), QPointF(kFar, kFar));
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (!m_inverted[i])
            common = common.intersected(m_boxes[i]);
    }
    return common;
}

// True means that a single inverted boundary covers the whole rectangle. False decides nothing:
// plain boundaries, or several inverted ones together, may still hide it.
bool ClipChain::hides(const QRectF& rect) const
{
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        const QRectF& b = m_boxes[i];
        if (!m_inverted[i] || rect.left() < b.left() || rect.right() > b.right() || rect.top() < b.top() ||
            rect.bottom() > b.bottom())
            continue;
        const QPolygonF& poly = m_boundaries[i];
        const double tolerance = 1e-9 * (b.width() + b.height());
        bool within = true;
        for (const QPointF& c : corners)
            within = within && inside(poly, c) && !onEdge(poly, c, tolerance);
        // The boundary may still reach into the rectangle between its corners.
        std::vector<double> ts;
        for (int k = 0; within && k < 4; ++k) {
            for (int e = 0, j = poly.size() - 1; e < poly.size(); j = e++)
                crossings(corners[k], corners[(k + 1) % 4], poly[j], poly[e], ts);
        }
        if (within && ts.empty())
            return true;
    }
    return false;
}

QPainterPath ClipChain::path(const QRectF& within) const
{
    QPainterPath area;
    bool bounded = false;
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        if (m_inverted[i])
            continue;
        QPainterPath one;
        one.setFillRule(Qt::OddEvenFill);
        one.addPolygon(m_boundaries[i]);
        one.closeSubpath();
        area = bounded ? area.intersected(one) : one;
        bounded = true;
    }
    if (!bounded) {
        // With inverted boundaries only, the frame grows to hold each hole, so the returned area
        // can reach beyond the requested rectangle.
        QRectF frame = within;
        for (size_t i = 0; i < m_boxes.size(); ++i)
            frame = frame.united(m_boxes[i]);
        area.addRect(frame);
    }
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        if (!m_inverted[i])
            continue;
        QPainterPath hole;
        hole.setFillRule(Qt::OddEvenFill);
        hole.addPolygon(m_boundaries[i]);
        hole.closeSubpath();
        area = area.subtracted(hole);
    }
    return area;
}

} // namespace caddb
