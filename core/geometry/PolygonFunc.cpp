/*
 * Decides where a point lies relative to segments, polygons and loop sets, and how two polygons
 * lie to each other, with a tolerance for what counts as on the boundary. The tests build on one
 * another: the segment test serves the polygon test, which serves the loop test. The polygon
 * relation splits the first polygon's edges where they meet the second, classifies the pieces by
 * their midpoints and folds the results into one code. Codes still ambiguous after that are
 * settled by testing a point of the second polygon against the first.
 */
#include "geometry/PolygonFunc.h"

#include "geometry/Box2d.h"
#include "geometry/Epsilon.h"
#include "geometry/GeomBase.h"
#include "geometry/IntersectFunc.h"

#include <algorithm>
#include <cmath>

namespace HarlDiffer {

namespace {

enum Level
{
    kBelow,
    kLevel,
    kAbove
};

Level levelOf(double y, double py, double t)
{
    if (y < py - t)
        return kBelow;
    if (y > py + t)
        return kAbove;
    return kLevel;
}

} // namespace

int PointOnSegment(double t, const Point2d& a, const Point2d& b, const Point2d& p)
{
    const Point2d ab = b - a;
    const double len = ab.Length();
    // A segment no longer than kEpsilon gets a zero direction, so the line distance comes out as 0
    // and the end distances decide alone.
    const Point2d u = len > kEpsilon ? ab / len : Point2d(0.0, 0.0);
    if (std::abs((p.y - a.y) * u.x - (p.x - a.x) * u.y) > t)
        return 2;

    const double ma = p.DistanceTo(a);
    const double mb = p.DistanceTo(b);
    // s is measured from the nearer end along the unit vector from the farther end, so it is
    // negative between the ends and positive beyond them. For a = (0, 0), b = (10, 0), p = (3, 0)
    // gives s = -3 and returns 0, while p = (12, 0) gives s = 2 and returns 2. Within t of both
    // ends the zero vector makes s 0, which counts as an end.
    double s;
    if (ma < mb) {
        const Point2d w = mb <= t ? Point2d(0.0, 0.0) : (p - b) / mb;
        s = (p - a).InnerProduct(w);
    } else {
        const Point2d w = ma <= t ? Point2d(0.0, 0.0) : (p - a) / ma;
        s = w.InnerProduct(p - b);
    }
    if (s < -t)
        return 0;
    if (s <= t)
        return 1;
    return 2;
}

int PointAtSegmentEnds(double t, const Point2d& p, const Point2d& b, const Point2d& a)
{
    if (p.IsEqualTo(a, t) || p.IsEqualTo(b, t))
        return 1;
    // The product is positive when p lies outside the circle with a-b as diameter, so p should
    // already be known to lie near the line. With ends (0, 0) and (10, 0), p = (5, 4) gives -9 and
    // returns 0, but (5, 6) gives 11 and returns 2.
    return (p - a).InnerProduct(p - b) > 0.0 ? 2 : 0;
}

// Casts a ray from p towards +x and counts the edges it crosses; an odd count means inside. The
// out points are written only when 1 is returned.
int PointInPolygon(Point2d& edgeStart, Point2d& edgeEnd, double t, const PointList& polygon, const Point2d& p)
{
    const int n = static_cast<int>(polygon.size());
    if (n == 0)
        return 2;

    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const Point2d& prev = polygon[i == 0 ? n - 1 : i - 1];
        const Point2d& cur = polygon[i];
        const Level lp = levelOf(prev.y, p.y, t);
        const Level lc = levelOf(cur.y, p.y, t);

        if (lp == kLevel || lc == kLevel) {
            const int on = PointOnSegment(t, prev, cur, p);
            if (on == 0) {
                edgeStart = prev;
                edgeEnd = cur;
                return 1;
            }
            if (on == 1) {
                const Point2d& nearer = p.DistanceTo(prev) <= p.DistanceTo(cur) ? prev : cur;
                edgeStart = nearer;
                edgeEnd = nearer;
                return 1;
            }
            if (lp == kLevel && lc == kLevel) {
                if (p.x >= std::min(prev.x, cur.x) - t && p.x <= std::max(prev.x, cur.x) + t) {
                    edgeStart = prev;
                    edgeEnd = cur;
                    return 1;
                }
                continue;
            }
            // The ray passes through a vertex level with p. The level end counts as lying below, so that
            // a boundary passing through the vertex crosses the ray once and one that only touches it
            // from either side crosses it twice or not at all.
            const Point2d& level = lp == kLevel ? prev : cur;
            const Level other = lp == kLevel ? lc : lp;
            if (other == kAbove && level.x > p.x)
                ++crossings;
            continue;
        }

        if (lp == lc)
            continue;

        // One end below, the other above: where the edge crosses the line y = p.y.
        const double dy = cur.y - prev.y;
        double x = prev.x + (p.y - prev.y) * (cur.x - prev.x) / dy;
        x = std::clamp(x, std::min(prev.x, cur.x), std::max(prev.x, cur.x));
        // Turns the distance t, measured across the edge, into a horizontal one: about 1.41 t at
        // 45 degrees, more as the edge flattens. dy is not 0, as the ends lie on opposite sides of
        // p's height.
        const double h = t * prev.DistanceTo(cur) / std::abs(dy);
        if (x > p.x + h) {
            ++crossings;
        } else if (x >= p.x - h) {
            // Near the edge the segment test decides; if it rejects p, the crossing must still be
            // counted by side to keep the parity right.
            if (PointOnSegment(t, prev, cur, p) != 2) {
                edgeStart = prev;
                edgeEnd = cur;
                return 1;
            }
            if (p.x < x)
                ++crossings;
        }
    }
    return (crossings % 2) == 1 ? 0 : 2;
}

