#pragma once

#include "CadDbExport.h"
#include "OdGePoint3d.h"

namespace caddb {

// A 4 x 4 transform of points (row-major, points as columns).
class CADDB_EXPORT OdGeMatrix3d
{
public:
    double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const OdGeMatrix3d kIdentity;

    double operator()(int row, int column) const { return entry[row][column]; }
    double& operator()(int row, int column) { return entry[row][column]; }

    OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
    OdGeMatrix3d inverse() const;
    OdGePoint3d transform(const OdGePoint3d& p) const;
    // Vectors ignore the translation.
    OdGeVector3d transform(const OdGeVector3d& v) const;

    static OdGeMatrix3d translation(const OdGeVector3d& v);
    static OdGeMatrix3d scaling(double sx, double sy, double sz);
    // The frame with origin o and axes x, y, z, as a map from its coordinates to the world.
    static OdGeMatrix3d alignCoordSys(const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y,
                                      const OdGeVector3d& z);
};

inline OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
    return m.transform(p);
}
inline OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
    return m.transform(v);
}

} // namespace caddb
