#pragma once

#include "HarlLibExport.h"
#include "geometry/LoopSet.h"
#include "geometry/Point2d.h"
#include "geometry/PointList.h"

#include <vector>

// Points against segments, polygons and loop sets, and the relation of two polygons, all within a
// tolerance. A polygon (loop) is a vector of points closed implicitly: the last point joins the first.

namespace HarlDiffer {

// 0 on the segment between its ends, 1 at an end, 2 off the segment.
HARLLIB_EXPORT int PointOnSegment(double t, const Point2d& a, const Point2d& b, const Point2d& p);

// 1 when p equals a or b within t on both axes, 2 when p lies beyond the span a-b, else 0.
HARLLIB_EXPORT int PointAtSegmentEnds(double t, const Point2d& p, const Point2d& b, const Point2d& a);

// 0 inside, 1 on the boundary, 2 outside. On the boundary the out points name the edge (in the polygon's
// own order), or the same vertex twice when p lies at a vertex.
HARLLIB_EXPORT int PointInPolygon(Point2d& edgeStart, Point2d& edgeEnd, double t, const PointList& polygon,
                                  const Point2d& p);
HARLLIB_EXPORT int PointInPolygon(double t, const PointList& polygon, const Point2d& p);

// Even-odd over the loops (holes cancel their outer loop): 0 inside, 1 on a boundary, 2 outside. The
// second form also names the boundary edge as PointInPolygon does.
HARLLIB_EXPORT int PointInLoops(const Point2d& p, double t, const LoopSet& loops);
HARLLIB_EXPORT int PointInLoops(const Point2d& p, double t, const LoopSet& loops, Point2d& edgeStart,
                                Point2d& edgeEnd);

// A point inside the polygon at height y; false when none was found.
HARLLIB_EXPORT bool InnerPointAtHeight(Point2d& out, double y, const PointList& polygon);

// Removes every point that equals an earlier one within t (both axes). The survivors' order is not kept.
HARLLIB_EXPORT void RemoveDuplicatePoints(double t, PointList& points);

// Relation of polygon a to polygon b: 0 apart, 1 overlapping, 2 touching from outside, 3 a inside b
// touching, 4 b inside a touching, 5 a strictly inside b, 6 b strictly inside a, 7 equal (BoxRelationCode).
HARLLIB_EXPORT int PolygonRelation(const PointList& a, const PointList& b, double t);

} // namespace HarlDiffer
