/*
 * Defines the shared geometry constants and the arithmetic of 4 x 4 transforms. Points are
 * columns, so translations sit in the last column and a product applies its right-hand factor
 * first. The factory functions start from the identity and overwrite the entries they need.
 */
#include "OdGeMatrix3d.h"

#include <cmath>
#include <utility>

namespace caddb {

const OdGeMatrix3d OdGeMatrix3d::kIdentity;
// One value serves for both the point and the vector tolerance.
const OdGeTol OdGeContext::gTol(1e-10);
const OdGeVector3d OdGeVector3d::kXAxis(1, 0, 0);
const OdGeVector3d OdGeVector3d::kYAxis(0, 1, 0);
const OdGeVector3d OdGeVector3d::kZAxis(0, 0, 1);
const OdGePoint3d OdGePoint3d::kOrigin(0, 0, 0);

// The result goes to a separate matrix, so a matrix may be multiplied by itself.
OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const
{
    OdGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

OdGeMatrix3d OdGeMatrix3d::inverse() const
{
    // Gauss-Jordan with partial pivoting; a singular matrix gives the identity.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The left half starts as this matrix and the right half as the identity; reducing the
            // left to the identity turns the right into the inverse.
            a[i][j] = entry[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        // Taking the largest entry left in the column limits rounding errors and avoids a zero
        // pivot when another row has a usable one.
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        // Written as a negation so that a NaN pivot also ends here.
        if (!(std::fabs(a[pivot][c]) > 1e-300))
            return {};
        for (int j = 0; j < 8; ++j)
            std::swap(a[c][j], a[pivot][j]);
        // Copied first, because the loop overwrites a[c][c] at j == c.
        const double d = a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                // Also copied, since the loop changes a[r][c] itself.
                const double f = a[r][c];
                for (int j = 0; j < 8; ++j)
                    a[r][j] -= f * a[c][j];
            }
    }
    OdGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = a[i][j + 4];
    return r;
}

OdGePoint3d OdGeMatrix3d::transform(const OdGePoint3d& p) const
{
    const double x = entry[0][0] * p.x + entry[0][1] * p.y + entry[0][2] * p.z + entry[0][3];
    const double y = entry[1][0] * p.x + entry[1][1] * p.y + entry[1][2] * p.z + entry[1][3];
    const double z = entry[2][0] * p.x + entry[2][1] * p.y + entry[2][2] * p.z + entry[2][3];
    const double w = entry[3][0] * p.x + entry[3][1] * p.y + entry[3][2] * p.z + entry[3][3];
    // Affine matrices give w = 1 and skip the division; w = 0 has no finite point, so the
    // coordinates stay undivided.
    return w != 0.0 && w != 1.0 ? OdGePoint3d(x / w, y / w, z / w) : OdGePoint3d(x, y, z);
}

OdGeVector3d OdGeMatrix3d::transform(const OdGeVector3d& v) const
{
    return {entry[0][0] * v.x + entry[0][1] * v.y + entry[0][2] * v.z,
            entry[1][0] * v.x + entry[1][1] * v.y + entry[1][2] * v.z,
            entry[2][0] * v.x + entry[2][1] * v.y + entry[2][2] * v.z};
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v)
{
    OdGeMatrix3d m;
    m.entry[0][3] = v.x;
    m.entry[1][3] = v.y;
    m.entry[2][3] = v.z;
    return m;
}

OdGeMatrix3d OdGeMatrix3d::scaling(double sx, double sy, double sz)
{
    OdGeMatrix3d m;
    m.entry[0][0] = sx;
    m.entry[1][1] = sy;
    m.entry[2][2] = sz;
    return m;
}

OdGeMatrix3d OdGeMatrix3d::alignCoordSys(const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y,
                                         const OdGeVector3d& z)
{
    OdGeMatrix3d m;
    const OdGeVector3d axes[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        // Each axis fills a column, so local (1, 0, 0) maps to o + x. The axes are used as given,
        // without being normalised.
        m.entry[0][c] = axes[c].x;
        m.entry[1][c] = axes[c].y;
        m.entry[2][c] = axes[c].z;
    }
    m.entry[0][3] = o.x;
    m.entry[1][3] = o.y;
    m.entry[2][3] = o.z;
    return m;
}

} // namespace caddb
