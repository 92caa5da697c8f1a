#pragma once

#include "HarlLibExport.h"
#include "geometry/CurveSegment.h"
#include "geometry/LoopSet.h"
#include "geometry/Point2d.h"

#include <vector>

namespace HarlDiffer {

class GPointTree2d;

// The common area of two loop sets as a new loop set, owned by the caller (FreeLoops, then delete).
// closingFlag (may be null) is set to 1 when the pieces are linked and cleared when a chain of pieces
// could not be closed; the loops found are returned either way.
HARLLIB_EXPORT LoopSet* LoopsIntersection(const LoopSet& a, const LoopSet& b, unsigned char* closingFlag);
// The same with a flag byte of its own.
HARLLIB_EXPORT LoopSet* LoopsIntersection(const LoopSet& a, const LoopSet& b);

// Links straight pieces into closed loops (a new loop set owned by the caller); sets the flag as above.
HARLLIB_EXPORT LoopSet* LinkPieces(const std::vector<CurveSegment>& pieces, unsigned char* closingFlag);

// The state of one chain while LinkPieces links it.
struct HARLLIB_EXPORT PieceChainState
{
    const std::vector<CurveSegment>* pieces = nullptr;
    std::vector<char>* used = nullptr;
    // Over the pieces' start points; null when the pieces are scanned instead.
    const GPointTree2d* tree = nullptr;
    // The chain's first piece: without a tree the candidates are the pieces after it.
    int firstPiece = 0;
    // The piece that ends at the current point.
    int currentPiece = 0;
    Point2d currentPoint;
    // Direction of travel at the current point.
    Point2d incoming;
    // The piece PickNextPiece chose, or -1.
    int best = -1;
};

// Chooses the unused piece starting at the current point within t that turns most sharply to the left
// (never one running straight back); sets state.best to its index, or -1.
HARLLIB_EXPORT void PickNextPiece(double t, PieceChainState& state);

} // namespace HarlDiffer
