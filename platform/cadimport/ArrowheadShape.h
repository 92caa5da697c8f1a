#pragma once

#include "Affine2d.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace wqcad {

// An arrowhead of dimensions and leaders drawn as one of the CAD program's standard arrow blocks: unit size,
// tip at the origin, the body along -x (the side the line it ends comes from). The caller scales it by the
// arrow size, turns +x to point away from that line and moves the origin to the tip.
struct ArrowheadShape
{
    struct Arc
    {
        Vec2 centre;
        double radius = 0.0;
        double start = 0.0; // radians, counter-clockwise
        double sweep = 0.0; // radians, > 0; a whole turn is a circle
    };
    struct Disc
    {
        Vec2 centre;
        double radius = 0.0;
    };

    std::vector<std::pair<Vec2, Vec2>> lines;
    std::vector<std::array<Vec2, 4>> solids; // filled, corners in outline order
    std::vector<Arc> arcs;
    std::vector<Disc> discs; // filled circles

    bool empty() const { return lines.empty() && solids.empty() && arcs.empty() && discs.empty(); }

    // The shape of a standard arrow block by its name ("_Open30", "_ArchTick", ..., case and the leading
    // underscore do not matter); the empty name is the closed filled arrow. False for any other name.
    static bool standard(const std::string& blockName, ArrowheadShape& out);
    // Whether a dimension line runs on past an arrow of that name, as past a tick (by DIMDLE): _Oblique,
    // _ArchTick, _Integral and _None.
    static bool letsDimensionLineRunOn(const std::string& blockName);
    // Where the unit shape goes for an arrow of the given size with its tip at tip, pointing along dir (a
    // unit vector, away from the line it ends).
    static Affine2d placement(Vec2 tip, Vec2 dir, double size);
};

} // namespace wqcad
