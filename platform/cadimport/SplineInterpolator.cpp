#include "SplineInterpolator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wqcad {

namespace {

Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 operator*(double f, Vec3 a)
{
    return {f * a.x, f * a.y, f * a.z};
}

double length(Vec3 a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

bool finite(Vec3 a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A tridiagonal system: row i is sub[i-1] x[i-1] + diag[i] x[i] + sup[i] x[i+1].
struct Tridiagonal
{
    std::vector<double> sub, diag, sup;

    explicit Tridiagonal(size_t n) : sub(n > 0 ? n - 1 : 0, 0.0), diag(n, 0.0), sup(n > 0 ? n - 1 : 0, 0.0) {}

    void set(size_t row, size_t col, double v)
    {
        if (col + 1 == row)
            sub[col] = v;
        else if (col == row)
            diag[row] = v;
        else if (col == row + 1)
            sup[row] = v;
    }

    // Gaussian elimination with partial pivoting (a row may swap with the next, which fills one diagonal
    // above the band): the end rows of the spline system are not diagonally dominant. Solves in place;
    // false when the system is singular.
    bool solve(std::vector<Vec3>& b) const
    {
        const size_t n = diag.size();
        if (n == 0 || b.size() != n)
            return false;
        std::vector<double> dl = sub, d = diag, du = sup, du2(n, 0.0);
        for (size_t i = 0; i + 1 < n; ++i) {
            if (std::fabs(d[i]) >= std::fabs(dl[i])) {
                if (d[i] == 0.0)
                    return false;
                const double f = dl[i] / d[i];
                d[i + 1] -= f * du[i];
                b[i + 1] = b[i + 1] - f * b[i];
            } else {
                const double f = d[i] / dl[i];
                d[i] = dl[i];
                const double below = d[i + 1];
                d[i + 1] = du[i] - f * below;
                if (i + 2 < n) {
                    du2[i] = du[i + 1];
                    du[i + 1] = -f * du2[i];
                }
                du[i] = below;
                std::swap(b[i], b[i + 1]);
                b[i + 1] = b[i + 1] - f * b[i];
            }
        }
        if (d[n - 1] == 0.0)
            return false;
        b[n - 1] = (1.0 / d[n - 1]) * b[n - 1];
        if (n >= 2)
            b[n - 2] = (1.0 / d[n - 2]) * (b[n - 2] - du[n - 2] * b[n - 1]);
        for (size_t i = n - 2; i-- > 0;)
            b[i] = (1.0 / d[i]) * (b[i] - du[i] * b[i + 1] - du2[i] * b[i + 2]);
        for (const Vec3& x : b) {
            if (!finite(x))
                return false;
        }
        return true;
    }
};

// The non-zero cubic basis functions N[span-3 .. span] at u (The NURBS Book, A2.2).
void cubicBasis(const std::vector<double>& knots, size_t span, double u, double n[4])
{
    double left[4] = {0, 0, 0, 0}, right[4] = {0, 0, 0, 0};
    n[0] = 1.0;
    for (size_t j = 1; j <= 3; ++j) {
        left[j] = u - knots[span + 1 - j];
        right[j] = knots[span + j] - u;
        double saved = 0.0;
        for (size_t r = 0; r < j; ++r) {
            const double den = right[r + 1] + left[j - r];
            const double temp = den != 0.0 ? n[r] / den : 0.0;
            n[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
    }
}

// The derivative at the first point of the closed C2 cubic through the points (the last equals the first),
// parameters by chord length: the cyclic system of the derivatives at the points, solved by
// Sherman-Morrison around its two corner entries. Needs three segments or more.
bool periodicStartDerivative(const std::vector<Vec3>& pts, const std::vector<double>& h, Vec3& derivative)
{
    const size_t m = h.size();
    if (m < 3)
        return false;
    Tridiagonal t(m);
    std::vector<Vec3> rhs(m);
    for (size_t i = 0; i < m; ++i) {
        const double hp = h[(i + m - 1) % m], hn = h[i];
        const Vec3 prev = pts[(i + m - 1) % m], next = pts[i + 1];
        if (i > 0)
            t.set(i, i - 1, hn);
        t.set(i, i, 2.0 * (hp + hn));
        if (i + 1 < m)
            t.set(i, i + 1, hp);
        rhs[i] = 3.0 * ((hn / hp) * (pts[i] - prev) + (hp / hn) * (next - pts[i]));
    }
    const double alpha = h[0],
                 beta = h[m - 2]; // corners: row 0 on the last unknown, the last row on the first
    const double gamma = -t.diag[0];
    t.diag[0] -= gamma;
    t.diag[m - 1] -= alpha * beta / gamma;
    std::vector<Vec3> z(m, Vec3{});
    z[0] = {gamma, gamma, gamma};
    z[m - 1] = {beta, beta, beta};
    if (!t.solve(rhs) || !t.solve(z))
        return false;
    const double den = 1.0 + z[0].x + alpha * z[m - 1].x / gamma;
    if (den == 0.0)
        return false;
    const Vec3 fact = (1.0 / den) * (rhs[0] + (alpha / gamma) * rhs[m - 1]);
    derivative = {rhs[0].x - fact.x * z[0].x, rhs[0].y - fact.y * z[0].x, rhs[0].z - fact.z * z[0].x};
    return finite(derivative);
}

// A tangent as the derivative with respect to chord length: the unit vector, or none.
bool unitTangent(const Vec3* given, Vec3& unit)
{
    if (!given || !finite(*given))
        return false;
    const double len = length(*given);
    if (!(len > 0.0))
        return false;
    unit = (1.0 / len) * *given;
    return true;
}

} // namespace

bool SplineInterpolator::interpolate(const std::vector<Vec3>& fit, const Vec3* startTangent,
                                     const Vec3* endTangent, bool closed, std::vector<double>& knots,
                                     std::vector<Vec3>& control)
{
    knots.clear();
    control.clear();
    double size = 0.0;
    for (const Vec3& p : fit) {
        if (!finite(p))
            return false;
        size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    // Repeated points carry no chord: they would make two knots equal and the system singular.
    const double same = size * 1e-14;
    std::vector<Vec3> pts;
    for (const Vec3& p : fit) {
        if (pts.empty() || length(p - pts.back()) > same)
            pts.push_back(p);
    }
    if (closed && pts.size() >= 2 && length(pts.back() - pts.front()) > same)
        pts.push_back(pts.front());
    if (pts.size() < 2)
        return false;

    const size_t m = pts.size() - 1; // segments
    std::vector<double> h(m), t(m + 1, 0.0);
    for (size_t i = 0; i < m; ++i) {
        h[i] = length(pts[i + 1] - pts[i]);
        t[i + 1] = t[i] + h[i];
    }
    const double total = t[m];

    Vec3 d0, d1;
    bool hasStart = unitTangent(startTangent, d0), hasEnd = unitTangent(endTangent, d1);
    if (closed && hasStart != hasEnd) {
        // One tangent given for a closed curve serves its join from both sides.
        if (hasStart)
            d1 = d0;
        else
            d0 = d1;
        hasStart = hasEnd = true;
    }
    if (closed && !hasStart && periodicStartDerivative(pts, h, d0)) {
        d1 = d0;
        hasStart = hasEnd = true;
    }

    // Clamped cubic knots with the inner fit points' parameters as simple knots.
    std::vector<double> u(4, 0.0);
    u.insert(u.end(), t.begin() + 1, t.end() - 1);
    u.insert(u.end(), 4, total);
    const size_t n = m + 3; // control points

    Tridiagonal a(n);
    std::vector<Vec3> rhs(n, Vec3{});
    a.set(0, 0, 1.0);
    rhs[0] = pts[0];
    if (hasStart) {
        // C'(0) = 3 (P1 - P0) / u4
        a.set(1, 0, -1.0);
        a.set(1, 1, 1.0);
        rhs[1] = (u[4] / 3.0) * d0;
    } else {
        // C''(0) = 0: (P0 - P1) / u4 + (P2 - P1) / u5 = 0
        a.set(1, 0, 1.0 / u[4]);
        a.set(1, 1, -(1.0 / u[4] + 1.0 / u[5]));
        a.set(1, 2, 1.0 / u[5]);
    }
    for (size_t i = 1; i < m; ++i) {
        double nb[4];
        cubicBasis(u, i + 3, t[i], nb);
        for (size_t j = 0; j < 3; ++j)
            a.set(i + 1, i + j, nb[j]);
        rhs[i + 1] = pts[i];
    }
    const double ea = total - u[n - 1], eb = total - u[n - 2];
    if (hasEnd) {
        a.set(n - 2, n - 2, -1.0);
        a.set(n - 2, n - 1, 1.0);
        rhs[n - 2] = (ea / 3.0) * d1;
    } else {
        a.set(n - 2, n - 3, 1.0 / eb);
        a.set(n - 2, n - 2, -(1.0 / ea + 1.0 / eb));
        a.set(n - 2, n - 1, 1.0 / ea);
    }
    a.set(n - 1, n - 1, 1.0);
    rhs[n - 1] = pts[m];
    if (!a.solve(rhs))
        return false;
    knots = std::move(u);
    control = std::move(rhs);
    return true;
}

} // namespace wqcad
