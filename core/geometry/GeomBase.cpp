/*
 * Implements tolerant comparisons, angle folding, arc construction, positions along curve segments
 * and box relations. Most segment work passes through one number, the distance from the start:
 * points are turned into distances, the distances are cut or averaged, and the results are turned
 * back into points. For arcs these steps first derive the centre from the ends, the radius and the
 * kind with ArcCenter, so those values must agree with each other.
 */
#include "geometry/GeomBase.h"

#include <cmath>

namespace HarlDiffer {

bool IsEqual(double a, double b, double t)
{
    return std::abs(a - b) <= t;
}

int CompareWithTolerance(double a, double b, double t)
{
    if (a < b - t)
        return -1;
    if (a > b + t)
        return 1;
    return 0;
}

bool IsLess(double a, double b, double t)
{
    return a < b - t;
}

bool IsGreater(double a, double b, double t)
{
    return a > b + t;
}

bool IsNotLess(double a, double b)
{
    return b >= a;
}

bool IsAngleEqual(double a, double b, double t)
{
    double d = a - b;
    if (d < 0.0)
        d += 360.0;
    else if (d > 360.0)
        d -= 360.0;
    // A difference just under a full turn is also close: 0 against 0.0001 folds to 359.9999, which
    // is within 0.001 of 360.
    return std::abs(d) <= t || std::abs(d - 360.0) <= t;
}

namespace {

// Folds a into [-epsilon, turn - epsilon). The remainder is taken first so that a huge angle
// cannot keep the loops busy; within a few turns the result is the same as stepping by turns.
double foldAngle(double a, double turn, double upper)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, turn);
    // fmod keeps the sign of its first argument, so a negative angle still needs a turn added:
    // -450 becomes -90, then 270.
    while (a < -kEpsilon)
        a += turn;
    while (a >= upper)
        a -= turn;
    return a;
}

} // namespace

double NormalizeRadians(double a)
{
    return foldAngle(a, kTwoPi, kTwoPiLessEpsilon);
}

double NormalizeDegrees(double a)
{
    return foldAngle(a, 360.0, kFullDegreesLessEpsilon);
}

bool IsClockwiseArc(int kind)
{
    return kind == kArcCwMinor || kind == kArcCwMajor;
}

bool IsMajorArc(int kind)
{
    return kind == kArcCcwMajor || kind == kArcCwMajor;
}

int ComplementArcKind(int kind)
{
    switch (kind) {
    case kArcCcwMinor:
        return kArcCcwMajor;
    case kArcCcwMajor:
        return kArcCcwMinor;
    case kArcCwMinor:
        return kArcCwMajor;
    case kArcCwMajor:
        return kArcCwMinor;
    default:
        return kind;
    }
}

int ReverseArcKind(int kind)
{
    switch (kind) {
    case kArcCcwMinor:
        return kArcCwMinor;
    case kArcCwMinor:
        return kArcCcwMinor;
    case kArcCcwMajor:
        return kArcCwMajor;
    case kArcCwMajor:
        return kArcCcwMajor;
    default:
        return kind;
    }
}

bool CanFitArc(const Point2d& p1, const Point2d& p2, double r)
{
    if (std::abs(p2.x - p1.x) <= kEpsilon && std::abs(p2.y - p1.y) <= kEpsilon)
        return false;
    const double len = p1.DistanceTo(p2);
    if (IsGreater(len, 2.0 * r, kEpsilon))
        return false;
    if (len / r < kArcChordEpsilon)
        return false;
    return true;
}

bool BulgeToArc(const Point2d& start, const Point2d& end, double bulge, double& radius, int& kind)
{
    // A zero bulge is a straight piece; the radius formula would divide by zero.
    if (bulge == 0.0 || !std::isfinite(bulge)) {
        radius = 0.0;
        kind = kArcStraight;
        return false;
    }
    const double len = start.DistanceTo(end);
    // The bulge is the tangent of a quarter of the sweep, which gives this radius from the chord.
    // A chord of 2 gives radius 1 for bulge 1, a half circle, and 1.25 for bulge 0.5.
    radius = (len / 2.0) * (1.0 + bulge * bulge) / (2.0 * std::abs(bulge));
    if (bulge > 1.0)
        kind = kArcCcwMajor;
    else if (bulge > 0.0)
        kind = kArcCcwMinor;
    else if (bulge > -1.0)
        kind = kArcCwMinor;
    else
        kind = kArcCwMajor;
    return true;
}

