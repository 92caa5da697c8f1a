#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "geometry/PointList.h"

#include <vector>

namespace HarlDiffer {

// A set of closed loops. The set owns its loops (each allocated on its own);
// whoever holds the set owns the set and frees it with FreeLoops.
using LoopSet = std::vector<Loop*>;

// Box of all points of all loops (the null box when there is none); written to out and returned.
HARLLIB_EXPORT Box2d GetLoopsBox(const LoopSet& loops, Box2d& out);
// Same loop and point counts and every pair of points equal within epsilon on both axes.
HARLLIB_EXPORT bool IsSameLoops(const LoopSet& a, const LoopSet& b);
// Same counts and every point q of b, mapped to scale * q + offset, equal within t to a's point.
HARLLIB_EXPORT bool LoopsEqual(const Point2d& offset, double scale, double t, const LoopSet& a,
                               const LoopSet& b);
// Deletes every loop and empties the set.
HARLLIB_EXPORT void FreeLoops(LoopSet& loops);
// out becomes a deep copy of src (loops out held before are freed).
HARLLIB_EXPORT void CopyLoops(LoopSet& out, const LoopSet& src);
// A new deep copy; the caller owns it (FreeLoops, then delete).
HARLLIB_EXPORT LoopSet* CloneLoops(const LoopSet& src);
HARLLIB_EXPORT void TranslateLoops(LoopSet& loops, const Point2d& offset);
HARLLIB_EXPORT void ScaleLoops(LoopSet& loops, double factor);
// NormalizePolygon on every loop.
HARLLIB_EXPORT void NormalizeLoops(LoopSet& loops);
// A new loop walking outer from its point nearest to inner[0], bridging to inner and back
// (n + m + 3 points); the caller owns it.
HARLLIB_EXPORT Loop* JoinLoops(const Loop& outer, const Loop& inner);
// Folds a set of two or three loops whose later loops lie inside the first into one loop.
HARLLIB_EXPORT void MergeLoopHoles(LoopSet& loops);
// Absolute value of the summed signed areas: holes listed against the outer direction subtract.
HARLLIB_EXPORT double GetLoopsArea(const LoopSet& loops);
// Mean of all points ((0, 0) when there is none); written to out and returned.
HARLLIB_EXPORT Point2d GetLoopsCenter(const LoopSet& loops, Point2d& out);
HARLLIB_EXPORT int GetLoopsPointCount(const LoopSet& loops);

} // namespace HarlDiffer
