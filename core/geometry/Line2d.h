#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"

namespace HarlDiffer {

// A plain straight line record from start to end; the leading pair of every curve segment.
struct HARLLIB_EXPORT Line2d
{
    Point2d start;
    Point2d end;

    Line2d() = default;
    Line2d(const Point2d& s, const Point2d& e) : start(s), end(e) {}
    Line2d(double x1, double y1, double x2, double y2) : start(x1, y1), end(x2, y2) {}
};

} // namespace HarlDiffer
