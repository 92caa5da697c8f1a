#pragma once

#include "geometry/Point2d.h"

#include <vector>

// One character of a font of the set as ready line segments in glyph units (font units x the slot's scale
// x 15): points 0 and 1 form the first segment, 2 and 3 the second, and so on. Made once, then only read.
struct GShxGlyph
{
    bool built = false;
    std::vector<HarlDiffer::Point2d> points;
    // The largest x of the segments; for a character that draws nothing (a space), its advance less the
    // set's gap after each glyph, -1 at least.
    double width = 0.0;
};
