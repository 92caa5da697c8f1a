/*
 * Turns arcs, ellipses, bulged polyline pieces and NURBS splines into chains of points whose
 * chords follow the curve. Circles and ellipses are cut into equal parameter steps, their number
 * coming from the sweep and a relative tolerance; splines are halved where they bend. Bulges are
 * drawn through arc, and ellipse goes through ellipseAxes. Points are appended to the caller's
 * vector, and skipFirst lets a curve continue a chain without repeating the joint.
 */
#include "CurveFlattener.h"
#include "CadMath.h"

#include <algorithm>
#include <cmath>

namespace wqcad {

namespace {

// Number of chords for a sweep on a circle so that the sagitta stays within the relative tolerance.
int chordCount(double sweep, double relTol)
{
    // A chord over the angle s has the sagitta r(1 - cos(s/2)), solved here for s. A tolerance of
    // 0.01 gives s = 0.283, so a full circle takes 23 chords. The clamp keeps the step above zero
    // and at most 120°.
    const double step = 2.0 * std::acos(1.0 - std::clamp(relTol, 1e-9, 0.5));
    const double n = std::ceil(std::fabs(sweep) / step);
    // Written as a negation so that NaN, like a zero sweep, gives one chord.
    if (!(n >= 1.0))
        return 1;
    // The limit is applied before the cast, because converting a double too large for int is
    // undefined.
    return static_cast<int>(std::min<double>(n, CurveFlattener::kMaxPointsPerCurve));
}

// Evaluates a curve by de Boor's algorithm on weighted points. It keeps references, so the vectors
// must outlive it, and it relies on splineUsable having accepted them. The scratch array is shared
// by calls of at, so one object must not be used from two threads.
class Nurbs
{
public:
    Nurbs(int degree, const std::vector<double>& knots, const std::vector<Vec2>& ctrl,
          const std::vector<double>& w)
        : p_(degree), u_(knots), ctrl_(ctrl), w_(w), d_(static_cast<size_t>(degree) + 1)
    {
    }

