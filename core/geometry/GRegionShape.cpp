/*
 * Builds rectangles and parallelograms with their outline and box, maps them from one drawing into
 * the other, and tests two of them for contact. Mapping goes through the same constructors, so
 * outline and box are derived afresh from the mapped corners. The contact test reads outlines and
 * boxes when a parallelogram takes part, and only the raw corners for two rectangles.
 */
#include "geometry/GRegionShape.h"

#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/PolygonFunc.h"

#include <algorithm>
#include <cmath>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GRegionShape::GRegionShape(double px1, double py1, double px2, double py2)
    : kind(Rectangle), x1(px1), y1(py1), x2(px2),
      y2(py2), outline{Point2d(px1, py1), Point2d(px2, py1), Point2d(px2, py2), Point2d(px1, py2)},
      box(std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2))
{
}

GRegionShape::GRegionShape(const Point2d& pu, const Point2d& pv, double ox, double oy)
    : kind(Parallelogram), x1(ox), y1(oy), u(pu), v(pv)
{
    const Point2d o(ox, oy);
    outline = {o, o + pu, o + pu + pv, o + pv};
    box = Box2d(o, o + pu);
    box.MergePoint(o + pv);
    box.MergePoint(o + pu + pv);
}

GRegionShape GRegionShape::transformed(double scale, const Point2d& offset) const
{
    // Dividing by a zero or non-finite scale would fill the region with NaN and
    // infinite coordinates that every later test silently mishandles.
    if (scale == 0.0 || !std::isfinite(scale))
        return *this;
    const double f = 1.0 / scale;
    GRegionShape result;
    if (kind == Parallelogram) {
        // Edges are directions and only scale; the offset applies to the origin alone. With scale
        // 2 and offset (10, 0), origin x 30 becomes 10 and edge (4, 0) becomes (2, 0).
        result = GRegionShape(u.Scale(f), v.Scale(f), (x1 - offset.x) / scale, (y1 - offset.y) / scale);
    } else {
        result = GRegionShape((x1 - offset.x) / scale, (y1 - offset.y) / scale, (x2 - offset.x) / scale,
                              (y2 - offset.y) / scale);
    }
    // A tiny scale or a non-finite offset can still overflow or poison the corners.
    for (const Point2d& p : result.outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return *this;
    }
    return result;
}

int GRegionShape::touches(const GRegionShape& other, double tolerance, double gap) const
{
    using HarlDiffer::IsGreater;
    using HarlDiffer::IsLess;
    if (kind == Parallelogram || other.kind == Parallelogram) {
        if (!box.IsIntersectant(other.box, HarlDiffer::kEpsilon))
            return 3;
        return HarlDiffer::PolygonRelation(outline, other.outline, tolerance) != 0 ? 1 : 3;
    }
    // Relies on x1 <= x2 and y1 <= y2. A distance equal to the gap still touches: x2 = 10 against
    // x1 = 12 with gap 2 tests 10 < 10.
    if (IsLess(x2, other.x1, gap) || IsGreater(x1, other.x2, gap) || IsLess(y2, other.y1, gap) ||
        IsGreater(y1, other.y2, gap))
        return 3;
    return 1;
}
