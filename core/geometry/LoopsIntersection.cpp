/*
 * Builds the common area of two loop sets by cutting their edges where they meet, keeping the
 * pieces that belong to both areas, and chaining those into new loops. LoopsIntersection gathers
 * the split points of both sets before it cuts either, then filters the pieces of each set against
 * the other. LinkPieces follows the kept pieces from end to start, and PickNextPiece decides at
 * each junction, with a PieceChainState carrying the used marks and the optional tree between
 * them. Pieces keep the direction of their edges, so the direction of the input loops decides
 * which pieces can follow each other.
 */
#include "geometry/LoopsIntersection.h"

#include "geometry/Epsilon.h"
#include "geometry/GPointTree2d.h"
#include "geometry/GeomBase.h"
#include "geometry/IntersectFunc.h"
#include "geometry/PointList.h"
#include "geometry/PolygonFunc.h"

#include <cmath>
#include <memory>
#include <utility>

namespace HarlDiffer {

namespace {

// Above this many pieces the candidates of each linking step come from a point tree.
constexpr int kTreePieceLimit = 50;
// The tree only narrows the search: each piece it returns is still checked against the tolerance
// of the linking step.
constexpr double kPieceTreeTolerance = 0.0040493827156;

// For each loop of a set, one list of split points per edge (edge i runs from point i to point i + 1).
using SplitLists = std::vector<std::vector<PointList>>;

int loopPointCount(const Loop* loop)
{
    return loop ? static_cast<int>(loop->size()) : 0;
}

const Point2d& edgeStart(const Loop& loop, int i)
{
    return loop[i];
}

// The modulo makes the last point's edge end at point 0; the loop must not be empty.
const Point2d& edgeEnd(const Loop& loop, int i)
{
    return loop[(i + 1) % loop.size()];
}

// The lists get their full size here, so references to single lists stay valid while collectSplits
// fills them. A null loop gets no lists.
SplitLists makeSplitLists(const LoopSet& set)
{
    SplitLists lists(set.size());
    for (size_t k = 0; k < set.size(); ++k)
        lists[k].resize(loopPointCount(set[k]));
    return lists;
}

// Tests each edge of a against each edge of b and records where each has to be cut. The lists may
// hold repeats and edge ends in no set order; tidySplits cleans them before the cutting.
void collectSplits(const LoopSet& a, const LoopSet& b, SplitLists& splitA, SplitLists& splitB)
{
    for (size_t ia = 0; ia < a.size(); ++ia) {
        const int na = loopPointCount(a[ia]);
        for (size_t ib = 0; ib < b.size(); ++ib) {
            const int nb = loopPointCount(b[ib]);
            if (na == 0 || nb == 0)
                continue;
            const Loop& la = *a[ia];
            const Loop& lb = *b[ib];
            // The closing edge first, then the edges in order, on both sides.
            for (int ka = 0; ka < na; ++ka) {
                // With four edges the order is 3, 0, 1, 2.
                const int ea = ka == 0 ? na - 1 : ka - 1;
                const Point2d& e0 = edgeStart(la, ea);
                const Point2d& e1 = edgeEnd(la, ea);
                PointList& listE = splitA[ia][ea];
                for (int kb = 0; kb < nb; ++kb) {
                    const int eb = kb == 0 ? nb - 1 : kb - 1;
                    const Point2d& f0 = edgeStart(lb, eb);
                    const Point2d& f1 = edgeEnd(lb, eb);
                    PointList& listF = splitB[ib][eb];
                    Point2d q, p;
                    const int r = SegmentIntersectionClip(e0, e1, f0, f1, kEpsilon, q, p);
                    if (r == 1) {
                        // The clip variant may report a point that lies on one of the two edges
                        // only, so each edge checks it before taking it.
                        if (PointOnSegment(kEpsilon, e0, e1, q) != 2)
                            listE.push_back(q);
                        if (PointOnSegment(kEpsilon, f0, f1, q) != 2)
                            listF.push_back(q);
                    } else if (r == 3) {
                        // On a common stretch each edge is cut at the other's ends, not at q and
                        // p: edges running from 0 to 10 and from 5 to 15 on one line are cut at 5
                        // and at 10.
                        for (const Point2d* end : {&f0, &f1}) {
                            if (PointOnSegment(kEpsilon, e0, e1, *end) != 2)
                                listE.push_back(*end);
                        }
                        for (const Point2d* end : {&e0, &e1}) {
                            if (PointOnSegment(kEpsilon, f0, f1, *end) != 2)
                                listF.push_back(*end);
                        }
                    }
                }
            }
        }
    }
}

// Orders the split points of an edge from its start to its end and drops those at the ends and repeats.
void tidySplits(PointList& list, const Point2d& e0, const Point2d& e1)
{
    // Sorting must come first: the trimming looks only at the two ends of the list, and the repeat
    // test only at the last point kept.
    SortAlongLine(list, e0, e1);
    size_t first = 0;
    while (first < list.size() && list[first].IsEqualTo(e0, kEpsilon))
        ++first;
    size_t last = list.size();
    while (last > first && list[last - 1].IsEqualTo(e1, kEpsilon))
        --last;
    PointList tidy;
    tidy.reserve(last - first);
    for (size_t k = first; k < last; ++k) {
        if (tidy.empty() || !tidy.back().IsEqualTo(list[k], kEpsilon))
            tidy.push_back(list[k]);
    }
    list.swap(tidy);
}

// The direction does not matter: an edge matches u-v and v-u alike.
bool isEdgeOf(const LoopSet& set, const Point2d& u, const Point2d& v)
{
    for (const Loop* loop : set) {
        const int n = loopPointCount(loop);
        for (int i = 0; i < n; ++i) {
            const Point2d& s = edgeStart(*loop, i);
            const Point2d& e = edgeEnd(*loop, i);
            if ((s.IsEqualTo(u, kEpsilon) && e.IsEqualTo(v, kEpsilon)) ||
                (s.IsEqualTo(v, kEpsilon) && e.IsEqualTo(u, kEpsilon)))
                return true;
        }
    }
    return false;
}

// Whether the piece s-t of the edge e0-e1 of one set lies in the common area with the other set. A piece
// along the other set's boundary is kept once: from the first set, when both run the same way.
bool keepPiece(const Point2d& s, const Point2d& t, const Point2d& e0, const Point2d& e1, bool fromFirst,
               const LoopSet& other)
{
    const CurveSegment edge(e0, e1);
    // The midpoint is tested first because the ends of a piece are usually cuts on the other set's
    // boundary and say little about its side. A piece from 2 to 6 along its edge is tested at 4.
    Point2d mid;
    PointAtDistance(edge, (DistanceAlong(edge, s) + DistanceAlong(edge, t)) / 2.0, mid);

    Point2d g, h, l, m, o, r;
    int where = PointInLoops(mid, kEpsilon, other, g, h);
    // Only the result 1, on the boundary, leaves the question open; otherwise 0 keeps the piece
    // and other values drop it. The ends are asked in turn by the same rule.
    if (where != 1)
        return where == 0;
    where = PointInLoops(s, kEpsilon, other, l, m);
    if (where != 1)
        return where == 0;
    where = PointInLoops(t, kEpsilon, other, o, r);
    if (where != 1)
        return where == 0;

    const bool degGH = g.IsEqualTo(h, kEpsilon);
    const bool degLM = l.IsEqualTo(m, kEpsilon);
    const bool degOR = o.IsEqualTo(r, kEpsilon);
    Point2d d0, d1;
    bool retest = false;
    if (!l.IsEqualTo(o, kEpsilon) && !m.IsEqualTo(r, kEpsilon) &&
        (!degLM || !degOR || (!isEdgeOf(other, g, l) && !isEdgeOf(other, g, o)))) {
        retest = true;
    } else if (degGH) {
        d0 = g;
        d1 = h;
    } else if (!degLM) {
        d0 = l;
        d1 = m;
    } else if (!degOR) {
        d0 = o;
        d1 = r;
    } else {
        retest = true;
    }
    // The second query uses another tolerance, which can settle the side outright; if not, it
    // supplies the boundary edge for the direction test below.
    if (retest) {
        where = PointInLoops(mid, kEpsilonThird, other, d0, d1);
        if (where != 1)
            return where == 0;
    }

    // The piece and the boundary edge it lies on run opposite ways: the areas only touch there.
    if (LineParameter(d0, d1, e1) <= LineParameter(d0, d1, e0))
        return false;
    return fromFirst;
}

// Cuts each edge at its split points and appends the kept pieces in edge order. The lists in
// splits are altered on the way, so they serve for one pass.
void cutAndKeep(const LoopSet& set, SplitLists& splits, bool fromFirst, const LoopSet& other,
                std::vector<CurveSegment>& pieces)
{
    for (size_t il = 0; il < set.size(); ++il) {
        const int n = loopPointCount(set[il]);
        for (int ei = 0; ei < n; ++ei) {
            const Point2d& e0 = edgeStart(*set[il], ei);
            const Point2d& e1 = edgeEnd(*set[il], ei);
            PointList& list = splits[il][ei];
            tidySplits(list, e0, e1);
            // Adding the exact corners after the tidying means an edge without splits still gives
            // one piece, and splits at 3 and 7 on an edge of length 10 give 0-3, 3-7 and 7-10.
            list.insert(list.begin(), e0);
            list.push_back(e1);
            for (size_t k = 0; k + 1 < list.size(); ++k) {
                const Point2d& s = list[k];
                const Point2d& t = list[k + 1];
                if (s.IsEqualTo(t, kEpsilon))
                    continue;
                if (keepPiece(s, t, e0, e1, fromFirst, other))
                    pieces.emplace_back(s, t);
            }
        }
    }
}

Point2d pieceDirection(const CurveSegment& piece)
{
    Point2d d;
    GetEndDirection(piece, d);
    return d;
}

} // namespace

void PickNextPiece(double t, PieceChainState& state)
{
    state.best = -1;
    const std::vector<CurveSegment>& pieces = *state.pieces;
    const std::vector<char>& used = *state.used;
    const int count = static_cast<int>(pieces.size());
    const bool haveCurrent = state.currentPiece >= 0 && state.currentPiece < count;
    // Angles are measured counterclockwise from the way back, so the largest is the sharpest left
    // turn. Travelling east, a piece going north measures 270 degrees, one going east 180 and one
    // going south 90; north wins.
    const Point2d back = state.incoming.Inverse();
    double bestAngle = 0.0;

    const auto consider = [&](int j) {
        if (j < 0 || j >= count || used[j])
            return;
        const CurveSegment& cand = pieces[j];
        if (haveCurrent && SegmentsEqual(cand, pieces[state.currentPiece], kEpsilon))
            return;
        if (!cand.start.IsEqualTo(state.currentPoint, t))
            return;
        const double length = GetSegmentLength(cand);
        // Keeps the division below from a zero length; the negated form also rejects NaN.
        if (!(length > 0.0))
            return;
        // The angle that moves the far end by about kEpsilon: shorter pieces get a wider
        // tolerance.
        const double tol = kEpsilon / length;
        const double angle = back.AngleTo(pieceDirection(cand), false);
        // Running straight back along the incoming piece (the angle measured either way round).
        if (angle <= tol || angle >= kTwoPi - tol)
            return;
        // Among directions equal within the tolerance, the candidate seen last wins.
        if (state.best < 0 || angle >= bestAngle - tol) {
            state.best = j;
            bestAngle = angle;
        }
    };

    if (state.tree) {
        for (int j : state.tree->find(state.currentPoint))
            consider(j);
    } else {
        // Starting after the first piece misses nothing, because LinkPieces has already used up
        // the pieces before it.
        for (int j = state.firstPiece + 1; j < count; ++j)
            consider(j);
    }
}

// Each round of the inner loop closes the chain, adds an unused piece or steps back by one. Pieces
// stay marked as used even when they are dropped again, so the search comes to an end.
LoopSet* LinkPieces(const std::vector<CurveSegment>& pieces, unsigned char* closingFlag)
{
    unsigned char ownFlag = 0;
    unsigned char& flag = closingFlag ? *closingFlag : ownFlag;
    flag = 1;

    auto* result = new LoopSet();
    const int count = static_cast<int>(pieces.size());
    std::unique_ptr<GPointTree2d> tree;
    // Up to 50 pieces are scanned directly; from 51 on the tree supplies the candidates.
    if (count > kTreePieceLimit) {
        tree = std::make_unique<GPointTree2d>(kPieceTreeTolerance);
        tree->build(pieces);
    }
    std::vector<char> used(count, 0);

    PieceChainState state;
    state.pieces = &pieces;
    state.used = &used;
    state.tree = tree.get();

    // The fallback when no piece turns properly: any unused piece starting at the current point.
    const auto anyNext = [&]() {
        const auto fits = [&](int j) {
            return j >= 0 && j < count && !used[j] &&
                   !SegmentsEqual(pieces[j], pieces[state.currentPiece], kEpsilon) &&
                   pieces[j].start.IsEqualTo(state.currentPoint, kEpsilon);
        };
        if (tree) {
            for (int j : tree->find(state.currentPoint)) {
                if (fits(j))
                    return j;
            }
        } else {
            for (int j = state.firstPiece + 1; j < count; ++j) {
                if (fits(j))
                    return j;
            }
        }
        return -1;
    };

    for (int i = 0; i < count; ++i) {
        if (used[i])
            continue;
        // chain[k] is the start of piece chainPieces[k]; the current point is the end of the last one.
        PointList chain{pieces[i].start};
        std::vector<int> chainPieces{i};
        state.firstPiece = i;
        state.currentPiece = i;
        state.currentPoint = pieces[i].end;
        state.incoming = pieceDirection(pieces[i]);
        bool givenUp = false;

        for (;;) {
            // The return to the first point is tested here with kEpsilon2, while the search for
            // inner loops below stops at index 1 and leaves the first point to this test.
            if (givenUp || state.currentPoint.IsEqualTo(chain.front(), kEpsilon2)) {
                // A single piece that ends where it began closes the chain but gives no loop.
                if (!givenUp && chain.size() >= 2)
                    result->push_back(new Loop(chain));
                used[i] = 1;
                break;
            }

            // The narrower request goes first; kEpsilon2 and then the fallback are tried only when
            // nothing was found.
            PickNextPiece(kEpsilon, state);
            if (state.best < 0)
                PickNextPiece(kEpsilon2, state);
            const int next = state.best >= 0 ? state.best : anyNext();

            if (next >= 0) {
                used[next] = 1;
                chain.push_back(pieces[next].start);
                chainPieces.push_back(next);
                state.currentPiece = next;
                state.currentPoint = pieces[next].end;
                state.incoming = pieceDirection(pieces[next]);
                // The chain ran into itself: the points since then close a loop of their own.
                for (size_t n = chain.size() - 1; n >= 1; --n) {
                    if (!chain[n].IsEqualTo(state.currentPoint, kEpsilon))
                        continue;
                    // If the chain A, B, C, D returns to B, the loop B, C, D is stored and the
                    // chain shrinks to A with B as its current point. Both lists are cut to the
                    // same length so that the last piece kept is again the one ending at the
                    // current point.
                    result->push_back(new Loop(chain.begin() + n, chain.end()));
                    state.currentPoint = chain[n];
                    state.incoming = chain[n] - chain[n - 1];
                    chain.resize(n);
                    chainPieces.resize(n);
                    state.currentPiece = chainPieces.back();
                    break;
                }
                continue;
            }

            // A dead end: step back one piece and look for another way on.
            flag = 0;
            if (chain.size() >= 2) {
                state.currentPoint = chain.back();
                // The direction has to be taken before the pop, while the last two points are
                // still there.
                state.incoming = chain.back() - chain[chain.size() - 2];
                chain.pop_back();
                chainPieces.pop_back();
                state.currentPiece = chainPieces.back();
            } else {
                givenUp = true;
            }
        }
    }
    return result;
}

LoopSet* LoopsIntersection(const LoopSet& a, const LoopSet& b, unsigned char* closingFlag)
{
    SplitLists splitA = makeSplitLists(a);
    SplitLists splitB = makeSplitLists(b);
    collectSplits(a, b, splitA, splitB);

    std::vector<CurveSegment> pieces;
    cutAndKeep(a, splitA, true, b, pieces);
    cutAndKeep(b, splitB, false, a, pieces);

    LoopSet* result = LinkPieces(pieces, closingFlag);
    if (result->size() >= 2) {
        // The first later loop that is not clockwise moves to the front, whatever the loop there
        // is like; the loop it replaces takes its position.
        for (size_t k = 1; k < result->size(); ++k) {
            if (GetSignedArea(*(*result)[k]) >= 0.0) {
                std::swap((*result)[0], (*result)[k]);
                break;
            }
        }
    }
    return result;
}

LoopSet* LoopsIntersection(const LoopSet& a, const LoopSet& b)
{
    // The flag is dropped here, so callers who must know about unclosed chains need the other
    // overload.
    unsigned char flag = 0;
    return LoopsIntersection(a, b, &flag);
}

} // namespace HarlDiffer