Point2d ArcCenter(double r, const Point2d& end, const Point2d& start, int kind, Point2d& out)
{
    const Point2d m = start.MiddlePoint(end);
    const Point2d h = end - m;
    Point2d n;
    // The centre lies left of the chord, seen from start to end, for a counter-clockwise minor or
    // clockwise major arc, and right of it for the other two arc kinds.
    if (kind == kArcCcwMinor || kind == kArcCwMajor)
        n = Point2d(-h.y, h.x);
    else if (kind == kArcCwMinor || kind == kArcCcwMajor)
        n = Point2d(h.y, -h.x);
    const double hh = h.x * h.x + h.y * h.y;
    double g = 0.0;
    // Coincident ends (hh == 0) or a non-finite radius leave the centre at the midpoint.
    if (hh > 0.0) {
        // n is as long as half the chord, so g is the centre's offset in half chords. For (0, 0)
        // to (6, 0) with radius 5 and kind 1, s is 25/9 - 1 = 16/9, g is 4/3 and the centre is (3,
        // 4).
        const double s = r * r / hh - 1.0;
        if (std::isfinite(s) && s >= kEpsilon)
            g = std::sqrt(s);
    }
    out = m + n * g;
    return out;
}

Point2d RotateAboutCenter(bool clockwise, double radius, double distance, const Point2d& start, Point2d& out,
                          const Point2d& center)
{
    double a = distance / radius;
    if (!std::isfinite(a)) {
        // A zero radius has no arc to move along.
        out = start;
        return out;
    }
    if (clockwise)
        a = -a;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const Point2d v = start - center;
    out = center + Point2d(v.x * c - v.y * s, v.y * c + v.x * s);
    return out;
}

// The distance is not clamped: below 0 or beyond the length, the point lies on the line's
// extension.
Point2d PointAlongLine(double distance, Point2d& out, const Point2d& end, const Point2d& start)
{
    const double len = start.DistanceTo(end);
    if (len < kEpsilon)
        out = Point2d(end.x + distance, end.y);
    else
        out = start + (end - start) * (distance / len);
    return out;
}

Point2d PointAtDistance(const CurveSegment& seg, double d, Point2d& out)
{
    if (seg.kind != kArcStraight) {
        Point2d c;
        ArcCenter(seg.radius, seg.end, seg.start, seg.kind, c);
        return RotateAboutCenter(IsClockwiseArc(seg.kind), seg.radius, d, seg.start, out, c);
    }
    return PointAlongLine(d, out, seg.end, seg.start);
}

double LineParameter(const Point2d& start, const Point2d& end, const Point2d& p)
{
    if (start.IsEqualTo(end, kEpsilon))
        return start.DistanceTo(p);
    const Point2d d = end - start;
    return d.InnerProduct(p - start) / d.Length();
}

double ArcDistance(const Point2d& center, const Point2d& p, const Point2d& start, bool clockwise,
                   double radius, double arcLength)
{
    const double u = (start - center).AngleTo(p - center, clockwise) * radius;
    const double full = kTwoPi * radius;
    // Past the arc's end, a direction that is nearer to the start going backwards becomes
    // negative. With radius 1, arcLength 1 and u = 6, 5 exceeds 0.283, so the result is about
    // -0.283.
    if (u - arcLength > 0.0 && u - arcLength > full - u)
        return u - full;
    return u;
}

double DistanceAlong(const CurveSegment& seg, const Point2d& p)
{
    if (seg.kind == kArcStraight)
        return LineParameter(seg.start, seg.end, p);
    Point2d c;
    ArcCenter(seg.radius, seg.end, seg.start, seg.kind, c);
    return ArcDistance(c, p, seg.start, IsClockwiseArc(seg.kind), seg.radius, GetSegmentLength(seg));
}

Point2d PointTowards(double radius, const Point2d& p, const Point2d& start, const Point2d& center,
                     Point2d& out)
{
    if (p.IsEqualTo(center, kEpsilon)) {
        out = start;
        return out;
    }
    const Point2d v = p - center;
    out = center + v * (radius / v.Length());
    return out;
}

Point2d FootPoint(const CurveSegment& seg, Point2d& out, const Point2d& p)
{
    if (seg.kind != kArcStraight) {
        Point2d c;
        ArcCenter(seg.radius, seg.end, seg.start, seg.kind, c);
        return PointTowards(seg.radius, p, seg.start, c, out);
    }
    const Point2d d = seg.end - seg.start;
    const double dd = d.InnerProduct(d);
    // A piece without direction has no line: its start is the foot.
    out = dd > 0.0 ? seg.start + d * (d.InnerProduct(p - seg.start) / dd) : seg.start;
    return out;
}