int PointInPolygon(double t, const PointList& polygon, const Point2d& p)
{
    Point2d a, b;
    return PointInPolygon(a, b, t, polygon, p);
}

int PointInLoops(const Point2d& p, double t, const LoopSet& loops, Point2d& edgeStart, Point2d& edgeEnd)
{
    int inside = 0;
    for (const Loop* loop : loops) {
        if (!loop)
            continue;
        const int r = PointInPolygon(edgeStart, edgeEnd, t, *loop, p);
        if (r == 1)
            return 1;
        if (r == 0)
            ++inside;
    }
    return (inside % 2) == 1 ? 0 : 2;
}

int PointInLoops(const Point2d& p, double t, const LoopSet& loops)
{
    Point2d a, b;
    return PointInLoops(p, t, loops, a, b);
}

// Collects the points where the boundary meets the line at height y, sorts them by x and counts
// crossings from the left. The first stretch with an odd count and distinct ends yields its
// midpoint: the square (0, 0) to (10, 10) at y = 5 has hits at x = 0 and 10, so out is (5, 5).
bool InnerPointAtHeight(Point2d& out, double y, const PointList& polygon)
{
    struct Hit
    {
        Point2d p;
        // False when the edge does not reach above the line, a level end counting as below. Such a
        // hit keeps the parity but still splits a stretch, so the midpoint does not land on that
        // vertex.
        bool crossing;
    };
    const int n = static_cast<int>(polygon.size());
    std::vector<Hit> hits;
    const auto atHeight = [y](const Point2d& a, const Point2d& b) {
        return Point2d(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y);
    };
    for (int i = 0; i < n; ++i) {
        const Point2d& prev = polygon[i == 0 ? n - 1 : i - 1];
        const Point2d& cur = polygon[i];
        const Level lp = levelOf(prev.y, y, kEpsilon);
        const Level lc = levelOf(cur.y, y, kEpsilon);
        if (lp == kBelow) {
            if (lc == kLevel)
                hits.push_back({cur, false});
            else if (lc == kAbove)
                hits.push_back({atHeight(prev, cur), true});
        } else if (lp == kLevel) {
            if (lc == kBelow) {
                hits.push_back({prev, false});
            } else if (lc == kAbove) {
                hits.push_back({prev, true});
            } else {
                hits.push_back({prev, false});
                hits.push_back({cur, false});
            }
        } else {
            if (lc == kBelow)
                hits.push_back({atHeight(prev, cur), true});
            else if (lc == kLevel)
                hits.push_back({cur, true});
        }
    }
    if (hits.size() < 2)
        return false;

    // NaN sorts after every number, which keeps this the strict weak ordering that
    // std::stable_sort requires.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.p.x < b.p.x || (std::isnan(b.p.x) && !std::isnan(a.p.x));
    });
    int count = 0;
    for (size_t k = 0; k + 1 < hits.size(); ++k) {
        if (hits[k].crossing)
            ++count;
        if ((count % 2) == 1 && !hits[k].p.IsEqualTo(hits[k + 1].p, kEpsilon)) {
            out = hits[k].p.MiddlePoint(hits[k + 1].p);
            return true;
        }
    }
    return false;
}

