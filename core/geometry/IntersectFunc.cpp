/*
 * Intersects segments, lines, circles and arcs, and gathers the points where a curve segment meets
 * closed loops. CurveLoopsIntersections runs SegmentLoopIntersections on each non-null loop, which
 * takes the loop edge by edge through the arc or the straight routine, then merges and sorts the
 * results. Crossings are computed on infinite lines or full circles and then filtered by
 * PointAtSegmentEnds and PointOnArc, whose code 2 rejects a point. Output points are meaningful
 * only as far as the returned code reports them.
 */
#include "geometry/IntersectFunc.h"

#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/PolygonFunc.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace HarlDiffer {

namespace {

Point2d unitOrZero(const Point2d& v)
{
    const double len = v.Length();
    return len > kEpsilon ? v / len : Point2d(0.0, 0.0);
}

// The steps shared by both segment intersections, up to the case where exactly one end of the shorter
// segment lies on the longer one's line; onOneEnd handles that case.
template <class OneEnd>
int intersectSegments(Point2d a0, Point2d a1, Point2d b0, Point2d b1, double t, Point2d& q, Point2d& p,
                      OneEnd onOneEnd)
{
    // The longer segment becomes a: its direction is the more reliable base line, and if even a is
    // no longer than t, both segments are treated as points.
    if (b0.DistanceTo(b1) > a0.DistanceTo(a1)) {
        std::swap(a0, b0);
        std::swap(a1, b1);
    }
    if (a0.DistanceTo(a1) <= t) {
        if (b0.IsEqualTo(a0, t)) {
            q = a0;
            return 1;
        }
        return 0;
    }

    const Point2d u = unitOrZero(a1 - a0);
    // With u of length 1 these are the signed distances of b's ends from a's line, so t applies to
    // them directly.
    const double cb0 = u.CrossProduct(b0 - a0);
    const double cb1 = u.CrossProduct(b1 - a0);
    const bool on0 = std::abs(cb0) <= t;
    const bool on1 = std::abs(cb1) <= t;

    // On a common line the shared stretch ends at segment ends, so each end lying on the other
    // segment is collected. a from 0 to 10 and b from 4 to 6 give 4 and 6 with code 3; b from 10
    // to 12 gives 10 twice and code 1.
    if (on0 && on1) {
        Point2d found[4];
        int count = 0;
        if (PointAtSegmentEnds(t, a0, b0, b1) != 2)
            found[count++] = a0;
        if (PointAtSegmentEnds(t, a1, b0, b1) != 2)
            found[count++] = a1;
        if (PointAtSegmentEnds(t, b0, a0, a1) != 2)
            found[count++] = b0;
        if (PointAtSegmentEnds(t, b1, a0, a1) != 2)
            found[count++] = b1;
        if (count == 0)
            return 0;
        q = found[0];
        for (int k = 1; k < count; ++k) {
            if (!found[k].IsEqualTo(q, t)) {
                p = found[k];
                return 3;
            }
        }
        return 1;
    }
    if (on0)
        return onOneEnd(a0, a1, b0, b1, t, q, p);
    if (on1)
        return onOneEnd(a0, a1, b1, b0, t, q, p);

    // Both ends are off the line by more than t here, so equal signs mean that b stays on one
    // side.
    if ((cb0 > 0.0) == (cb1 > 0.0))
        return 0;
    const double w0 = std::abs(cb0);
    const double w1 = std::abs(cb1);
    // Each end is weighted with the other's distance: at distances 1 and 3, x = (3 b0 + b1) / 4, a
    // quarter of the way from b0. It lies within b by construction, so only a is checked.
    const Point2d x = (b0 * w1 + b1 * w0) / (w0 + w1);
    if (PointAtSegmentEnds(t, x, a0, a1) == 2)
        return 0;
    q = x;
    return 1;
}

} // namespace

int SegmentIntersection(const Point2d& a0, const Point2d& a1, const Point2d& b0, const Point2d& b1, double t,
                        Point2d& q, Point2d& p)
{
    return intersectSegments(a0, a1, b0, b1, t, q, p,
                             [](const Point2d& la0, const Point2d& la1, const Point2d& end, const Point2d&,
                                double tol, Point2d& outQ, Point2d&) {
                                 if (PointAtSegmentEnds(tol, end, la0, la1) == 2)
                                     return 0;
                                 outQ = end;
                                 return 1;
                             });
}

int SegmentIntersection(const Line2d& a, const Line2d& b, double t, Point2d& q, Point2d& p)
{
    return SegmentIntersection(a.start, a.end, b.start, b.end, t, q, p);
}

