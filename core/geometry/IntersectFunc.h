#pragma once

#include "HarlLibExport.h"
#include "geometry/CurveSegment.h"
#include "geometry/Line2d.h"
#include "geometry/LoopSet.h"
#include "geometry/Point2d.h"
#include "geometry/PointList.h"

// Intersections of lines, segments and circular arcs, curve segments against loop sets, and the order of
// points along a line.

namespace HarlDiffer {

// 0 none, 1 one point (q), 3 a common stretch (q and p its ends).
HARLLIB_EXPORT int SegmentIntersection(const Point2d& a0, const Point2d& a1, const Point2d& b0,
                                       const Point2d& b1, double t, Point2d& q, Point2d& p);
HARLLIB_EXPORT int SegmentIntersection(const Line2d& a, const Line2d& b, double t, Point2d& q, Point2d& p);

// The variant the loop clipping uses. Where exactly one end of the shorter segment lies on the longer
// one's line, it collects that end and the crossing of the two lines (each when within the longer
// segment): one point when they coincide within t, else a stretch between them.
HARLLIB_EXPORT int SegmentIntersectionClip(const Point2d& a0, const Point2d& a1, const Point2d& b0,
                                           const Point2d& b1, double t, Point2d& q, Point2d& p);

// Lines given by a point and a direction: 0 parallel and apart, 1 one point, 3 parallel and coincident.
HARLLIB_EXPORT int LineIntersection(const Point2d& q1, const Point2d& e1, const Point2d& q2,
                                    const Point2d& e2, Point2d& out);

// Circle (centre, radius r) against the line through linePoint along lineDir: 0 none, 1 one point (p2),
// 2 two points (p1, p2).
HARLLIB_EXPORT int CircleLineIntersection(Point2d& p1, double r, double t, const Point2d& linePoint,
                                          const Point2d& lineDir, Point2d& p2, const Point2d& centre);

// 0 inside the arc's sweep, 1 on its start or end direction, 2 outside (kinds 1-4; any other kind: 2).
HARLLIB_EXPORT int PointOnArc(int kind, double t, const Point2d& start, const Point2d& centre,
                              const Point2d& end, const Point2d& p);

// Line segment q0-q1 against an arc: 0 none, 1 one point (c), 2 two points (c, d).
HARLLIB_EXPORT int ArcSegmentIntersection(const Point2d& q0, const Point2d& q1, const Point2d& arcStart,
                                          const Point2d& arcEnd, const Point2d& centre, int kind,
                                          double radius, double t, Point2d& c, Point2d& d);
HARLLIB_EXPORT int ArcSegmentIntersection(const Point2d& q0, const Point2d& q1, const CurveSegment& arc,
                                          double t, Point2d& c, Point2d& d);

// Where the segment meets the loop's edges, plus its ends that lie inside the loop, without duplicates.
HARLLIB_EXPORT void SegmentLoopIntersections(const CurveSegment& segment, const PointList& loop,
                                             PointList& out, double t);
// The same over every loop, without duplicates, ordered from the segment's start to its end.
HARLLIB_EXPORT void CurveLoopsIntersections(const CurveSegment& segment, const LoopSet& loops, double t,
                                            PointList& out);

// Orders the points by their projections on the line from a to b, in that direction.
HARLLIB_EXPORT void SortAlongLine(PointList& points, const Point2d& a, const Point2d& b);
HARLLIB_EXPORT void SortAlongLine(PointList& points, const Line2d& line);

} // namespace HarlDiffer
