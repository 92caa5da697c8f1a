#pragma once

namespace caddb {

struct OdGsDCPoint
{
    long x = 0, y = 0;
};

// A rectangle of device pixels by its lower-left and upper-right corners (y may grow downwards: the
// lower-left corner of a window is (0, height)).
struct OdGsDCRect
{
    OdGsDCPoint m_min, m_max;
    OdGsDCRect() = default;
    OdGsDCRect(long xmin, long xmax, long ymin, long ymax) : m_min{xmin, ymin}, m_max{xmax, ymax} {}
    OdGsDCRect(const OdGsDCPoint& mn, const OdGsDCPoint& mx) : m_min(mn), m_max(mx) {}
    bool operator==(const OdGsDCRect& o) const
    {
        return m_min.x == o.m_min.x && m_min.y == o.m_min.y && m_max.x == o.m_max.x && m_max.y == o.m_max.y;
    }
};

} // namespace caddb
