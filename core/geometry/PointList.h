#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"

#include <vector>

namespace HarlDiffer {

struct CurveSegment;

// A list of points; as a polygon (or loop) the last point joins the first,
// which is not repeated at the end.
using PointList = std::vector<Point2d>;
using Loop = PointList;

// The null box merged with every point (the null box for an empty list).
HARLLIB_EXPORT Box2d GetPointsBox(const PointList& points);
// Shoelace area of the closed polygon: positive when counter-clockwise, 0 below three points.
HARLLIB_EXPORT double GetSignedArea(const PointList& points);
HARLLIB_EXPORT double GetPolygonArea(const PointList& points);
HARLLIB_EXPORT bool IsClockwise(const PointList& points);
// Same count and every pair equal within epsilon on both axes.
HARLLIB_EXPORT bool IsSamePoints(const PointList& a, const PointList& b);
// Same count and a[i] equal within t to b[i] * scale + offset.
HARLLIB_EXPORT bool IsSamePointsMapped(const PointList& a, const PointList& b, const Point2d& offset,
                                       double scale, double t);
HARLLIB_EXPORT void TranslatePoints(PointList& points, const Point2d& offset);
HARLLIB_EXPORT void ScalePoints(PointList& points, double f);
// Normal form of a polygon: repeated and closing points dropped, starting at the
// left-most, lowest point; the orientation is kept.
HARLLIB_EXPORT void NormalizePolygon(PointList& points);
// The straight edge from point i to point i + 1, i taken cyclically.
HARLLIB_EXPORT CurveSegment GetPolygonEdge(const PointList& points, int i);
HARLLIB_EXPORT void ReversePoints(PointList& points);
// Whether an arc of radius r can stand on the chord a-b (the radius is tested only with checkRadius).
HARLLIB_EXPORT bool CheckArcChord(const Point2d& a, const Point2d& b, double r, bool checkRadius);

} // namespace HarlDiffer
