#include "EntityGeometry.h"

#include "TextPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace caddb {

namespace {

// Chords keep within this share of the radius of an arc.
constexpr double kChordTolerance = 1e-3;
constexpr int kMaxChords = 256;

bool finite(double v)
{
    return std::isfinite(v);
}

void grow(double box[4], double x, double y)
{
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
}

// Extents of the arc: its end points and the quadrant points it passes.
void growArc(double box[4], double cx, double cy, double r, double a0, double sweep)
{
    if (std::fabs(sweep) >= kTwoPi - 1e-12) {
        grow(box, cx - r, cy - r);
        grow(box, cx + r, cy + r);
        return;
    }
    if (sweep < 0) {
        a0 += sweep;
        sweep = -sweep;
    }
    grow(box, cx + r * std::cos(a0), cy + r * std::sin(a0));
    grow(box, cx + r * std::cos(a0 + sweep), cy + r * std::sin(a0 + sweep));
    const double start = std::fmod(std::fmod(a0, kTwoPi) + kTwoPi, kTwoPi);
    for (int q = 0; q < 8; ++q) {
        const double ang = q * kPi / 2.0;
        if (ang > start && ang < start + sweep)
            grow(box, cx + r * std::cos(ang), cy + r * std::sin(ang));
    }
}

// The arc of a bulge from p to q: centre, radius, start angle, sweep.
bool bulgeArc(const PartVertex& p, const PartVertex& q, double& cx, double& cy, double& r, double& a0,
              double& sweep)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    if (!(chord > 0.0) || !(std::fabs(p.bulge) > 1e-12))
        return false;
    sweep = 4.0 * std::atan(p.bulge);
    r = chord * (1.0 + p.bulge * p.bulge) / (4.0 * std::fabs(p.bulge));
    // Centre: from the chord's middle along its normal by the sagitta's complement.
    const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0;
    const double s = (1.0 - p.bulge * p.bulge) / (4.0 * p.bulge);
    cx = mx - dy * s;
    cy = my + dx * s;
    a0 = std::atan2(p.y - cy, p.x - cx);
    return true;
}

// Chords of a frame keep within this share of a pixel of the arc.
constexpr double kPixelTolerance = 0.25;
// A frame's curve may get this many chords, so that a circle seen thousands of pixels wide stays round.
constexpr int kMaxFrameChords = 4096;

int chordsFor(double sweep, double tolerance, int most)
{
    const double step = 2.0 * std::acos(1.0 - std::min(tolerance, 1.0));
    if (!(step > 0.0))
        return most;
    return static_cast<int>(std::min(std::ceil(std::fabs(sweep) / step), double(most)));
}

} // namespace

int EntityGeometry::chordCount(double sweep, double r, double pixelSize)
{
    if (!std::isfinite(sweep))
        return 2;
    const int fine = std::clamp(chordsFor(sweep, kChordTolerance, kMaxChords), 2, kMaxChords);
    if (!(pixelSize > 0.0) || !(r > 0.0) || !std::isfinite(pixelSize) || !std::isfinite(r))
        return fine;
    // At least one per quarter turn, so that a small circle stays a closed figure.
    const int least = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2.0) - 1e-9)));
    const double tolerance = kPixelTolerance * pixelSize / r;
    return std::clamp(chordsFor(sweep, tolerance, kMaxFrameChords), std::min(least, fine), kMaxFrameChords);
}

void EntityGeometry::arcPoints(double cx, double cy, double r, double a0, double sweep,
                               std::vector<QPointF>& out, bool skipFirst, double pixelSize)
{
    const int n = chordCount(sweep, r, pixelSize);
    // Each point is the one before turned by a step: two sines and cosines for the whole arc.
    const double c = std::cos(sweep / n), s = std::sin(sweep / n);
    double x = std::cos(a0), y = std::sin(a0);
    for (int i = 0; i < n; ++i) {
        if (i > 0 || !skipFirst)
            out.emplace_back(cx + r * x, cy + r * y);
        const double nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
    }
    out.emplace_back(cx + r * std::cos(a0 + sweep), cy + r * std::sin(a0 + sweep));
}

