#pragma once
// Small shapes and checks the geometry tests share.

#include "geometry/Box2d.h"
#include "geometry/CurveSegment.h"
#include "geometry/Point2d.h"
#include "geometry/PointList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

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

// Boxes on a coarse grid with jitter of about the band's width t, so that many lie near each other's band
// edges; every seventh is exactly on the grid, so that some are equal.
inline std::vector<HarlDiffer::Box2d> crowdedBoxes(size_t n, double t, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> grid(0, 30);
    std::uniform_real_distribution<double> jitter(-1.5 * t, 1.5 * t);
    std::vector<HarlDiffer::Box2d> boxes;
    for (size_t i = 0; i < n; ++i) {
        const bool exact = i % 7 == 0;
        const double x = grid(rng) + (exact ? 0.0 : jitter(rng));
        const double y = grid(rng) + (exact ? 0.0 : jitter(rng));
        boxes.emplace_back(x, y, x + 1 + grid(rng) % 3 + (exact ? 0.0 : jitter(rng)),
                           y + 1 + (exact ? 0.0 : jitter(rng)));
    }
    return boxes;
}
