/*
 * Holds a pair of coordinates, zero by default, and compares by straight-line distance.
 */
#pragma once

#include "OdGeTol.h"

#include <cmath>

namespace caddb {

class OdGePoint2d
{
public:
    double x = 0.0, y = 0.0;

    OdGePoint2d() = default;
    OdGePoint2d(double ax, double ay) : x(ax), y(ay) {}

    bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const
    {
        // A distance exactly at the tolerance still counts as equal.
        return std::hypot(x - p.x, y - p.y) <= tol.equalPoint();
    }
};

} // namespace caddb
