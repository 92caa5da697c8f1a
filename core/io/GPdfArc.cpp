/*
 * Turns an arc given by its ends, radius and kind into cubic Bézier curves on a PDF page.
 * geometry() reduces the four kinds to one form, a centre, a start angle and a counter-clockwise
 * sweep, on which the box, the piece count and the writer all build. The writer computes the
 * control points in drawing coordinates and maps them through the transform just before output.
 * When no arc fits, the box covers just the straight line between the ends, and that line is what
 * gets written.
 */
#include "io/GPdfArc.h"

#include "io/GPdfForgeLibrary.h"
#include "io/GPdfTransform.h"

#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace HarlDiffer;

namespace {

constexpr double kQuarterTurn = kHalfPi;

// For these kinds geometry() swaps the ends, so the sweep is counter-clockwise for them too.
bool isClockwise(int kind)
{
    return kind == 2 || kind == 4;
}

// The point at an angle on the circle.
Point2d onCircle(const Point2d& centre, double radius, double angle)
{
    return Point2d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// The four control points of one counter-clockwise piece from angle a0 over sweep (at most a quarter turn).
void pieceControls(const Point2d& m, double r, double a0, double sweep, Point2d p[4])
{
    // The piece is first laid out on the unit circle, symmetric to the x axis from -h to +h, then
    // turned by a0 + h, scaled by r and moved to the centre.
    const double h = sweep / 2, c = std::cos(h), s = std::sin(h);
    const double rot = a0 + h, rc = std::cos(rot), rs = std::sin(rot);
    // This places the inner control points on the tangents at the ends and the middle of the curve
    // exactly on the circle. For a quarter turn c = s = 0.7071, which gives k = 0.3166 and inner
    // points at x = 1.0976. A sweep of 0 would divide by zero, which geometry() rules out.
    const double k = (1 - c) * (3 - c) / (3 * s);
    const Point2d local[4] = {{c, -s}, {(4 - c) / 3, -k}, {(4 - c) / 3, k}, {c, s}};
    for (int i = 0; i < 4; ++i)
        p[i] = Point2d(m.x + r * (local[i].x * rc - local[i].y * rs),
                       m.y + r * (local[i].x * rs + local[i].y * rc));
}

} // namespace

GPdfArc::GPdfArc(const QString& name, int color, const Point2d& start, const Point2d& end,
                 const Point2d& center, double radius, int kind, int lineType, double lineWidth)
    : GPdfLine(name, color, start, end, lineType, lineWidth), m_center(center), m_radius(radius), m_kind(kind)
{
}

int GPdfArc::pieceCount(double sweep)
{
    // Written as a negation so that NaN is caught too; converting NaN or infinity to int below
    // would be undefined.
    if (!(sweep > 0) || !std::isfinite(sweep))
        return 1;
    // A quarter arc (up to rounding) stays one piece.
    return std::max(1, int(std::ceil(sweep / kQuarterTurn - 1e-9)));
}

int GPdfArc::curvePieces() const
{
    Point2d m;
    double a0 = 0, sweep = 0;
    return geometry(&m, &a0, &sweep) ? pieceCount(sweep) : 0;
}

bool GPdfArc::geometry(Point2d* center, double* a0, double* sweep) const
{
    if (!CanFitArc(start(), end(), m_radius))
        return false;
    Point2d m;
    ArcCenter(m_radius, end(), start(), m_kind, m);
    // Both vectors start at the centre. The counter-clockwise walk begins at the arc's end for
    // clockwise kinds and at its start for the others.
    const Point2d from = (isClockwise(m_kind) ? end() : start()) - m;
    const Point2d to = (isClockwise(m_kind) ? start() : end()) - m;
    double angle = std::atan2(from.y, from.x);
    // atan2 gives -pi for a leftward vector whose y is negative zero. It is the same direction as
    // pi, so one value is used for both.
    if (angle == -kPi)
        angle = kPi;
    *center = m;
    *a0 = angle;
    *sweep = from.AngleTo(to, false);
    return *sweep > 0 && std::isfinite(*sweep);
}

Box2d GPdfArc::getBox() const
{
    Box2d box = GPdfLine::getBox();
    Point2d m;
    double a0 = 0, sweep = 0;
    if (!geometry(&m, &a0, &sweep))
        return box;
    // A circle reaches its extremes at 0, 90, 180 and 270 degrees. Only those inside the sweep can
    // widen the box beyond the two ends.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * kQuarterTurn;
        // The distance walked from a0 to this extreme; the two added turns keep the fmod operand
        // positive. With a0 = 45 and a sweep of 90 degrees, the extreme at 90 lies 45 along and
        // counts, the one at 0 lies 315 along and does not.
        const double along = std::fmod(angle - a0 + 2 * kTwoPi, kTwoPi);
        if (along <= sweep)
            box.MergePoint(onCircle(m, m_radius, angle));
    }
    return box;
}

int32_t GPdfArc::write(const GPdfPageTarget& target, const GPdfTransform& transform)
{
    GPdfForgeLibrary* pdf = target.calls();
    const int32_t path = pdf->newPath(target.page, wideName());
    Point2d m;
    double a0 = 0, sweep = 0;
    if (!geometry(&m, &a0, &sweep)) {
        const Point2d a = transform.map(start()), b = transform.map(end());
        pdf->moveTo(path, float(a.x), float(a.y));
        pdf->lineTo(path, float(b.x), float(b.y));
        return finishPath(target, transform, path, color(), lineType(), lineWidth());
    }
    // One cubic is close to a circle only up to a quarter turn: longer arcs go in equal pieces.
    const int n = pieceCount(sweep);
    // A sweep of 200 degrees is 2.22 quarter turns, so it becomes 3 pieces of 66.7 degrees.
    const double step = sweep / n;
    std::vector<Point2d> points; // 3 n + 1 points, counter-clockwise
    points.reserve(size_t(3 * n + 1));
    for (int i = 0; i < n; ++i) {
        Point2d p[4];
        pieceControls(m, m_radius, a0 + i * step, step, p);
        // Neighbouring pieces share an end point, so only the first piece adds its p[0]. Two
        // pieces give 1 + 3 + 3 = 7 points.
        if (i == 0)
            points.push_back(p[0]);
        points.insert(points.end(), p + 1, p + 4);
    }
    // Clockwise kinds were walked from the end: reversed, the curve runs from start to end.
    if (isClockwise(m_kind))
        std::reverse(points.begin(), points.end());
    std::vector<Point2d> mapped(points.size());
    std::transform(points.begin(), points.end(), mapped.begin(),
                   [&](const Point2d& p) { return transform.map(p); });
    pdf->moveTo(path, float(mapped[0].x), float(mapped[0].y));
    for (size_t i = 1; i + 2 < mapped.size(); i += 3)
        pdf->bezierTo(path, float(mapped[i].x), float(mapped[i].y), float(mapped[i + 1].x),
                      float(mapped[i + 1].y), float(mapped[i + 2].x), float(mapped[i + 2].y));
    return finishPath(target, transform, path, color(), lineType(), lineWidth());
}