void RemoveDuplicatePoints(double t, PointList& points)
{
    for (int i = static_cast<int>(points.size()) - 1; i >= 1; --i) {
        for (int j = i - 1; j >= 0; --j) {
            if (points[i].IsEqualTo(points[j], t)) {
                // The last point fills the gap. Since i runs downwards, that point has already
                // been compared with all points before i and needs no second test: {A, A, B, C}
                // becomes {A, C, B}.
                points[i] = points.back();
                points.pop_back();
                break;
            }
        }
    }
}

namespace {

// Folds the code of the next edge (or stretch) into the relation found so far.
int combineRelation(int current, int next)
{
    // For edges, 5 and 6 mean strictly inside and outside, 3 and 4 the same with contact, and 7 on
    // the boundary. Inside combined with outside gives 1, and contact weakens 5 to 3 and 6 to 4:
    // row 5 with next 7 gives 3.
    static const int table[5][6] = {
        // next:  1  3  4  5  6  7
        {1, 3, 1, 3, 1, 3}, // current 3
        {1, 1, 4, 1, 4, 4}, // current 4
        {1, 3, 1, 5, 1, 3}, // current 5
        {1, 1, 4, 1, 6, 4}, // current 6
        {1, 3, 4, 3, 4, 7}, // current 7
    };
    int row;
    switch (current) {
    case 3:
        row = 0;
        break;
    case 4:
        row = 1;
        break;
    case 5:
        row = 2;
        break;
    case 6:
        row = 3;
        break;
    case 7:
        row = 4;
        break;
    default:
        return current;
    }
    int col;
    switch (next) {
    case 1:
        col = 0;
        break;
    case 3:
        col = 1;
        break;
    case 4:
        col = 2;
        break;
    case 5:
        col = 3;
        break;
    case 6:
        col = 4;
        break;
    case 7:
        col = 5;
        break;
    default:
        return current;
    }
    return table[row][col];
}

// Edge i runs from point i to the next, cyclically, and boxes[i] bounds it. The list is held by
// reference and must outlive this object.
struct PolygonEdges
{
    const PointList& points;
    std::vector<Box2d> boxes;

