/*
 * Provides the polygon operations on plain point lists: box, area and direction, comparison,
 * transformation and a normal form. The list is taken as closed, with an implied edge from the
 * last point to the first. Direction comes from the sign of GetSignedArea, on which the area and
 * clockwise tests rest.
 */
#include "geometry/PointList.h"

#include "geometry/CurveSegment.h"
#include "geometry/Epsilon.h"

#include <algorithm>
#include <cmath>

namespace HarlDiffer {

Box2d GetPointsBox(const PointList& points)
{
    Box2d box;
    for (const Point2d& p : points)
        box.MergePoint(p);
    return box;
}

double GetSignedArea(const PointList& points)
{
    const size_t n = points.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Point2d& a = points[i];
        const Point2d& b = points[i + 1 < n ? i + 1 : 0];
        // Counterclockwise is positive: for the unit square (0, 0), (1, 0), (1, 1), (0, 1) only
        // the top edge counts, with (1 - 0) * (1 + 1) / 2 = 1.
        sum += (a.x - b.x) * (a.y + b.y) / 2.0;
    }
    return sum;
}

double GetPolygonArea(const PointList& points)
{
    return std::abs(GetSignedArea(points));
}

bool IsClockwise(const PointList& points)
{
    return GetSignedArea(points) < 0.0;
}

bool IsSamePoints(const PointList& a, const PointList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].IsEqualTo(b[i], kEpsilon))
            return false;
    }
    return true;
}

bool IsSamePointsMapped(const PointList& a, const PointList& b, const Point2d& offset, double scale, double t)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].IsEqualTo(b[i] * scale + offset, t))
            return false;
    }
    return true;
}

void TranslatePoints(PointList& points, const Point2d& offset)
{
    for (Point2d& p : points)
        p += offset;
}

void ScalePoints(PointList& points, double f)
{
    for (Point2d& p : points)
        p.ScaleSelf(f);
}

// Drops repeated neighbours, then rotates the list to start at its leftmost point, the lowest one
// among equals. The cyclic order and direction stay, so equal polygons with different first points
// can be compared by index.
void NormalizePolygon(PointList& points)
{
    if (points.size() >= 4) {
        const PointList copy = points;
        points.clear();
        for (const Point2d& p : copy) {
            if (points.empty() || !p.IsEqualTo(points.back(), kEpsilon))
                points.push_back(p);
        }
        if (points.size() > 1 && points.back().IsEqualTo(points.front(), kEpsilon))
            points.pop_back();
        // If too little is left for a polygon, the original points return, repeats included.
        if (points.size() < 3)
            points = copy;
    }
    if (points.size() < 2)
        return;
    size_t s = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Point2d& ps = points[s];
        const Point2d& pi = points[i];
        if (ps.x - kEpsilon > pi.x)
            s = i;
        else if (std::abs(pi.x - ps.x) <= kEpsilon && ps.y - kEpsilon > pi.y)
            s = i;
    }
    if (s > 0)
        std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(s), points.end());
}

CurveSegment GetPolygonEdge(const PointList& points, int i)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return CurveSegment();
    i %= n;
    // The remainder of a negative index is negative in C++: with four points, -1 becomes 3, the
    // closing edge.
    if (i < 0)
        i += n;
    return CurveSegment(points[static_cast<size_t>(i)], points[static_cast<size_t>((i + 1) % n)]);
}

void ReversePoints(PointList& points)
{
    std::reverse(points.begin(), points.end());
}

bool CheckArcChord(const Point2d& a, const Point2d& b, double r, bool checkRadius)
{
    if (a.IsEqualTo(b, kEpsilon))
        return false;
    if (!checkRadius)
        return true;
    const double d = a.DistanceTo(b);
    // A chord cannot exceed the diameter: a chord of 10 needs a radius of about 5 or more. The
    // second test rejects a radius so large that the arc is practically straight.
    if (d / 2.0 > r + kEpsilon || d / r < kEpsilon)
        return false;
    return true;
}

} // namespace HarlDiffer
