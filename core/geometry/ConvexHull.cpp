#include "geometry/ConvexHull.h"

#include "geometry/Epsilon.h"

#include <algorithm>
#include <cmath>

namespace HarlDiffer {

namespace {

struct HullKey
{
    double key;  // cosine of the direction from the pivot; -1 for points on the pivot
    double dist; // distance from the pivot
    int index;
};

// NaN keys (from non-finite input) sort first so that the ordering stays strict and weak.
bool keyLess(double a, double b)
{
    if (std::isnan(a))
        return !std::isnan(b);
    if (std::isnan(b))
        return false;
    return a < b;
}

Point2d unitOrZero(const Point2d& from, const Point2d& to)
{
    if (from.IsEqualTo(to, kEpsilon))
        return Point2d(0.0, 0.0);
    const Point2d d = to - from;
    const double len = d.Length();
    return len > 0.0 ? d / len : Point2d(0.0, 0.0);
}

} // namespace

std::vector<Point2d>* ConvexHull(const std::vector<Point2d>& points)
{
    auto* hull = new std::vector<Point2d>();
    const int n = static_cast<int>(points.size());
    if (n < 3)
        return hull;

    int pivot = 0;
    for (int i = 1; i < n; ++i) {
        const Point2d& p = points[i];
        const Point2d& q = points[pivot];
        if (p.y < q.y || (p.y == q.y && p.x <= q.x))
            pivot = i;
    }
    const Point2d origin = points[pivot];

    std::vector<HullKey> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double d = points[i].DistanceTo(origin);
        keys.push_back({d == 0.0 ? -1.0 : (points[i].x - origin.x) / d, d, i});
    }
    // Among equal keys the farther point sorts first, so that the walk (from the largest key down) meets
    // the nearer point of a ray first and the collinear rule then keeps only the farthest.
    std::sort(keys.begin(), keys.end(), [](const HullKey& a, const HullKey& b) {
        if (keyLess(a.key, b.key))
            return true;
        if (keyLess(b.key, a.key))
            return false;
        if (a.dist != b.dist)
            return a.dist > b.dist;
        return a.index < b.index;
    });

    hull->push_back(origin);
    hull->push_back(points[keys.back().index]);
    for (int k = n - 2; k >= 0; --k) {
        if (keys[k].key == -1.0)
            continue;
        const Point2d& p = points[keys[k].index];
        for (;;) {
            const Point2d& last = hull->back();
            const Point2d u = unitOrZero(last, p);
            if (u.x == 0.0 && u.y == 0.0)
                break;
            const Point2d w = unitOrZero((*hull)[hull->size() - 2], last);
            const double c = w.CrossProduct(u);
            if (std::abs(c) <= kEpsilon) {
                if (w.InnerProduct(u) >= 0.0) {
                    hull->back() = p;
                    break;
                }
                // P lies back along the last edge. Within the edge it adds nothing; beyond the edge's
                // start (points of one ray from the pivot met out of distance order) that start lies
                // between L and P and is no corner, so L goes as on a right turn. Skipping P there would
                // leave P outside the hull.
                const Point2d& s = (*hull)[hull->size() - 2];
                if (hull->size() <= 2 || (p - s).InnerProduct(w) >= -kEpsilon)
                    break;
                hull->pop_back();
                continue;
            }
            if (c > kEpsilon) {
                hull->push_back(p);
                break;
            }
            if (hull->size() > 2) {
                hull->pop_back();
                continue;
            }
            // A right turn with only the pivot before L: the hull never shrinks below two points, so P
            // takes L's place (unless it lies on the pivot).
            const Point2d fromPivot = unitOrZero(origin, p);
            if (fromPivot.x != 0.0 || fromPivot.y != 0.0)
                hull->back() = p;
            break;
        }
    }
    return hull;
}

} // namespace HarlDiffer