bool EntityGeometry::addExtents(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                double box[4], const QString& text, const TextRuns& runs)
{
    // Endless lines reach past any box: CAD programs leave them out of the extents.
    if (part.kind == EntityPart::XLine || part.kind == EntityPart::Ray)
        return true;
    double b[4] = {1e300, 1e300, -1e300, -1e300};
    const double* a = part.a;
    switch (part.kind) {
    case EntityPart::Line:
        grow(b, a[0], a[1]);
        grow(b, a[2], a[3]);
        break;
    case EntityPart::Point:
        // Its mark is sized by the view, not the drawing.
        grow(b, a[0], a[1]);
        break;
    case EntityPart::Circle:
        growArc(b, a[0], a[1], a[2], 0.0, kTwoPi);
        break;
    case EntityPart::Arc:
        growArc(b, a[0], a[1], a[2], a[3], a[4]);
        break;
    case EntityPart::Text:
        for (const QPointF& corner : TextPlacement(part, text, runs).inkCorners())
            grow(b, corner.x(), corner.y());
        break;
    default: {
        const uint32_t end = part.first + part.count;
        for (uint32_t i = part.first; i < end && i < vertices.size(); ++i) {
            const PartVertex& p = vertices[i];
            grow(b, p.x, p.y);
            const bool piece = part.kind == EntityPart::Polyline || part.kind == EntityPart::Fill ||
                               part.kind == EntityPart::Loop;
            if (piece && p.bulge != 0.0 && (i + 1 < end || part.closed)) {
                const PartVertex& q = vertices[i + 1 < end ? i + 1 : part.first];
                double cx, cy, r, a0, sweep;
                if (bulgeArc(p, q, cx, cy, r, a0, sweep))
                    growArc(b, cx, cy, r, a0, sweep);
            }
        }
        break;
    }
    }
    for (double v : b)
        if (!finite(v) || std::fabs(v) >= 1e299)
            return false;
    grow(box, b[0], b[1]);
    grow(box, b[2], b[3]);
    return true;
}

bool EntityGeometry::endlessLineWithin(const EntityPart& part, const QRectF& area, QLineF& out)
{
    if ((part.kind != EntityPart::XLine && part.kind != EntityPart::Ray) || !area.isValid())
        return false;
    const double x = part.a[0], y = part.a[1], dx = part.a[2], dy = part.a[3];
    // The parameters along the line where it is inside the area on both axes (Liang-Barsky).
    double t0 = part.kind == EntityPart::Ray ? 0.0 : -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    const auto within = [&t0, &t1](double from, double step, double lo, double hi) {
        if (step == 0.0)
            return from >= lo && from <= hi;
        double a = (lo - from) / step, b = (hi - from) / step;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!within(x, dx, area.left(), area.right()) || !within(y, dy, area.top(), area.bottom()) ||
        !std::isfinite(t0) || !std::isfinite(t1))
        return false;
    out = QLineF(x + t0 * dx, y + t0 * dy, x + t1 * dx, y + t1 * dy);
    return true;
}

void EntityGeometry::appendSegmentPoints(const PartVertex& p, const PartVertex& q, std::vector<QPointF>& out,
                                         double pixelSize)
{
    double cx, cy, r, a0, sweep;
    if (bulgeArc(p, q, cx, cy, r, a0, sweep)) {
        arcPoints(cx, cy, r, a0, sweep, out, false, pixelSize);
        return;
    }
    out.emplace_back(p.x, p.y);
    out.emplace_back(q.x, q.y);
}

void EntityGeometry::appendPoints(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                  std::vector<QPointF>& out, double pixelSize)
{
    const uint32_t end = std::min<uint32_t>(part.first + part.count, static_cast<uint32_t>(vertices.size()));
    for (uint32_t i = part.first; i < end; ++i) {
        const PartVertex& p = vertices[i];
        if (i == part.first)
            out.emplace_back(p.x, p.y);
        const bool last = i + 1 >= end;
        if (last && !part.closed)
            break;
        const PartVertex& q = vertices[last ? part.first : i + 1];
        double cx, cy, r, a0, sweep;
        if (bulgeArc(p, q, cx, cy, r, a0, sweep))
            arcPoints(cx, cy, r, a0, sweep, out, true, pixelSize);
        else
            out.emplace_back(q.x, q.y);
    }
}

