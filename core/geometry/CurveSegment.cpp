/*
 * Works out centre, length, directions and midpoint of a straight piece or arc, and compares two
 * segments. The kind decides the path: straight pieces are answered from their ends, arcs from the
 * centre that GetSegmentCenter finds. That function leaves its output unset for a straight piece,
 * so the others handle this case first.
 */
#include "geometry/CurveSegment.h"

#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"

#include <cmath>
#include <utility>

namespace HarlDiffer {

bool GetSegmentCenter(const CurveSegment& seg, Point2d& out)
{
    if (seg.kind == kArcStraight)
        return false;
    ArcCenter(seg.radius, seg.end, seg.start, seg.kind, out);
    return true;
}

double GetSegmentLength(const CurveSegment& seg)
{
    if (seg.kind == kArcStraight)
        return seg.start.DistanceTo(seg.end);
    Point2d c;
    GetSegmentCenter(seg, c);
    // The direction flag selects which way round the angle is measured, so arcs over a half turn
    // get their full length.
    return (seg.start - c).AngleTo(seg.end - c, IsClockwiseSegment(seg)) * seg.radius;
}

void ReverseSegment(CurveSegment& seg)
{
    std::swap(seg.start, seg.end);
    // The kind must turn with the ends, or the arc would follow another path.
    seg.kind = ReverseArcKind(seg.kind);
}

void GetStartDirection(const CurveSegment& seg, Point2d& out)
{
    if (seg.kind == kArcStraight) {
        out = seg.start - seg.end;
        return;
    }
    Point2d c;
    GetSegmentCenter(seg, c);
    const Point2d r = seg.start - c;
    // The radius turned by 90 degrees, against the travel. For a clockwise arc with r = (1, 0)
    // this gives (0, 1), while GetEndDirection gives (0, -1).
    out = IsClockwiseSegment(seg) ? Point2d(-r.y, r.x) : Point2d(r.y, -r.x);
}

void GetEndDirection(const CurveSegment& seg, Point2d& out)
{
    if (seg.kind == kArcStraight) {
        out = seg.end - seg.start;
        return;
    }
    Point2d c;
    GetSegmentCenter(seg, c);
    const Point2d r = seg.end - c;
    out = IsClockwiseSegment(seg) ? Point2d(r.y, -r.x) : Point2d(-r.y, r.x);
}

void GetSegmentMidPoint(const CurveSegment& seg, Point2d& out)
{
    if (seg.kind == kArcStraight) {
        out = seg.start.MiddlePoint(seg.end);
        return;
    }
    Point2d c;
    GetSegmentCenter(seg, c);
    // The normal points to the arc's side of the chord: left when clockwise, right otherwise.
    // Clockwise from (-1, 0) to (1, 0) it is (0, 2), so the midpoint is (0, 1).
    const Point2d n = IsClockwiseSegment(seg) ? Point2d(seg.start.y - seg.end.y, seg.end.x - seg.start.x)
                                              : Point2d(seg.end.y - seg.start.y, seg.start.x - seg.end.x);
    const double len = n.Length();
    // Coincident ends have no chord direction: the centre is the best defined answer.
    out = len > 0.0 ? c + n * (seg.radius / len) : c;
}

bool IsClockwiseSegment(const CurveSegment& seg)
{
    return IsClockwiseArc(seg.kind);
}

bool SegmentsEqual(const CurveSegment& a, const CurveSegment& b, double t)
{
    if (b.kind == kArcStraight) {
        return (a.start.IsEqualTo(b.start, t) && a.end.IsEqualTo(b.end, t)) ||
               (a.start.IsEqualTo(b.end, t) && a.end.IsEqualTo(b.start, t));
    }
    Point2d ma, mb;
    GetSegmentMidPoint(a, ma);
    GetSegmentMidPoint(b, mb);
    // Arcs sharing both ends can still bulge differently; the midpoint tells them apart.
    const bool midClose = ma.IsEqualTo(mb, t);
    const bool sameRadius = std::abs(a.radius - b.radius) <= kEpsilon;
    const bool sameDir = IsClockwiseSegment(a) == IsClockwiseSegment(b);
    if (a.start.IsEqualTo(b.start, t) && a.end.IsEqualTo(b.end, t) && midClose && sameDir)
        return sameRadius;
    // With the ends swapped, the same path is run in the opposite direction, so the directions
    // must differ.
    if (a.start.IsEqualTo(b.end, t) && a.end.IsEqualTo(b.start, t) && midClose)
        return !sameDir && sameRadius;
    return false;
}

} // namespace HarlDiffer
