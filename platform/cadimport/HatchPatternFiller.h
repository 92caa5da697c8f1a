#pragma once

#include "DxfDocument.h"

#include <string>
#include <vector>

namespace wqcad {

// Pattern lines of a hatch: the line families of its pattern (from the drawing, or from the built-in table
// of standard patterns by name) cut to the inside of its loops (even-odd) and broken into their dashes.
class HatchPatternFiller
{
public:
    static constexpr size_t kMaxLines = 20000;     // parallel lines per hatch
    static constexpr size_t kMaxSegments = 200000; // pattern segments per hatch

    // Definition lines of a standard pattern scaled and rotated like a HATCH stores them; empty when the
    // name is not in the table. Metric drawings use the ISO variants (25.4 times larger).
    static std::vector<HatchPatternLine> standardPattern(const std::string& name, double angleDegrees,
                                                         double scale, bool metric);

    // Fills starts/ends; returns false (and leaves them empty) when the pattern is too dense to generate.
    static bool fill(const std::vector<std::vector<Vec2>>& loops, const std::vector<HatchPatternLine>& lines,
                     std::vector<Vec2>& starts, std::vector<Vec2>& ends);
};

} // namespace wqcad
