#pragma once

#include <vector>

namespace caddb {

// A line type as a CAD program draws it along a piece: its elements (a dash > 0, a gap < 0, a dot 0) in
// world units, the drawing's and the entity's scales applied. The database holds each one once; pieces point
// to it.
struct LinePattern
{
    std::vector<double> dashes;
    double length = 0.0; // of one repeat
    // The pattern runs on across the vertices (a curve fitted with arcs); else each segment of a polyline
    // starts it anew, as a CAD program draws a polyline without PLINEGEN.
    bool throughVertices = false;
};

} // namespace caddb