namespace {

// The start and end width of segment i of a piece with widths; false when it has none.
bool segmentWidths(const EntityPart& part, const std::vector<float>& widths, uint32_t i, double& w0,
                   double& w1)
{
    const size_t at = part.widths - 1u + 2u * (i - part.first);
    if (part.widths == 0 || at + 1 >= widths.size())
        return false;
    w0 = std::fabs(widths[at]);
    w1 = std::fabs(widths[at + 1]);
    return std::isfinite(w0) && std::isfinite(w1) && (w0 > 0.0 || w1 > 0.0);
}

} // namespace

namespace {

// One wide segment of a polyline, flattened: its points and, at each, the offset of its left side (the right
// side lies the same distance the other way).
struct WideSegment
{
    uint32_t index = 0;
    std::vector<QPointF> path;
    std::vector<QPointF> offsets;
};

// The corner where a wide segment meets the next: the shared vertex, the point the outer sides are joined
// at (the mitre tip, or the middle of the bevel), and which side is the outer one (+1 left, -1 right).
struct Corner
{
    bool set = false;
    QPointF vertex, tip;
    int outer = 0;
};

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The corner between segment a and the next segment b that starts where a ends.
Corner cornerBetween(const WideSegment& a, const WideSegment& b)
{
    Corner c;
    const size_t n = a.path.size();
    const QPointF joint = a.path.back();
    const QPointF ta = joint - a.path[n - 2], tb = b.path[1] - b.path.front();
    const double la = std::hypot(ta.x(), ta.y()), lb = std::hypot(tb.x(), tb.y());
    const double ha = std::hypot(a.offsets.back().x(), a.offsets.back().y());
    const double hb = std::hypot(b.offsets.front().x(), b.offsets.front().y());
    const double sine = cross(ta, tb) / (la * lb);
    // Straight on (or straight back): nothing sticks out to be joined.
    if (!(std::fabs(sine) > 1e-9) || !(std::max(ha, hb) > 0.0))
        return c;
    c.set = true;
    c.vertex = joint;
    // A left turn opens the corner on the right.
    c.outer = sine > 0.0 ? -1 : 1;
    const QPointF from = joint + double(c.outer) * a.offsets.back();
    const QPointF to = b.path.front() + double(c.outer) * b.offsets.front();
    // The outer edges as they run into the corner, and where they meet.
    const QPointF da = from - (a.path[n - 2] + double(c.outer) * a.offsets[n - 2]);
    const QPointF db = (b.path[1] + double(c.outer) * b.offsets[1]) - to;
    const double d = cross(da, db);
    c.tip = (from + to) / 2.0;
    if (std::fabs(d) > 1e-12 * std::hypot(da.x(), da.y()) * std::hypot(db.x(), db.y())) {
        const double u = cross(to - from, db) / d;
        const double v = cross(to - from, da) / d;
        const QPointF tip = from + u * da;
        const QPointF out = tip - joint;
        if (u >= 0.0 && v <= 0.0 &&
            std::hypot(out.x(), out.y()) <= EntityGeometry::kMitreLimit * std::max(ha, hb))
            c.tip = tip;
    }
    return c;
}

// The outline of a segment with its halves of the corners at either end.
QPolygonF segmentOutline(const WideSegment& s, const Corner& start, const Corner& end)
{
    const size_t n = s.path.size();
    QPolygonF outline;
    outline.reserve(static_cast<int>(2 * n + 4));
    for (size_t k = 0; k < n; ++k)
        outline.append(s.path[k] + s.offsets[k]);
    // The vertex lies on the segment's end edge: the corner's half is the triangle it makes with the tip.
    if (end.set) {
        if (end.outer > 0)
            outline << end.tip << end.vertex;
        else
            outline << end.vertex << end.tip;
    }
    for (size_t k = n; k-- > 0;)
        outline.append(s.path[k] - s.offsets[k]);
    if (start.set) {
        if (start.outer > 0)
            outline << start.vertex << start.tip;
        else
            outline << start.tip << start.vertex;
    }
    return outline;
}

} // namespace

