/*
 * Builds up a matrix in place: each call changes the object and returns it, so calls can be
 * chained. Rotation, scaling and translation take effect before what the matrix already holds,
 * while multiply applies the other matrix after it, so the order of calls matters.
 */
#include "io/GPdfMatrix.h"

#include "geometry/Epsilon.h"

#include <cmath>

namespace {

bool near(double angle, double target)
{
    return std::fabs(angle - target) <= 0.1;
}

} // namespace

GPdfMatrix& GPdfMatrix::multiply(const GPdfMatrix& o)
{
    // All four results are computed before the first assignment because each reads old entries;
    // this also keeps m.multiply(m) correct.
    const float na = a * o.a + b * o.c;
    const float nb = a * o.b + b * o.d;
    const float nc = c * o.a + d * o.c;
    const float nd = c * o.b + d * o.d;
    a = na;
    b = nb;
    c = nc;
    d = nd;
    return *this;
}

GPdfMatrix& GPdfMatrix::rotate(double degrees)
{
    if (!std::isfinite(degrees))
        return *this;
    double t = std::fmod(degrees, 360.0);
    if (t < 0)
        t += 360.0;
    const float oa = a, ob = b, oc = c, od = d;
    if (near(t, 0)) {
        return *this;
    } else if (near(t, 90)) {
        // Swapping and negating entries avoids the residue of a computed cosine: the identity
        // turns into exactly (0, 1, -1, 0).
        a = oc, b = od, c = -oa, d = -ob;
    } else if (near(t, 180)) {
        a = -oa, b = -ob, c = -oc, d = -od;
    } else if (near(t, 270)) {
        a = -oc, b = -od, c = oa, d = ob;
    } else {
        const double radians = t / 180.0 * HarlDiffer::kPi;
        const float s = float(std::sin(radians)), k = float(std::cos(radians));
        a = oc * s + oa * k;
        b = od * s + ob * k;
        c = oc * k - oa * s;
        d = od * k - ob * s;
    }
    return *this;
}

GPdfMatrix& GPdfMatrix::scale(float sx, float sy)
{
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
    return *this;
}

GPdfMatrix& GPdfMatrix::translate(float tx, float ty)
{
    e += a * tx + c * ty;
    f += b * tx + d * ty;
    return *this;
}
