#pragma once
// Small shapes and checks the geometry tests share.

#include "geometry/CurveSegment.h"
#include "geometry/Point2d.h"
#include "geometry/PointList.h"

#include <gtest/gtest.h>

#include <cstdint>

inline void expectNear(const HarlDiffer::Point2d& a, const HarlDiffer::Point2d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol) << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
    EXPECT_NEAR(a.y, b.y, tol) << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

// An arc segment of the given kind and radius between two points.
inline HarlDiffer::CurveSegment arc(const HarlDiffer::Point2d& s, const HarlDiffer::Point2d& e, int kind,
                                    double r)
{
    HarlDiffer::CurveSegment seg(s, e, r);
    seg.kind = kind;
    return seg;
}

// The trees store untyped items: a number stands for one.
inline void* item(std::uintptr_t i)
{
    return reinterpret_cast<void*>(i);
}

inline HarlDiffer::PointList square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
