#pragma once

#include <vector>

// One point of a drawn shape, in font units times the scale in force when it was reached. A drawn shape is
// a list of these: the first is the start position, every later one is reached from the one before it.
struct GShxStroke
{
    double x = 0.0;
    double y = 0.0;
    // 0 for a straight move; otherwise the arc from the previous point to this one as a polyline bulge
    // (tan of a quarter of the included angle).
    double bulge = 0.0;
    // True: a line or arc is drawn from the previous point to this one; false: the pen only moves here.
    bool penDown = false;

    GShxStroke() = default;
    GShxStroke(double px, double py, double b, bool down) : x(px), y(py), bulge(b), penDown(down) {}
};

using GShxStrokeList = std::vector<GShxStroke>;
