#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"

#include <vector>

namespace HarlDiffer {

// Convex hull of a point set (Graham scan, tolerance epsilon): counter-clockwise from the pivot (lowest,
// then left-most point), the first point not repeated. Fewer than three points give an empty hull. The
// result is newly allocated and owned by the caller.
HARLLIB_EXPORT std::vector<Point2d>* ConvexHull(const std::vector<Point2d>& points);

namespace detail {
template <class Shape> const std::vector<Point2d>& shapeOutline(Shape* shape)
{
    return shape->getOutline();
}
template <class Shape> const std::vector<Point2d>& shapeOutline(const Shape& shape)
{
    return shape.getOutline();
}
} // namespace detail

// Convex hull of the outline points of every shape of a difference region (shapes are taken in order; an
// empty outline contributes nothing). Works on any container of shapes, or of pointers to shapes, that
// offer getOutline(). The result is newly allocated and owned by the caller.
template <class Shapes> std::vector<Point2d>* GetLoopsConvexHull(const Shapes& shapes)
{
    std::vector<Point2d> points;
    for (const auto& shape : shapes) {
        const std::vector<Point2d>& outline = detail::shapeOutline(shape);
        points.insert(points.end(), outline.begin(), outline.end());
    }
    return ConvexHull(points);
}

} // namespace HarlDiffer