namespace {

// The wide segments of a piece with their corners: where each meets the one before and the one after.
struct WideSegments
{
    std::vector<WideSegment> wide;
    std::vector<Corner> starts, ends;
};

WideSegments wideSegmentsOf(const EntityPart& part, const std::vector<PartVertex>& vertices,
                            const std::vector<float>& widths, double pixelSize)
{
    WideSegments out;
    if (part.kind != EntityPart::Polyline || part.widths == 0)
        return out;
    std::vector<WideSegment>& wide = out.wide;
    const uint32_t end = std::min<uint32_t>(part.first + part.count, static_cast<uint32_t>(vertices.size()));
    for (uint32_t i = part.first; i < end; ++i) {
        const bool last = i + 1 >= end;
        if (last && !part.closed)
            break;
        double w0 = 0.0, w1 = 0.0;
        if (!segmentWidths(part, widths, i, w0, w1))
            continue;
        const PartVertex& p = vertices[i];
        const PartVertex& q = vertices[last ? part.first : i + 1];
        WideSegment s;
        s.index = i - part.first;
        double cx = 0.0, cy = 0.0, r = 0.0, a0 = 0.0, sweep = 0.0;
        const bool arc = bulgeArc(p, q, cx, cy, r, a0, sweep);
        if (arc)
            EntityGeometry::arcPoints(cx, cy, r, a0, sweep, s.path, false, pixelSize);
        else
            s.path = {QPointF(p.x, p.y), QPointF(q.x, q.y)};
        if (s.path.size() < 2 || s.path.front() == s.path.back())
            continue;
        // Each point is moved along the segment's normal there: the radius on an arc, else the
        // perpendicular of the straight segment.
        const QPointF along = s.path.back() - s.path.front();
        const double len = std::hypot(along.x(), along.y());
        const QPointF straightNormal(-along.y() / len, along.x() / len);
        const size_t n = s.path.size();
        s.offsets.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const double t = double(k) / double(n - 1);
            const double half = (w0 + (w1 - w0) * t) / 2.0;
            QPointF normal = straightNormal;
            if (arc) {
                const QPointF radial(s.path[k].x() - cx, s.path[k].y() - cy);
                normal = radial / r * (sweep > 0.0 ? -1.0 : 1.0);
            }
            s.offsets[k] = normal * half;
        }
        wide.push_back(std::move(s));
    }
    // Two wide segments that follow each other are joined at their common vertex, the last of a closed
    // polyline to its first.
    const uint32_t segmentCount = part.closed ? end - part.first : end - part.first - 1;
    out.starts.resize(wide.size());
    out.ends.resize(wide.size());
    for (size_t k = 0; k < wide.size(); ++k) {
        const size_t next = k + 1 < wide.size() ? k + 1 : 0;
        const bool follows = wide[next].index == wide[k].index + 1 ||
                             (part.closed && wide[k].index + 1 == segmentCount && wide[next].index == 0);
        if (!follows || (next == k) || wide[k].path.back() != wide[next].path.front())
            continue;
        out.ends[k] = cornerBetween(wide[k], wide[next]);
        out.starts[next] = out.ends[k];
    }
    return out;
}

// The signed area of a polygon (negative clockwise).
double signedArea(const QPolygonF& polygon)
{
    double twice = 0.0;
    for (int i = 0, n = polygon.size(); i < n; ++i)
        twice += cross(polygon[i], polygon[(i + 1) % n]);
    return twice / 2.0;
}

} // namespace

