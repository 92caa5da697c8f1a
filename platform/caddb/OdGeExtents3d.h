/*
 * Grows an axis-aligned box from points and other boxes. Corners passed to the constructor or
 * set() are stored as given, without sorting.
 */
#pragma once

#include "OdGePoint3d.h"

#include <algorithm>

namespace caddb {

// A box in space; invalid (minimum above maximum) until it holds a point.
class OdGeExtents3d
{
public:
    OdGeExtents3d() = default;
    OdGeExtents3d(const OdGePoint3d& mn, const OdGePoint3d& mx) : m_min(mn), m_max(mx) {}

    const OdGePoint3d& minPoint() const { return m_min; }
    const OdGePoint3d& maxPoint() const { return m_max; }
    void set(const OdGePoint3d& mn, const OdGePoint3d& mx)
    {
        m_min = mn;
        m_max = mx;
    }
    // Equal corners are valid, so a single point forms a box.
    bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }
    void addPoint(const OdGePoint3d& p)
    {
        m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
        m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
    }
    void addExt(const OdGeExtents3d& e)
    {
        // An empty box is skipped; its 1e20 corners would otherwise blow this one up.
        if (e.isValidExtents()) {
            addPoint(e.m_min);
            addPoint(e.m_max);
        }
    }

private:
    // Inverted limits let the first point replace both corners: adding (1, 2, 3) makes minimum and
    // maximum (1, 2, 3).
    OdGePoint3d m_min{1e20, 1e20, 1e20};
    OdGePoint3d m_max{-1e20, -1e20, -1e20};
};

} // namespace caddb