void SegmentPiece(CurveSegment& out, const CurveSegment& seg, double from, double to)
{
    // Built in a local so that out may be the same object as seg, which is still read further
    // down.
    CurveSegment r;
    if (seg.kind == kArcStraight) {
        PointAlongLine(from, r.start, seg.end, seg.start);
        PointAlongLine(to, r.end, seg.end, seg.start);
        r.kind = kArcStraight;
        r.radius = 0.0;
        out = r;
        return;
    }
    const bool cw = IsClockwiseArc(seg.kind);
    Point2d c;
    ArcCenter(seg.radius, seg.end, seg.start, seg.kind, c);
    RotateAboutCenter(cw, seg.radius, from, seg.start, r.start, c);
    RotateAboutCenter(cw, seg.radius, to, seg.start, r.end, c);
    r.radius = seg.radius;
    r.kind = seg.kind;
    // The copied kind describes the whole arc. A quarter turn cut from a three-quarter arc is
    // minor, so kind 3 becomes 1; a minor arc extended past a half turn becomes major.
    const double sweep = (r.start - c).AngleTo(r.end - c, cw);
    const bool major = IsMajorArc(seg.kind);
    if ((major && sweep < kPi) || (!major && sweep >= kPi))
        r.kind = ComplementArcKind(r.kind);
    out = r;
}

void SubSegment(const Point2d& a, const CurveSegment& seg, const Point2d& b, CurveSegment& out)
{
    const double da = DistanceAlong(seg, a);
    const double db = DistanceAlong(seg, b);
    // The result must run from b to a. When a comes first, the segment is reversed and the
    // distances are counted from its other end: with length 10, da 2 and db 7, the piece is 3 to
    // 8.
    if (da < db) {
        CurveSegment rev = seg;
        ReverseSegment(rev);
        const double len = GetSegmentLength(rev);
        SegmentPiece(out, rev, len - db, len - da);
    } else {
        SegmentPiece(out, seg, db, da);
    }
}

Point2d MidPointBetween(const CurveSegment& seg, const Point2d& a, const Point2d& b)
{
    Point2d out;
    // Distances are averaged rather than points, which keeps the result on the arc; the midpoint
    // between two arc points would lie off it.
    return PointAtDistance(seg, (DistanceAlong(seg, a) + DistanceAlong(seg, b)) / 2.0, out);
}

bool IsFartherAlong(const Line2d& line, const Point2d& a, const Point2d& b)
{
    const Point2d d = line.end - line.start;
    // Both sides carry the same factor, the line's length, so no division is needed, and a
    // zero-length line gives false.
    return d.InnerProduct(b - line.start) > d.InnerProduct(a - line.start);
}

bool PointInBox(double t, const Box2d& box, const Point2d& p)
{
    if (box.minx > p.x + t || box.maxx < p.x - t)
        return false;
    if (box.miny > p.y + t || box.maxy < p.y - t)
        return false;
    return true;
}

namespace {

bool boxWithin(const Box2d& a, const Box2d& b, double t)
{
    return a.minx > b.minx - t && a.maxx < b.maxx + t && a.miny > b.miny - t && a.maxy < b.maxy + t;
}

bool anyEdgeEqual(const Box2d& a, const Box2d& b, double t)
{
    return IsEqual(a.minx, b.minx, t) || IsEqual(a.miny, b.miny, t) || IsEqual(a.maxx, b.maxx, t) ||
           IsEqual(a.maxy, b.maxy, t);
}

} // namespace

int BoxRelation(double t, const Box2d& a, const Box2d& b)
{
    if (b.maxx + t < a.minx || b.minx - t > a.maxx || b.maxy + t < a.miny || b.miny - t > a.maxy)
        return kRelApart;
    // An overlap shallower than t counts as touching: with t 0.1, x ranges 0 to 10 and 10 to 20
    // give 10.1 > 10. This comes before the containment tests, so two equal boxes narrower than t
    // are reported as touching too.
    if (b.maxx - t < a.minx || b.minx + t > a.maxx || b.maxy - t < a.miny || b.miny + t > a.maxy)
        return kRelTouch;
    const bool aInB = boxWithin(a, b, t);
    const bool bInA = boxWithin(b, a, t);
    // Containment is tested with t of slack, so equal boxes lie within each other and must be
    // caught before the one-sided cases.
    if (aInB && bInA)
        return kRelEqual;
    if (aInB)
        return anyEdgeEqual(a, b, t) ? kRelFirstInsideTouching : kRelFirstInside;
    if (bInA)
        return anyEdgeEqual(a, b, t) ? kRelSecondInsideTouching : kRelSecondInside;
    return kRelOverlap;
}

} // namespace HarlDiffer