int SegmentIntersectionClip(const Point2d& a0, const Point2d& a1, const Point2d& b0, const Point2d& b1,
                            double t, Point2d& q, Point2d& p)
{
    return intersectSegments(a0, a1, b0, b1, t, q, p,
                             [](const Point2d& la0, const Point2d& la1, const Point2d& end,
                                const Point2d& other, double tol, Point2d& outQ, Point2d& outP) {
                                 Point2d found[2];
                                 int count = 0;
                                 if (PointAtSegmentEnds(tol, end, la0, la1) != 2)
                                     found[count++] = end;
                                 Point2d x;
                                 // An end within t of the line need not be where the lines cross.
                                 // With t 0.1, a from (0, 0) to (10, 0) and b from (5, 0.05) to
                                 // (9, 0.25), the lines cross at (4, 0), so both points are
                                 // returned with code 3.
                                 if (LineIntersection(la0, la1 - la0, end, other - end, x) == 1 &&
                                     PointAtSegmentEnds(tol, x, la0, la1) != 2)
                                     found[count++] = x;
                                 if (count == 0)
                                     return 0;
                                 outQ = found[0];
                                 if (count == 1 || found[1].IsEqualTo(found[0], tol))
                                     return 1;
                                 outP = found[1];
                                 return 3;
                             });
}

int LineIntersection(const Point2d& q1, const Point2d& e1, const Point2d& q2, const Point2d& e2, Point2d& out)
{
    const double c = e1.CrossProduct(e2);
    // The product grows with the lengths of e1 and e2, so very short vectors count as parallel
    // even at larger angles. Code 3 means one common line and, like 0, leaves out unwritten.
    if (std::abs(c) <= kParallelEpsilon)
        return std::abs(e1.CrossProduct(q1 - q2)) <= kEpsilon ? 3 : 0;
    out = q1 + e1 * ((q2 - q1).CrossProduct(e2) / c);
    return 1;
}

int CircleLineIntersection(Point2d& p1, double r, double t, const Point2d& linePoint, const Point2d& lineDir,
                           Point2d& p2, const Point2d& centre)
{
    const Point2d u = unitOrZero(lineDir);
    const Point2d v = centre - linePoint;
    const double s = u.CrossProduct(v);
    const Point2d foot = linePoint + u * u.InnerProduct(v);
    if (r > std::abs(s)) {
        // Half the chord cut from the circle: radius 5 and distance 3 give 4. p1 lies back along
        // lineDir and p2 ahead.
        const double w = std::sqrt(r * r - s * s);
        p2 = foot + u * w;
        p1 = foot - u * w;
        // Near a tangent the two points merge; the single result is in p2, as in the tangent case
        // below.
        if (p1.IsEqualTo(p2, t)) {
            p2 = p1.MiddlePoint(p2);
            return 1;
        }
        return 2;
    }
    if (std::abs(s) - r > t)
        return 0;
    p2 = foot;
    return 1;
}

// Places p by direction only: 0 inside the sweep, 1 at an end, 2 outside it or for a straight
// kind. The distance from the centre is not checked, so p must already be on the circle. For unit
// directions t is compared with the sine of the angle, not with a length.
int PointOnArc(int kind, double t, const Point2d& start, const Point2d& centre, const Point2d& end,
               const Point2d& p)
{
    // Directions from the centre; one shorter than epsilon is left as it is (not zeroed), so that
    // only the tolerance decides whether its side counts.
    const auto direction = [](const Point2d& v) {
        const double len = v.Length();
        return len > kEpsilon ? v / len : v;
    };
    const Point2d a = direction(start - centre);
    const Point2d b = direction(p - centre);
    const Point2d c = direction(end - centre);
    const auto sign = [t](double v) { return std::abs(v) <= t ? 0 : (v > 0.0 ? 1 : -1); };
    const int g = sign(a.CrossProduct(b));
    const int j = sign(b.CrossProduct(c));
    // A minor sweep needs p past the start and before the end at once; a major one excludes only
    // directions where both fail. Counter-clockwise from (1, 0) to (0, 1), p at 45 degrees gives g
    // = 1 and j = 1, so the result is 0.
    switch (kind) {
    case kArcCcwMinor:
        if (g > 0 && j > 0)
            return 0;
        return (g < 0 || j < 0) ? 2 : 1;
    case kArcCwMinor:
        if (g < 0 && j < 0)
            return 0;
        return (g > 0 || j > 0) ? 2 : 1;
    case kArcCcwMajor:
        if (g > 0 || j > 0)
            return 0;
        return (g < 0 && j < 0) ? 2 : 1;
    case kArcCwMajor:
        if (g < 0 || j < 0)
            return 0;
        return (g > 0 && j > 0) ? 2 : 1;
    default:
        return 2;
    }
}

