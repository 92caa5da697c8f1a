/*
 * Measures, compares, copies, transforms and merges sets of closed loops that a set owns through
 * raw pointers. A null entry counts as a loop without points: measuring and transforming pass over
 * it, and copying turns it into an empty loop. The loops of a set are deleted in FreeLoops, which
 * CopyLoops and MergeLoopHoles call before they store new ones. Merging therefore builds its
 * result from copied points first and releases the old loops last.
 */
#include "geometry/LoopSet.h"

#include "geometry/Epsilon.h"

#include <cmath>

namespace HarlDiffer {

Box2d GetLoopsBox(const LoopSet& loops, Box2d& out)
{
    out = Box2d();
    for (const Loop* loop : loops) {
        if (loop)
            out.MergeBox(GetPointsBox(*loop));
    }
    return out;
}

namespace {

size_t loopSize(const Loop* loop)
{
    return loop ? loop->size() : 0;
}

// The comparisons index both sets by the counts of a, so this check must pass first. A null loop
// matches an empty one, and its count of 0 keeps the point loops from dereferencing it.
bool sameShape(const LoopSet& a, const LoopSet& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (loopSize(a[i]) != loopSize(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool IsSameLoops(const LoopSet& a, const LoopSet& b)
{
    if (!sameShape(a, b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < loopSize(a[i]); ++j) {
            if (!(*a[i])[j].IsEqualTo((*b[i])[j], kEpsilon))
                return false;
        }
    }
    return true;
}

bool LoopsEqual(const Point2d& offset, double scale, double t, const LoopSet& a, const LoopSet& b)
{
    if (!sameShape(a, b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < loopSize(a[i]); ++j) {
            const Point2d& q = (*b[i])[j];
            // Scaling comes before the shift: with scale 2 and offset (1, 0), the point (3, 4) of
            // b must match (7, 8) in a.
            const Point2d mapped(scale * q.x + offset.x, scale * q.y + offset.y);
            if (!(*a[i])[j].IsEqualTo(mapped, t))
                return false;
        }
    }
    return true;
}

void FreeLoops(LoopSet& loops)
{
    for (Loop* loop : loops)
        delete loop;
    loops.clear();
    loops.shrink_to_fit();
}

void CopyLoops(LoopSet& out, const LoopSet& src)
{
    // Freeing out first would delete the very loops to be copied if both were the same set.
    if (&out == &src)
        return;
    FreeLoops(out);
    out.reserve(src.size());
    for (const Loop* loop : src)
        out.push_back(loop ? new Loop(*loop) : new Loop());
}

LoopSet* CloneLoops(const LoopSet& src)
{
    auto* out = new LoopSet();
    CopyLoops(*out, src);
    return out;
}

void TranslateLoops(LoopSet& loops, const Point2d& offset)
{
    for (Loop* loop : loops) {
        if (loop)
            TranslatePoints(*loop, offset);
    }
}

void ScaleLoops(LoopSet& loops, double factor)
{
    for (Loop* loop : loops) {
        if (loop)
            ScalePoints(*loop, factor);
    }
}

void NormalizeLoops(LoopSet& loops)
{
    for (Loop* loop : loops) {
        if (loop)
            NormalizePolygon(*loop);
    }
}

// Two loops of four points give 11: the outer points from the nearest one, that point again, the
// inner points, inner's first point again and the bridge point. The bridge is walked once each
// way, so it adds nothing to the signed area.
Loop* JoinLoops(const Loop& outer, const Loop& inner)
{
    // Without a point on either side there is no bridge: the other loop is the whole result.
    if (outer.empty())
        return new Loop(inner);
    if (inner.empty())
        return new Loop(outer);
    const Point2d& p0 = inner.front();
    size_t k = 0;
    double best = 2147483647.0;
    for (size_t i = 0; i < outer.size(); ++i) {
        const double d = outer[i].DistanceTo(p0);
        // The strict comparison keeps the first of several equally near points.
        if (d < best) {
            best = d;
            k = i;
        }
    }
    const size_t n = outer.size();
    auto* joined = new Loop();
    joined->reserve(n + inner.size() + 3);
    for (size_t i = 0; i < n; ++i)
        joined->push_back(outer[(k + i) % n]);
    joined->push_back(outer[k]);
    joined->insert(joined->end(), inner.begin(), inner.end());
    joined->push_back(inner.front());
    joined->push_back(outer[k]);
    return joined;
}

void MergeLoopHoles(LoopSet& loops)
{
    if (loops.size() != 2 && loops.size() != 3)
        return;
    for (const Loop* loop : loops) {
        if (!loop)
            return;
    }
    const Box2d outerBox = GetPointsBox(*loops[0]);
    for (size_t i = 1; i < loops.size(); ++i) {
        // An empty loop has no point to bridge to: its null box counts as contained nowhere
        // (Contains alone would accept the null box's inverted corners).
        const Box2d inner = GetPointsBox(*loops[i]);
        if (inner.IsNull() || !outerBox.Contains(inner, kEpsilon))
            return;
    }
    Loop* joined = JoinLoops(*loops[0], *loops[1]);
    if (loops.size() == 3) {
        // The second bridge may start at a point of the first hole, since the joined loop is now
        // the outer one.
        Loop* j2 = JoinLoops(*joined, *loops[2]);
        delete joined;
        joined = j2;
    }
    FreeLoops(loops);
    loops.push_back(joined);
}

double GetLoopsArea(const LoopSet& loops)
{
    double total = 0.0;
    for (const Loop* loop : loops) {
        if (!loop)
            continue;
        const Loop& l = *loop;
        const size_t n = l.size();
        for (size_t i = 0; i < n; ++i) {
            const Point2d& a = l[i];
            const Point2d& b = l[i + 1 < n ? i + 1 : 0];
            // The sign must survive until the end: a counterclockwise outline of 100 with a
            // clockwise hole of 4 sums to 96.
            total += (a.x - b.x) * (a.y + b.y) / 2.0;
        }
    }
    return std::abs(total);
}

Point2d GetLoopsCenter(const LoopSet& loops, Point2d& out)
{
    Point2d sum;
    int count = 0;
    for (const Loop* loop : loops) {
        if (!loop)
            continue;
        for (const Point2d& p : *loop) {
            sum += p;
            ++count;
        }
    }
    // Each point weighs the same whatever the length of its edges, so this is not the centroid of
    // the area.
    out = count > 0 ? sum / count : Point2d(0.0, 0.0);
    return out;
}

int GetLoopsPointCount(const LoopSet& loops)
{
    size_t count = 0;
    for (const Loop* loop : loops)
        count += loopSize(loop);
    return static_cast<int>(count);
}

} // namespace HarlDiffer
