#pragma once

#include "Affine2d.h"

#include <vector>

namespace wqcad {

// Replaces a dense chain of points on a curve by a few arcs and straight pieces (vertices with bulges),
// so that the comparison sees long segments instead of hundreds of tiny chords. Greedy and deterministic:
// each piece starts where the last one ended and grows while every point it covers stays within the
// tolerance; the same chain always gives the same pieces.
class ArcFitter
{
public:
    struct Vertex
    {
        Vec2 p;
        double bulge = 0.0; // of the piece to the next vertex: tan(included angle / 4), positive ccw
    };

    // One piece never sweeps more than this (radians): a bulge near a full turn is ill-conditioned.
    static constexpr double kMaxSweep = 3.14159265358979323846;

    // Appends the fitted vertices of pts (all on the curve, neighbours well within tol of each other's
    // chord) to out. Open chains keep both end points; closed chains (pts without the repeated first
    // point) get a last vertex whose bulge is that of the closing piece. The first point is skipped when
    // skipFirst is set (it is already the last vertex of out).
    static void fit(const std::vector<Vec2>& pts, bool closed, double tol, std::vector<Vertex>& out,
                    bool skipFirst = false);
};

} // namespace wqcad
