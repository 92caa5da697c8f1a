#pragma once

#include "DxfDocument.h"

#include <string>
#include <vector>

namespace wqcad {

// Pattern lines of a hatch: the line families of its pattern (from the drawing, or from the built-in table
// of standard patterns by name) cut to the inside of its loops (even-odd) and broken into their dashes.
// Lines and dashes are anchored to the pattern's base point and offsets, never to the boundary, and
// boundary points within rounding noise of a line count as on it: the same hatch saved by two programs
// (last digits apart) gives the same pieces in the same order, each moved by no more than the noise.
class HatchPatternFiller
{
public:
    static constexpr size_t kMaxLines = 20000;     // parallel lines per hatch
    static constexpr size_t kMaxSegments = 200000; // pattern segments per hatch
    // Steps of work per hatch: a boundary edge met by a line, a dash place looked at. Bounds the time one
    // hatch takes whatever its boundary and pattern (about a second, optimised).
    static constexpr size_t kMaxSteps = 50000000;

    // Definition lines of a standard pattern scaled and rotated like a HATCH stores them; empty when the
    // name is not in the table. Metric drawings use the ISO variants (25.4 times larger).
    static std::vector<HatchPatternLine> standardPattern(const std::string& name, double angleDegrees,
                                                         double scale, bool metric);

    // The names of the standard patterns the table holds, upper case.
    static std::vector<std::string> standardPatternNames();

    // Fills starts/ends; returns false (and leaves them empty) when the pattern is too dense to generate
    // within the limits above, or its lines lie too far from their base point to be told apart.
    static bool fill(const std::vector<std::vector<Vec2>>& loops, const std::vector<HatchPatternLine>& lines,
                     std::vector<Vec2>& starts, std::vector<Vec2>& ends);
};

} // namespace wqcad
