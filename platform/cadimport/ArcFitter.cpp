#include "ArcFitter.h"
#include "CadMath.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

double cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

double dist(Vec2 a, Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distanceToSegment(Vec2 q, Vec2 a, Vec2 b)
{
    const Vec2 d = sub(b, a);
    const double len2 = d.x * d.x + d.y * d.y;
    if (len2 == 0.0)
        return dist(q, a);
    const double t = std::clamp(((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2, 0.0, 1.0);
    return dist(q, {a.x + d.x * t, a.y + d.y * t});
}

// A circular arc from a through sweep (signed, radians) about c.
struct Arc
{
    Vec2 c;
    double r = 0.0;
    double a0 = 0.0;
    double sweep = 0.0;

    double distance(Vec2 q, Vec2 a, Vec2 b) const
    {
        const Vec2 v = sub(q, c);
        double phi = std::atan2(v.y, v.x) - a0;
        if (sweep < 0.0)
            phi = -phi;
        phi = std::fmod(phi, kTwoPi);
        if (phi < 0.0)
            phi += kTwoPi;
        if (phi <= std::fabs(sweep))
            return std::fabs(std::hypot(v.x, v.y) - r);
        return std::min(dist(q, a), dist(q, b));
    }
};

class Fitter
{
public:
    Fitter(const std::vector<Vec2>& p, double tol) : p_(p), tol_(tol) {}

    // Whether one piece from point i to point j covers the points between within the tolerance; its bulge.
    bool fits(size_t i, size_t j, double& bulge) const
    {
        bulge = 0.0;
        if (j == i + 1)
            return true;
        const Vec2 a = p_[i], b = p_[j];
        bool straight = dist(a, b) > 0.0;
        for (size_t k = i + 1; straight && k < j; ++k)
            straight = distanceToSegment(p_[k], a, b) <= tol_;
        if (straight)
            return true;

        // The arc through the ends and the middle point.
        const Vec2 m = p_[(i + j) / 2];
        const Vec2 ab = sub(b, a), am = sub(m, a);
        const double area = cross(am, ab); // > 0: a, m, b run counter-clockwise
        const double chord = std::hypot(ab.x, ab.y);
        if (!(chord > 0.0) || !(std::fabs(area) > 1e-12 * chord * chord))
            return false;
        // Circumcentre relative to a.
        const double d = 2.0 * cross(ab, am);
        const double ab2 = ab.x * ab.x + ab.y * ab.y, am2 = am.x * am.x + am.y * am.y;
        const Vec2 rel{(am.y * ab2 - ab.y * am2) / d, (ab.x * am2 - am.x * ab2) / d};
        Arc arc;
        arc.c = {a.x + rel.x, a.y + rel.y};
        arc.r = std::hypot(rel.x, rel.y);
        if (!std::isfinite(arc.r) || !(arc.r > 0.0))
            return false;
        arc.a0 = std::atan2(a.y - arc.c.y, a.x - arc.c.x);
        const double a1 = std::atan2(b.y - arc.c.y, b.x - arc.c.x);
        const bool ccw = area > 0.0;
        double sweep = ccw ? a1 - arc.a0 : arc.a0 - a1;
        sweep = std::fmod(sweep, kTwoPi);
        if (sweep <= 0.0)
            sweep += kTwoPi;
        if (sweep > ArcFitter::kMaxSweep)
            return false;
        arc.sweep = ccw ? sweep : -sweep;
        // The points and the middles of the chords between them: a sparse chain must not be rounded off.
        for (size_t k = i + 1; k < j; ++k) {
            if (arc.distance(p_[k], a, b) > tol_)
                return false;
        }
        for (size_t k = i; k < j; ++k) {
            const Vec2 mid{(p_[k].x + p_[k + 1].x) / 2.0, (p_[k].y + p_[k + 1].y) / 2.0};
            if (arc.distance(mid, a, b) > tol_)
                return false;
        }
        bulge = std::tan(arc.sweep / 4.0);
        return true;
    }

    // The farthest end of a piece from point i: doubling, then halving the gap to the first failure.
    size_t extend(size_t i, double& bulge) const
    {
        const size_t last = p_.size() - 1;
        size_t good = i + 1;
        double goodBulge = 0.0;
        size_t bad = last + 1;
        for (size_t step = 2;; step *= 2) {
            const size_t j = std::min(i + step, last);
            double b = 0.0;
            if (j <= good)
                break;
            if (!fits(i, j, b)) {
                bad = j;
                break;
            }
            good = j;
            goodBulge = b;
            if (j == last)
                break;
        }
        while (bad - good > 1) {
            const size_t mid = good + (bad - good) / 2;
            double b = 0.0;
            if (fits(i, mid, b)) {
                good = mid;
                goodBulge = b;
            } else {
                bad = mid;
            }
        }
        bulge = goodBulge;
        return good;
    }

private:
    const std::vector<Vec2>& p_;
    double tol_;
};

} // namespace

void ArcFitter::fit(const std::vector<Vec2>& pts, bool closed, double tol, std::vector<Vertex>& out,
                    bool skipFirst)
{
    if (pts.empty())
        return;
    std::vector<Vec2> chain(pts);
    if (closed && chain.size() >= 2)
        chain.push_back(chain.front());
    if (!skipFirst)
        out.push_back({chain.front(), 0.0});
    const Fitter fitter(chain, tol);
    struct Piece
    {
        size_t end;
        double bulge;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i + 1 < chain.size();) {
        double bulge = 0.0;
        const size_t j = fitter.extend(i, bulge);
        pieces.push_back({j, bulge});
        i = j;
    }
    // Greedy pieces are as long as they can be, except the last one, which takes what is left: share the
    // last two pieces' points out evenly instead, so that no stub remains.
    if (pieces.size() >= 2) {
        const size_t a = pieces.size() >= 3 ? pieces[pieces.size() - 3].end : 0;
        const size_t b = pieces[pieces.size() - 2].end, last = pieces.back().end;
        for (size_t m = (a + last + 1) / 2; m < b; ++m) {
            double b1 = 0.0, b2 = 0.0;
            if (fitter.fits(a, m, b1) && fitter.fits(m, last, b2)) {
                pieces[pieces.size() - 2] = {m, b1};
                pieces.back() = {last, b2};
                break;
            }
        }
    }
    for (const Piece& pc : pieces) {
        out.back().bulge = pc.bulge;
        out.push_back({chain[pc.end], 0.0});
    }
    if (closed && chain.size() >= 3)
        out.pop_back(); // the repeated first point: the closing piece's bulge stays on the last vertex
}

} // namespace wqcad