    explicit PolygonEdges(const PointList& pts) : points(pts)
    {
        const int n = static_cast<int>(pts.size());
        boxes.reserve(n);
        for (int i = 0; i < n; ++i)
            boxes.emplace_back(pts[i], pts[(i + 1) % n]);
    }
    int size() const { return static_cast<int>(points.size()); }
    const Point2d& start(int i) const { return points[i]; }
    const Point2d& end(int i) const { return points[(i + 1) % points.size()]; }
};

// Relation of one edge of the first polygon to the second polygon: 1 the boundaries cross; 5, 6, 7 the
// edge lies inside, outside or on the second polygon without meeting its boundary between its ends; 3, 4,
// 7 folded over the stretches between the points where it meets the boundary.
int classifyEdge(const PolygonEdges& a, int ei, const PolygonEdges& b, double t)
{
    const Point2d& e0 = a.start(ei);
    const Point2d& e1 = a.end(ei);
    PointList points{e0, e1};
    for (int fi = 0; fi < b.size(); ++fi) {
        if (!a.boxes[ei].IsIntersectant(b.boxes[fi], kEpsilon))
            continue;
        const Point2d& f0 = b.start(fi);
        const Point2d& f1 = b.end(fi);
        Point2d q, p;
        const int r = SegmentIntersection(e0, e1, f0, f1, t, q, p);
        if (r == 1) {
            const int onE = PointOnSegment(t, e0, e1, q);
            const int onF = PointOnSegment(t, f0, f1, q);
            if (onE == 0 && onF == 0)
                return 1;
            // A contact at an end of the edge repeats a listed point, yet it matters: with more
            // than two points the edge gets the codes 3, 4 or 7 instead of the strict 5 or 6.
            if ((onE == 0 && onF == 1) || (onE == 1 && onF != 2))
                points.push_back(q);
        } else if (r == 3) {
            if (PointOnSegment(t, e0, e1, f0) != 2)
                points.push_back(f0);
            if (PointOnSegment(t, e0, e1, f1) != 2)
                points.push_back(f1);
        }
    }

    if (points.size() == 2) {
        switch (PointInPolygon(t, b.points, e0.MiddlePoint(e1))) {
        case 0:
            return 5;
        case 2:
            return 6;
        default:
            return 7;
        }
    }

    const auto classifyMid = [&](const Point2d& u, const Point2d& v) {
        switch (PointInPolygon(t, b.points, u.MiddlePoint(v))) {
        case 0:
            return 3;
        case 2:
            return 4;
        default:
            return 7;
        }
    };
    // Contacts arrive in the order of b's edges and must be sorted before neighbours can bound a
    // stretch. An edge from (0, 0) to (10, 0) with a square standing on it from x = 2 to 6 splits
    // into 4, 7 and 4, which fold to 4.
    SortAlongLine(points, e0, e1);
    int code = 0;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        if (points[k].IsEqualTo(points[k + 1], t))
            continue;
        const int next = classifyMid(points[k], points[k + 1]);
        code = code == 0 ? next : combineRelation(code, next);
        if (code == 1)
            return 1;
    }
    if (code == 0)
        code = classifyMid(points.front(), points.back());
    return code;
}

} // namespace

int PolygonRelation(const PointList& a, const PointList& b, double t)
{
    if (a.empty() || b.empty())
        return kRelApart;
    const PolygonEdges ea(a);
    const PolygonEdges eb(b);

    const int n = ea.size();
    int code = 0;
    for (int k = 0; k < n; ++k) {
        // The closing edge first, then the edges in order.
        const int ei = k == 0 ? n - 1 : k - 1;
        const int next = classifyEdge(ea, ei, eb, t);
        code = code == 0 ? next : combineRelation(code, next);
        if (code == kRelOverlap)
            return kRelOverlap;
    }

    // Edges of a lying outside or on b fit both b inside a and b beside a. An inner point of b
    // that falls outside a proves the second. Level edges of b are skipped, as their middle height
    // runs along the edge itself.
    if (code == kRelSecondInsideTouching || code == kRelEqual) {
        for (int fi = 0; fi < eb.size(); ++fi) {
            const Box2d& box = eb.boxes[fi];
            if (!(box.maxy - t > box.miny))
                continue;
            Point2d inner;
            if (InnerPointAtHeight(inner, (box.miny + box.maxy) / 2.0, b) &&
                PointInPolygon(kEpsilon, a, inner) == 2)
                return kRelTouch;
        }
    } else if (code == kRelSecondInside) {
        // The boundaries do not meet, so one vertex of b speaks for all of it. Squares (0, 0)-(10,
        // 10) and (20, 20)-(30, 30) fold to 6, then (20, 20) is found outside a and the result is
        // 0.
        if (PointInPolygon(t, a, b.front()) == 2)
            return kRelApart;
    }
    return code;
}

} // namespace HarlDiffer