int ArcSegmentIntersection(const Point2d& q0, const Point2d& q1, const Point2d& arcStart,
                           const Point2d& arcEnd, const Point2d& centre, int kind, double radius, double t,
                           Point2d& c, Point2d& d)
{
    Point2d p1, p2;
    const int n = CircleLineIntersection(p1, radius, t, q0, q1 - q0, p2, centre);
    // p2 comes first because a single intersection is returned there.
    Point2d candidates[2] = {p2, p1};
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        const Point2d& x = candidates[k];
        if (PointAtSegmentEnds(t, x, q1, q0) == 2 || PointOnArc(kind, t, arcStart, centre, arcEnd, x) == 2)
            continue;
        (kept == 0 ? c : d) = x;
        ++kept;
    }
    return kept;
}

int ArcSegmentIntersection(const Point2d& q0, const Point2d& q1, const CurveSegment& arc, double t,
                           Point2d& c, Point2d& d)
{
    Point2d centre;
    GetSegmentCenter(arc, centre);
    return ArcSegmentIntersection(q0, q1, arc.start, arc.end, centre, arc.kind, arc.radius, t, c, d);
}

void SegmentLoopIntersections(const CurveSegment& segment, const PointList& loop, PointList& out, double t)
{
    // out is emptied before the loop is read, so the two must be different lists.
    out.clear();
    Point2d centre;
    const bool arc = GetSegmentCenter(segment, centre);
    const int n = static_cast<int>(loop.size());
    for (int k = 0; k < n; ++k) {
        // The closing edge first, then the edges in order.
        const Point2d& e0 = loop[k == 0 ? n - 1 : k - 1];
        const Point2d& e1 = loop[k];
        Point2d q, p;
        if (arc) {
            const int r = ArcSegmentIntersection(e0, e1, segment.start, segment.end, centre, segment.kind,
                                                 segment.radius, t, q, p);
            if (r >= 1)
                out.push_back(q);
            if (r == 2)
                out.push_back(p);
        } else {
            const int r = SegmentIntersection(segment.start, segment.end, e0, e1, t, q, p);
            if (r == 1 || r == 3)
                out.push_back(q);
            if (r == 3)
                out.push_back(p);
        }
    }
    // Ends for which PointInPolygon gives 0 join the crossings, so a segment that crosses no edge
    // can still yield points.
    if (PointInPolygon(t, loop, segment.start) == 0)
        out.push_back(segment.start);
    if (PointInPolygon(t, loop, segment.end) == 0)
        out.push_back(segment.end);
    // A crossing at a corner is found on both adjoining edges.
    RemoveDuplicatePoints(t, out);
}

void CurveLoopsIntersections(const CurveSegment& segment, const LoopSet& loops, double t, PointList& out)
{
    out.clear();
    PointList part;
    for (const Loop* loop : loops) {
        if (!loop)
            continue;
        SegmentLoopIntersections(segment, *loop, part, t);
        out.insert(out.end(), part.begin(), part.end());
    }
    RemoveDuplicatePoints(t, out);
    // The order follows the chord from start to end, for arcs too.
    SortAlongLine(out, segment.start, segment.end);
}

void SortAlongLine(PointList& points, const Point2d& a, const Point2d& b)
{
    if (points.size() < 2)
        return;
    const Point2d d = b - a;
    const double dd = d.InnerProduct(d);
    // The axis with the longer extent separates the keys best and avoids a coordinate that is
    // constant along the line. From (0, 5) to (1, 0) the key is y, in descending order.
    const bool byX = std::abs(d.y) < std::abs(d.x);
    const bool ascending = byX ? a.x < b.x : b.y > a.y;

    // The foot of each point on the line (the crossing with the perpendicular through the point), taken
    // directly: the line intersection's parallel threshold would give no crossing for a line shorter
    // than about 0.0032, and such short edges still need their points in order.
    std::vector<std::pair<double, Point2d>> keyed;
    keyed.reserve(points.size());
    for (const Point2d& p : points) {
        const Point2d foot = dd > 0.0 ? a + d * (d.InnerProduct(p - a) / dd) : p;
        keyed.emplace_back(byX ? foot.x : foot.y, p);
    }
    // NaN keys (from non-finite input) go last so that the ordering stays strict and weak.
    const auto before = [](double l, double r) { return l < r || (std::isnan(r) && !std::isnan(l)); };
    std::stable_sort(keyed.begin(), keyed.end(), [ascending, before](const auto& l, const auto& r) {
        return ascending ? before(l.first, r.first) : before(r.first, l.first);
    });
    for (size_t k = 0; k < points.size(); ++k)
        points[k] = keyed[k].second;
}

void SortAlongLine(PointList& points, const Line2d& line)
{
    SortAlongLine(points, line.start, line.end);
}

} // namespace HarlDiffer
