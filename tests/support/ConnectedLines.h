#pragma once

#include "geometry/Point2d.h"

#include <cmath>
#include <random>
#include <vector>

// n short lines (1 to 21 long: a third horizontal, a third vertical, a third oblique), each starting where an
// earlier one ends (a tenth of them where a random earlier one ends), the first at `at`: one connected
// difference, the same for the same seed. addLine(from, to) is called for each line in turn.
template <typename AddLine>
void makeConnectedLines(long n, unsigned seed, HarlDiffer::Point2d at, AddLine addLine)
{
    using HarlDiffer::Point2d;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Point2d> ends{at};
    for (long i = 0; i < n; ++i) {
        if (u(rng) < 0.1)
            at = ends[static_cast<size_t>(rng() % ends.size())];
        const double length = 1.0 + 20.0 * u(rng);
        const double sign = u(rng) < 0.5 ? -1.0 : 1.0;
        Point2d to = at;
        if (i % 3 == 0) {
            to.x += sign * length;
        } else if (i % 3 == 1) {
            to.y += sign * length;
        } else {
            const double angle = 2.0 * M_PI * u(rng);
            to = Point2d(at.x + length * std::cos(angle), at.y + length * std::sin(angle));
        }
        addLine(at, to);
        ends.push_back(to);
        at = to;
    }
}
