/*
 * Gives each piece of a picture the number of the stage it is drawn in, from the highest stages
 * earlier pieces left in the grid cells under its box. Calls must come in drawing order, since
 * placeLine and placeFill see only what was placed before, and each leaves marks the other reads.
 * Large pieces mark no cells but raise a world-wide maximum, which later small pieces check
 * besides their cells.
 */
#include "DrawStages.h"

#include <algorithm>
#include <cmath>

namespace caddb {

DrawStages::DrawStages(const QRectF& world)
    : m_world(world), m_lineTop(kCells * kCells, -1), m_fillTop(kCells * kCells, -1)
{
    // An empty or infinite extent leaves the scale at 0, so all coordinates fall in cell 0 on that
    // axis and count as overlapping there.
    if (world.width() > 0.0 && std::isfinite(world.width()))
        m_scaleX = kCells / world.width();
    if (world.height() > 0.0 && std::isfinite(world.height()))
        m_scaleY = kCells / world.height();
}

int DrawStages::cell(double v, double origin, double scale) const
{
    // Clamping before the cast puts a coordinate outside the world in the edge cell and keeps the
    // value within int.
    const double c = std::floor((v - origin) * scale);
    return std::isfinite(c) ? static_cast<int>(std::clamp(c, 0.0, double(kCells - 1))) : 0;
}

DrawStages::Span DrawStages::cellsOf(const QRectF& box) const
{
    if (!std::isfinite(box.left()) || !std::isfinite(box.right()) || !std::isfinite(box.top()) ||
        !std::isfinite(box.bottom()))
        return {0, 0, kCells - 1, kCells - 1};
    return {cell(box.left(), m_world.left(), m_scaleX), cell(box.top(), m_world.top(), m_scaleY),
            cell(box.right(), m_world.left(), m_scaleX), cell(box.bottom(), m_world.top(), m_scaleY)};
}

uint32_t DrawStages::placeLine(const QRectF& box)
{
    // Above every fill before it that it overlaps.
    const Span s = cellsOf(box);
    int32_t stage = 0;
    if (large(s)) {
        stage = m_fillMost + 1;
        m_largeLineMost = std::max(m_largeLineMost, stage);
    } else {
        // Where no fill lies, the marks are -1 and the line gets stage 0; over a fill of stage 0
        // it gets 1, because a stage draws its fills last.
        int32_t below = m_largeFillMost;
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x)
                below = std::max(below, m_fillTop[static_cast<size_t>(y * kCells + x)]);
        stage = below + 1;
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) {
                int32_t& top = m_lineTop[static_cast<size_t>(y * kCells + x)];
                top = std::max(top, stage);
            }
    }
    m_lineMost = std::max(m_lineMost, stage);
    m_count = std::max(m_count, static_cast<uint32_t>(stage) + 1u);
    return static_cast<uint32_t>(stage);
}

uint32_t DrawStages::placeFill(const QRectF& box)
{
    // In the stage of the latest piece before it that it overlaps, or later: fills follow the line work of
    // their stage, and fills of one stage are drawn in order.
    const Span s = cellsOf(box);
    int32_t stage = 0;
    if (large(s)) {
        stage = std::max({stage, m_lineMost, m_fillMost});
        m_largeFillMost = std::max(m_largeFillMost, stage);
    } else {
        // No step up as for lines: over a line of stage 1 a fill also gets 1.
        stage = std::max({stage, m_largeLineMost, m_largeFillMost});
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) {
                const size_t c = static_cast<size_t>(y * kCells + x);
                stage = std::max({stage, m_lineTop[c], m_fillTop[c]});
            }
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x) {
                int32_t& top = m_fillTop[static_cast<size_t>(y * kCells + x)];
                top = std::max(top, stage);
            }
    }
    m_fillMost = std::max(m_fillMost, stage);
    m_count = std::max(m_count, static_cast<uint32_t>(stage) + 1u);
    return static_cast<uint32_t>(stage);
}

} // namespace caddb
