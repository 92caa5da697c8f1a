#pragma once

#include "OdGePoint3d.h"

namespace caddb {

// An unbounded line through a point along a direction.
class OdGeLine3d
{
public:
    OdGeLine3d() = default;
    OdGeLine3d(const OdGePoint3d& p, const OdGeVector3d& dir) : m_point(p), m_dir(dir) {}
    const OdGePoint3d& pointOnLine() const { return m_point; }
    const OdGeVector3d& direction() const { return m_dir; }

private:
    OdGePoint3d m_point;
    OdGeVector3d m_dir{0, 0, 1};
};

} // namespace caddb
