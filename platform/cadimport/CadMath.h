#pragma once
// Constants and small vector helpers the importer's geometry shares.

#include "Affine2d.h"

#include <cmath>

namespace wqcad {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline Vec2 sub(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}

inline bool finite(Vec2 p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Blanks inside a DXF line: spaces and tabs.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace wqcad
