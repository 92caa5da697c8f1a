#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/CurveSegment.h"
#include "geometry/Epsilon.h"
#include "geometry/Line2d.h"
#include "geometry/Point2d.h"

// The base of the core's planar geometry: scalar tests with a tolerance, angle
// normalisation, arc kinds, arcs through two points, curve segment operations and box tests.
// All functions are pure: they write only their out-parameters.
namespace HarlDiffer {

// Arc kinds shared by every arc operation of the core.
enum ArcKind : int
{
    kArcStraight = 0,
    kArcCcwMinor = 1, // counter-clockwise, sweep at most 180 degrees
    kArcCwMinor = 2,  // clockwise, sweep at most 180 degrees
    kArcCcwMajor = 3, // counter-clockwise, sweep above 180 degrees
    kArcCwMajor = 4,  // clockwise, sweep above 180 degrees
};

// Relation codes of two boxes (and of two polygons).
enum BoxRelationCode : int
{
    kRelApart = 0,
    kRelOverlap = 1,
    kRelTouch = 2,
    kRelFirstInsideTouching = 3,
    kRelSecondInsideTouching = 4,
    kRelFirstInside = 5,
    kRelSecondInside = 6,
    kRelEqual = 7,
};

// ---- scalar and angle tests ----
HARLLIB_EXPORT bool IsEqual(double a, double b, double t = kEpsilon);
// -1 when a < b - t, 1 when a > b + t, else 0.
HARLLIB_EXPORT int CompareWithTolerance(double a, double b, double t = kEpsilon);
HARLLIB_EXPORT bool IsLess(double a, double b, double t = kEpsilon);
HARLLIB_EXPORT bool IsGreater(double a, double b, double t = kEpsilon);
// b >= a, without tolerance.
HARLLIB_EXPORT bool IsNotLess(double a, double b);
// Degrees; the difference is folded by one turn at most.
HARLLIB_EXPORT bool IsAngleEqual(double a, double b, double t = kEpsilon);
// Into [-epsilon, 2 pi - epsilon); a non-finite angle gives 0.
HARLLIB_EXPORT double NormalizeRadians(double a);
// Into [-epsilon, 360 - epsilon); a non-finite angle gives 0.
HARLLIB_EXPORT double NormalizeDegrees(double a);

// ---- arc kinds ----
HARLLIB_EXPORT bool IsClockwiseArc(int kind);
HARLLIB_EXPORT bool IsMajorArc(int kind);
// The other arc over the same chord in the same direction: 1<->3, 2<->4.
HARLLIB_EXPORT int ComplementArcKind(int kind);
// The same arc walked the other way: 1<->2, 3<->4.
HARLLIB_EXPORT int ReverseArcKind(int kind);

// ---- arcs through two points ----
// Whether an arc of radius r can join the two points.
HARLLIB_EXPORT bool CanFitArc(const Point2d& p1, const Point2d& p2, double r);
// Radius and kind of a polyline bulge. A bulge of 0 (or not finite) is a straight piece:
// kind 0, radius 0 and the result false; otherwise true.
HARLLIB_EXPORT bool BulgeToArc(const Point2d& start, const Point2d& end, double bulge, double& radius,
                               int& kind);
// Centre of the arc of radius r and the given kind from start to end, written to out and returned.
// A radius not larger than half the chord, coincident end points or a straight kind give the
// chord's midpoint.
HARLLIB_EXPORT Point2d ArcCenter(double r, const Point2d& end, const Point2d& start, int kind, Point2d& out);

// ---- curve segments ----
// The point at distance d from the start along the segment; written to out and returned.
HARLLIB_EXPORT Point2d PointAtDistance(const CurveSegment& seg, double d, Point2d& out);
// start turned about center by distance / radius radians (clockwise when asked).
HARLLIB_EXPORT Point2d RotateAboutCenter(bool clockwise, double radius, double distance, const Point2d& start,
                                         Point2d& out, const Point2d& center);
// The point at distance d from start towards end; a piece shorter than epsilon moves along +x from end.
HARLLIB_EXPORT Point2d PointAlongLine(double distance, Point2d& out, const Point2d& end,
                                      const Point2d& start);
// Signed distance of p's foot from the start, along the segment.
HARLLIB_EXPORT double DistanceAlong(const CurveSegment& seg, const Point2d& p);
// Signed length of p's projection from start on the line start-end.
HARLLIB_EXPORT double LineParameter(const Point2d& start, const Point2d& end, const Point2d& p);
// Distance along the arc from start to p's direction; negative when p lies nearer before the start.
HARLLIB_EXPORT double ArcDistance(const Point2d& center, const Point2d& p, const Point2d& start,
                                  bool clockwise, double radius, double arcLength);
// Nearest point on the segment's infinite line or full circle; written to out and returned.
HARLLIB_EXPORT Point2d FootPoint(const CurveSegment& seg, Point2d& out, const Point2d& p);
// The point of the circle in the direction of p (start when p lies at the centre).
HARLLIB_EXPORT Point2d PointTowards(double radius, const Point2d& p, const Point2d& start,
                                    const Point2d& center, Point2d& out);
// The part of seg between the feet of a and b, running from the foot of b to the foot of a.
HARLLIB_EXPORT void SubSegment(const Point2d& a, const CurveSegment& seg, const Point2d& b,
                               CurveSegment& out);
// The part of seg between two distances along it.
HARLLIB_EXPORT void SegmentPiece(CurveSegment& out, const CurveSegment& seg, double from, double to);
// The point midway, by distance along seg, between the feet of a and b.
HARLLIB_EXPORT Point2d MidPointBetween(const CurveSegment& seg, const Point2d& a, const Point2d& b);
// Whether b's projection lies farther along the line than a's.
HARLLIB_EXPORT bool IsFartherAlong(const Line2d& line, const Point2d& a, const Point2d& b);

// ---- box tests ----
// p lies in the box widened by t, edges included.
HARLLIB_EXPORT bool PointInBox(double t, const Box2d& box, const Point2d& p);
// Relation code 0-7 of box a to box b (BoxRelationCode).
HARLLIB_EXPORT int BoxRelation(double t, const Box2d& a, const Box2d& b);

} // namespace HarlDiffer