    Vec2 at(double u) const
    {
        const int n = static_cast<int>(ctrl_.size());
        // Span k with u_[k] <= u < u_[k+1], kept within [p, n-1].
        int k = static_cast<int>(std::upper_bound(u_.begin(), u_.end(), u) - u_.begin()) - 1;
        // At the end of the curve the search runs past the last span. For a cubic with 4 points
        // and knots 0 0 0 0 1 1 1 1, u = 1 finds 7, which is cut to 3.
        k = std::max(p_, std::min(k, n - 1));
        for (int j = 0; j <= p_; ++j) {
            const size_t idx = static_cast<size_t>(j + k - p_);
            const double w = w_.empty() ? 1.0 : w_[idx];
            d_[static_cast<size_t>(j)] = {ctrl_[idx].x * w, ctrl_[idx].y * w, w};
        }
        for (int r = 1; r <= p_; ++r) {
            // Downwards, because each step needs the previous round's value of its lower
            // neighbour.
            for (int j = p_; j >= r; --j) {
                const double a0 = u_[static_cast<size_t>(j + k - p_)];
                const double a1 = u_[static_cast<size_t>(j + 1 + k - r)];
                // Repeated knots give an empty interval; 0 avoids dividing by zero.
                const double alpha = a1 > a0 ? (u - a0) / (a1 - a0) : 0.0;
                H& dj = d_[static_cast<size_t>(j)];
                const H& dm = d_[static_cast<size_t>(j - 1)];
                dj = {(1.0 - alpha) * dm.x + alpha * dj.x, (1.0 - alpha) * dm.y + alpha * dj.y,
                      (1.0 - alpha) * dm.w + alpha * dj.w};
            }
        }
        const H& h = d_[static_cast<size_t>(p_)];
        if (h.w == 0.0)
            return {h.x, h.y};
        return {h.x / h.w, h.y / h.w};
    }

private:
    struct H
    {
        double x, y, w;
    };
    int p_;
    const std::vector<double>& u_;
    const std::vector<Vec2>& ctrl_;
    const std::vector<double>& w_;
    mutable std::vector<H> d_;
};

// Measures to the endless line through a and b, or to the point a when both coincide, as on a span
// that closes on itself.
double distanceToChord(Vec2 p, Vec2 a, Vec2 b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0.0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

} // namespace

void CurveFlattener::arc(Vec2 c, double r, double a0, double sweep, std::vector<Vec2>& out, bool skipFirst,
                         double relTol)
{
    const int n = chordCount(sweep, relTol);
    for (int i = skipFirst ? 1 : 0; i <= n; ++i) {
        // Computed from i instead of adding up steps, so rounding errors do not accumulate. A
        // negative sweep runs clockwise.
        const double a = a0 + sweep * i / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

void CurveFlattener::ellipse(Vec2 c, Vec2 major, double ratio, double p0, double p1, bool clockwise,
                             std::vector<Vec2>& out, bool skipFirst)
{
    // The minor axis is the major one turned by 90° and scaled. For major (2, 0) and ratio 0.5 it
    // is (0, 1), or (0, -1) if clockwise, which reverses the direction while the parameter still
    // grows.
    const Vec2 minor =
        clockwise ? Vec2{major.y * ratio, -major.x * ratio} : Vec2{-major.y * ratio, major.x * ratio};
    ellipseAxes(c, major, minor, p0, p1, out, skipFirst);
}

double CurveFlattener::ellipseSweep(double p0, double p1)
{
    double sweep = p1 - p0;
    // The bound keeps the loop short. An end before the start wraps round: from 5.5 to 1.0 the
    // difference -4.5 becomes 1.783. Equal parameters give a full turn.
    if (std::isfinite(sweep) && std::fabs(sweep) < 1e3) {
        while (sweep <= 1e-12)
            sweep += 2.0 * kPi;
    }
    if (!std::isfinite(sweep) || sweep > 2.0 * kPi + 1e-9)
        sweep = 2.0 * kPi;
    return sweep;
}

double CurveFlattener::semiMajor(Vec2 u, Vec2 v)
{
    const double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y, uv = u.x * v.x + u.y * v.y;
    // The square root of the larger eigenvalue of the matrix formed by u and v, which need not be
    // perpendicular. For (3, 0) and (0, 2) it is sqrt(6.5 + 2.5) = 3.
    return std::sqrt((uu + vv) / 2.0 + std::hypot((uu - vv) / 2.0, uv));
}

void CurveFlattener::ellipseAxes(Vec2 c, Vec2 u, Vec2 v, double p0, double p1, std::vector<Vec2>& out,
                                 bool skipFirst, double relTol)
{
    const double sweep = ellipseSweep(p0, p1);
    // The ellipse is a stretched unit circle, so the circle's chord count holds with the tolerance
    // relative to the longer half axis.
    const int n = chordCount(sweep, relTol);
    for (int i = skipFirst ? 1 : 0; i <= n; ++i) {
        const double t = p0 + sweep * i / n;
        const double cs = std::cos(t), sn = std::sin(t);
        out.push_back({c.x + u.x * cs + v.x * sn, c.y + u.y * cs + v.y * sn});
    }
}

// Appends the points after p up to and including q; p itself must already be in the chain. A tiny
// or non-finite bulge, or a chord of length zero, gives just q.
void CurveFlattener::bulge(Vec2 p, Vec2 q, double b, std::vector<Vec2>& out)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    if (!(std::fabs(b) > 1e-9) || chord == 0.0 || !std::isfinite(b)) {
        out.push_back(q);
        return;
    }
    const double included = 4.0 * std::atan(b); // signed: positive counter-clockwise
    const double r = chord / (2.0 * std::fabs(std::sin(included / 2.0)));
    // Centre: from the chord midpoint along the chord normal.
    const double h = r * std::cos(included / 2.0) * (b > 0 ? 1.0 : -1.0);
    const Vec2 mid{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    // For p = (0, 0), q = (2, 0) and b = 0.4142 the included angle is 90°, h is 1 and the centre
    // is (1, 1). Beyond a half circle the cosine turns negative and moves the centre to the
    // chord's other side.
    const Vec2 c{mid.x - dy / chord * h, mid.y + dx / chord * h};
    const double a0 = std::atan2(p.y - c.y, p.x - c.x);
    const size_t before = out.size();
    arc(c, r, a0, included, out, true, kRelativeChordTolerance);
    if (out.size() > before)
        out.back() = q; // end exactly on the next vertex
}

double CurveFlattener::splineSize(const std::vector<Vec2>& control)
{
    if (control.empty())
        return 0.0;
    double minX = control[0].x, maxX = minX, minY = control[0].y, maxY = minY;
    for (const Vec2& p : control) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return std::hypot(maxX - minX, maxY - minY);
}

bool CurveFlattener::splineUsable(int degree, const std::vector<double>& knots,
                                  const std::vector<Vec2>& control, const std::vector<double>& weights)
{
    const int n = static_cast<int>(control.size());
    // The sizes are checked first because the loops and the last line index by them. A cubic with
    // 7 control points needs 11 knots.
    bool usable = degree >= 1 && degree <= 25 && n > degree &&
                  knots.size() == static_cast<size_t>(n + degree + 1) &&
                  (weights.empty() || weights.size() == control.size());
    for (size_t i = 0; usable && i < knots.size(); ++i)
        usable = std::isfinite(knots[i]) && (i == 0 || knots[i] >= knots[i - 1]);
    for (size_t i = 0; usable && i < weights.size(); ++i)
        usable = std::isfinite(weights[i]) && weights[i] > 0.0;
    for (size_t i = 0; usable && i < control.size(); ++i)
        usable = finite(control[i]);
    // The curve runs from knot degree to knot n, so this stretch must not be empty.
    return usable && knots[static_cast<size_t>(n)] > knots[static_cast<size_t>(degree)];
}

void CurveFlattener::spline(int degree, const std::vector<double>& knots, const std::vector<Vec2>& control,
                            const std::vector<double>& weights, const std::vector<Vec2>& fit,
                            std::vector<Vec2>& out, double relTol)
{
    const int n = static_cast<int>(control.size());
    if (!splineUsable(degree, knots, control, weights)) {
        // Unusable data is still drawn as a plain polyline: through the control points, or through
        // the fit points if there are fewer than two of the former. Points that are not finite are
        // dropped.
        const std::vector<Vec2>& poly = control.size() >= 2 || fit.empty() ? control : fit;
        for (const Vec2& p : poly) {
            if (finite(p))
                out.push_back(p);
        }
        return;
    }

    // The floor keeps the tolerance above zero when all control points coincide.
    const double tol = std::max(splineSize(control) * relTol, 1e-12);

    const Nurbs curve(degree, knots, control, weights);
    // Shared by all spans. Once it is used up, the remaining pieces are written unsplit, so the
    // curve gets coarser but still reaches its end.
    int budget = kMaxPointsPerCurve;
    out.push_back(curve.at(knots[static_cast<size_t>(degree)]));

    struct Piece
    {
        double t0, t1;
        Vec2 p0, p1;
        int depth;
    };
    std::vector<Piece> stack;
    for (int k = degree; k < n; ++k) {
        const double t0 = knots[static_cast<size_t>(k)], t1 = knots[static_cast<size_t>(k + 1)];
        if (!(t1 > t0))
            continue;
        // Refine each knot span from the end backwards so points come out in order.
        stack.push_back({t0, t1, out.back(), curve.at(t1), 0});
        while (!stack.empty()) {
            Piece pc = stack.back();
            stack.pop_back();
            const double tm = 0.5 * (pc.t0 + pc.t1);
            const Vec2 pm = curve.at(tm);
            // Three samples, because an S-shaped piece can cross its chord right at the middle and
            // look flat there.
            const bool flat = distanceToChord(pm, pc.p0, pc.p1) <= tol &&
                              distanceToChord(curve.at(0.5 * (pc.t0 + tm)), pc.p0, pc.p1) <= tol &&
                              distanceToChord(curve.at(0.5 * (tm + pc.t1)), pc.p0, pc.p1) <= tol;
            // Each span is halved at least once, and at most 12 times, which limits it to 4096
            // pieces.
            if ((flat && pc.depth >= 1) || pc.depth >= 12 || budget <= 0) {
                out.push_back(pc.p1);
                --budget;
                continue;
            }
            // The later half goes on the stack first, so that the earlier one is taken next.
            stack.push_back({tm, pc.t1, pm, pc.p1, pc.depth + 1});
            stack.push_back({pc.t0, tm, pc.p0, pm, pc.depth + 1});
        }
    }
}

} // namespace wqcad
