#pragma once

#include "HarlLibExport.h"
#include "geometry/Line2d.h"
#include "geometry/Point2d.h"

namespace HarlDiffer {

// One straight piece (kind 0) or one circular arc (kinds 1-4, see GeomBase.h) from start to end.
// The arc runs around the centre that ArcCenter gives for its radius and kind.
struct HARLLIB_EXPORT CurveSegment : public Line2d
{
    int kind = 0;
    // Set by whoever sets a non-zero kind; 0 for a straight piece.
    double radius = 0.0;

    CurveSegment() = default;
    CurveSegment(const Point2d& s, const Point2d& e) : Line2d(s, e) {}
    CurveSegment(double x1, double y1, double x2, double y2) : Line2d(x1, y1, x2, y2) {}
    // An arc of kind 2 (clockwise, at most 180 degrees).
    CurveSegment(const Point2d& s, const Point2d& e, double r) : Line2d(s, e), kind(2), radius(r) {}
};

// False for a straight piece (out unchanged); otherwise out = ArcCenter(radius, end, start, kind).
HARLLIB_EXPORT bool GetSegmentCenter(const CurveSegment& seg, Point2d& out);
// Chord length for a straight piece, arc length for an arc.
HARLLIB_EXPORT double GetSegmentLength(const CurveSegment& seg);
// Swaps start and end; the kind is turned by ReverseArcKind.
HARLLIB_EXPORT void ReverseSegment(CurveSegment& seg);
// Direction pointing away from the segment at its start (not normalised).
HARLLIB_EXPORT void GetStartDirection(const CurveSegment& seg, Point2d& out);
// Direction of travel at the end (not normalised).
HARLLIB_EXPORT void GetEndDirection(const CurveSegment& seg, Point2d& out);
// The point halfway along the segment.
HARLLIB_EXPORT void GetSegmentMidPoint(const CurveSegment& seg, Point2d& out);
HARLLIB_EXPORT bool IsClockwiseSegment(const CurveSegment& seg);
// a lies on the same points as the reference b, in either direction (ends and midpoints within t,
// radii within epsilon).
HARLLIB_EXPORT bool SegmentsEqual(const CurveSegment& a, const CurveSegment& b, double t);

} // namespace HarlDiffer