void EntityGeometry::appendWidthOutlines(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                         const std::vector<float>& widths, std::vector<QPolygonF>& out,
                                         double pixelSize, std::vector<uint32_t>* segments)
{
    const WideSegments w = wideSegmentsOf(part, vertices, widths, pixelSize);
    for (size_t k = 0; k < w.wide.size(); ++k) {
        out.push_back(segmentOutline(w.wide[k], w.starts[k], w.ends[k]));
        if (segments)
            segments->push_back(w.wide[k].index);
    }
}

QPainterPath EntityGeometry::widthBorder(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                         const std::vector<float>& widths, double pixelSize)
{
    const WideSegments w = wideSegmentsOf(part, vertices, widths, pixelSize);
    // The outlines all run clockwise, so that where they overlap they add up.
    QPainterPath band;
    band.setFillRule(Qt::WindingFill);
    const auto add = [&band](QPolygonF polygon) {
        if (signedArea(polygon) > 0.0)
            std::reverse(polygon.begin(), polygon.end());
        band.addPolygon(polygon);
        band.closeSubpath();
    };
    for (size_t k = 0; k < w.wide.size(); ++k) {
        add(segmentOutline(w.wide[k], w.starts[k], w.ends[k]));
        // Where two segments meet at a slight angle their sides may miss each other by a sliver: the
        // triangles between the vertex and both sides' ends close it.
        if (!w.ends[k].set)
            continue;
        const WideSegment& a = w.wide[k];
        const WideSegment& b = w.wide[k + 1 < w.wide.size() ? k + 1 : 0];
        for (const double side : {-1.0, 1.0})
            add(QPolygonF({a.path.back(), a.path.back() + side * a.offsets.back(),
                           b.path.front() + side * b.offsets.front()}));
    }
    return band.simplified();
}

void EntityGeometry::addWidthExtents(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                     const std::vector<float>& widths, double box[4])
{
    double most = 0.0;
    const uint32_t end = std::min<uint32_t>(part.first + part.count, static_cast<uint32_t>(vertices.size()));
    for (uint32_t i = part.first; i < end; ++i) {
        double w0 = 0.0, w1 = 0.0;
        if (segmentWidths(part, widths, i, w0, w1))
            most = std::max({most, w0, w1});
    }
    box[0] -= most / 2.0;
    box[1] -= most / 2.0;
    box[2] += most / 2.0;
    box[3] += most / 2.0;
    // A mitred corner reaches further out than half the width.
    if (most > 0.0) {
        std::vector<QPolygonF> outlines;
        appendWidthOutlines(part, vertices, widths, outlines);
        for (const QPolygonF& outline : outlines)
            for (const QPointF& p : outline)
                if (finite(p.x()) && finite(p.y()))
                    grow(box, p.x(), p.y());
    }
}

void EntityGeometry::appendChords(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                  std::vector<QLineF>& out)
{
    std::vector<QPointF> points;
    appendChords(part, vertices, out, 0.0, points);
}

void EntityGeometry::appendChords(const EntityPart& part, const std::vector<PartVertex>& vertices,
                                  std::vector<QLineF>& out, double pixelSize, std::vector<QPointF>& points)
{
    points.clear();
    switch (part.kind) {
    case EntityPart::Line:
        out.emplace_back(part.a[0], part.a[1], part.a[2], part.a[3]);
        return;
    case EntityPart::Circle:
        arcPoints(part.a[0], part.a[1], part.a[2], 0.0, kTwoPi, points, false, pixelSize);
        break;
    case EntityPart::Arc:
        arcPoints(part.a[0], part.a[1], part.a[2], part.a[3], part.a[4], points, false, pixelSize);
        break;
    case EntityPart::Polyline:
        appendPoints(part, vertices, points, pixelSize);
        break;
    case EntityPart::Pattern: {
        const uint32_t end =
            std::min<uint32_t>(part.first + part.count, static_cast<uint32_t>(vertices.size()));
        for (uint32_t i = part.first; i + 1 < end; i += 2)
            out.emplace_back(vertices[i].x, vertices[i].y, vertices[i + 1].x, vertices[i + 1].y);
        return;
    }
    default:
        return;
    }
    for (size_t i = 1; i < points.size(); ++i)
        out.emplace_back(points[i - 1], points[i]);
}

} // namespace caddb
