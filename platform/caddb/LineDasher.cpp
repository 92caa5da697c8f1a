#include "LineDasher.h"

#include "EntityGeometry.h"

#include <cmath>

namespace caddb {

namespace {

// The window is widened by this many pixels, so that no dash ends visibly at the screen's edge.
constexpr double kMarginPixels = 2.0;

} // namespace

LineDasher::LineDasher(double pixelSize, const QRectF& window)
    : m_pixelSize(pixelSize),
      m_window(window.isNull() ? window
                               : window.adjusted(-kMarginPixels * pixelSize, -kMarginPixels * pixelSize,
                                                 kMarginPixels * pixelSize, kMarginPixels * pixelSize))
{
}

bool LineDasher::dashes(const EntityPart& part) const
{
    // Without a known window the cutting would have no bound: such a frame draws solid.
    if (!part.pattern || m_window.isNull() || !(m_pixelSize > 0.0) || !std::isfinite(m_pixelSize))
        return false;
    const bool lineWork = part.kind == EntityPart::Line || part.kind == EntityPart::Polyline ||
                          part.kind == EntityPart::Circle || part.kind == EntityPart::Arc ||
                          part.kind == EntityPart::XLine || part.kind == EntityPart::Ray;
    return lineWork && part.pattern->length >= kSolidPixels * m_pixelSize;
}

void LineDasher::append(const EntityPart& part, const std::vector<PartVertex>& vertices,
                        std::vector<QLineF>& out, std::vector<QPointF>& points) const
{
    const LinePattern& pattern = *part.pattern;
    points.clear();
    switch (part.kind) {
    case EntityPart::Line: {
        const QPointF line[2] = {QPointF(part.a[0], part.a[1]), QPointF(part.a[2], part.a[3])};
        appendPath(pattern, line, 2, out);
        return;
    }
    case EntityPart::Circle:
        EntityGeometry::arcPoints(part.a[0], part.a[1], part.a[2], 0.0, kTwoPi, points, false, m_pixelSize);
        break;
    case EntityPart::Arc:
        EntityGeometry::arcPoints(part.a[0], part.a[1], part.a[2], part.a[3], part.a[4], points, false,
                                  m_pixelSize);
        break;
    case EntityPart::Polyline: {
        if (pattern.throughVertices) {
            EntityGeometry::appendPoints(part, vertices, points, m_pixelSize);
            break;
        }
        const uint32_t end =
            std::min<uint32_t>(part.first + part.count, static_cast<uint32_t>(vertices.size()));
        for (uint32_t i = part.first; i < end; ++i) {
            const bool last = i + 1 >= end;
            if (last && !part.closed)
                break;
            points.clear();
            EntityGeometry::appendSegmentPoints(vertices[i], vertices[last ? part.first : i + 1], points,
                                                m_pixelSize);
            appendPath(pattern, points.data(), points.size(), out);
        }
        return;
    }
    default:
        return;
    }
    appendPath(pattern, points.data(), points.size(), out);
}

void LineDasher::appendEndless(const EntityPart& part, const QLineF& shown, std::vector<QLineF>& out) const
{
    const LinePattern& pattern = *part.pattern;
    // The direction is a unit vector (a[2], a[3]).
    const QPointF base(part.a[0], part.a[1]), step(part.a[2], part.a[3]);
    const QPointF from = shown.p1() - base;
    const double t = from.x() * step.x() + from.y() * step.y();
    const QPointF points[2] = {base + step * (std::floor(t / pattern.length) * pattern.length), shown.p2()};
    appendPath(pattern, points, 2, out);
}

void LineDasher::appendPath(const LinePattern& pattern, const QPointF* points, size_t count,
                            std::vector<QLineF>& out) const
{
    const std::vector<double>& dashes = pattern.dashes;
    const double period = pattern.length;
    if (dashes.empty() || !(period > 0.0) || !std::isfinite(period))
        return;
    double phase = 0.0; // how far into the pattern the path has come at the current chord's start
    for (size_t c = 1; c < count; ++c) {
        const QPointF a = points[c - 1], b = points[c];
        double t0 = 0.0, t1 = 1.0;
        const bool shows = clip(a, b, t0, t1);
        // Most chords of a drawing seen closely lie outside: the last of a path needs not even its length.
        if (!shows && c + 1 == count)
            break;
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (!(length > 0.0) || !std::isfinite(length))
            continue;
        if (shows) {
            const QPointF step = (b - a) / length; // one world unit along the chord
            // Measured from the first shown point, so that a chord starting far outside keeps its precision.
            const QPointF start = a + step * (t0 * length);
            const double shown = (t1 - t0) * length;
            // The element under the first shown point, and how far into it that point lies.
            double into = std::fmod(phase + t0 * length, period);
            size_t k = 0;
            while (k + 1 < dashes.size() && into > std::fabs(dashes[k])) {
                into -= std::fabs(dashes[k]);
                ++k;
            }
            for (double d = 0.0; d < shown; k = (k + 1) % dashes.size(), into = 0.0) {
                const double element = dashes[k];
                const double rest = std::fabs(element) - into;
                if (element > 0.0 && rest > 0.0)
                    out.emplace_back(start + step * d, start + step * std::min(d + rest, shown));
                else if (element == 0.0)
                    out.emplace_back(start + step * d, start + step * (d + m_pixelSize)); // a dot: one pixel
                d += std::max(rest, 0.0);
            }
        }
        phase = std::fmod(phase + length, period);
    }
}

bool LineDasher::clip(const QPointF& a, const QPointF& b, double& t0, double& t1) const
{
    // Liang-Barsky against the window's four sides.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - m_window.left(), m_window.right() - a.x(), a.y() - m_window.top(),
                         m_window.bottom() - a.y()};
    t0 = 0.0;
    t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 < t1;
}

} // namespace caddb
