/*
 * Spreads box ids over uniform cells and gathers them again from the cells a query box covers.
 * insert and query clamp coordinates to the grid in the same way, so boxes outside the extent
 * still meet in the border cells. Removal only sets a flag; queries erase flagged ids from the
 * lists they visit, so query changes the index and must not run concurrently.
 */
#include "compare/GBoxGridIndex.h"

#include <algorithm>
#include <cmath>

namespace {
// A box spanning more cells than this is kept in the side list.
constexpr long long kMaxCellsPerBox = 64;
constexpr int kMaxCells = 1 << 20;
} // namespace

GBoxGridIndex::GBoxGridIndex(const HarlDiffer::Box2d& extent, int expectedCount)
{
    // Without a finite extent the grid stays a single cell, matching the default m_nx and m_ny of
    // 1.
    if (extent.IsNull() || !std::isfinite(extent.minx) || !std::isfinite(extent.maxx) ||
        !std::isfinite(extent.miny) || !std::isfinite(extent.maxy)) {
        m_cells.resize(1);
        return;
    }
    const double w = extent.width();
    const double h = extent.height();
    const int target = std::max(1, std::min(expectedCount, kMaxCells));
    // Square cells sized so that the grid holds about one cell per expected box.
    double cell = std::sqrt(std::max(w * h, 0.0) / target);
    // A flat extent has no area: width 100, height 0 and 50 boxes give cell size 2, hence 51 by 1
    // cells.
    if (!(cell > 0.0))
        cell = std::max(std::max(w, h) / target, 1.0);
    m_minx = extent.minx;
    m_miny = extent.miny;
    // The cap applies before the cast, so a huge quotient cannot overflow int.
    m_nx = static_cast<int>(std::min<double>(std::floor(w / cell) + 1, 4096));
    m_ny = static_cast<int>(std::min<double>(std::floor(h / cell) + 1, 4096));
    while (static_cast<long long>(m_nx) * m_ny > kMaxCells) {
        m_nx = std::max(1, m_nx / 2);
        m_ny = std::max(1, m_ny / 2);
    }
    m_cellW = w > 0.0 ? w / m_nx : 1.0;
    m_cellH = h > 0.0 ? h / m_ny : 1.0;
    if (!(m_cellW > 0.0))
        m_cellW = 1.0;
    if (!(m_cellH > 0.0))
        m_cellH = 1.0;
    m_cells.resize(static_cast<size_t>(m_nx) * m_ny);
}

int GBoxGridIndex::cellX(double x) const
{
    const double c = std::floor((x - m_minx) / m_cellW);
    // Written as a negation to catch NaN too, whose cast to int would be undefined.
    if (!(c > 0.0))
        return 0;
    return c >= m_nx - 1 ? m_nx - 1 : static_cast<int>(c);
}

int GBoxGridIndex::cellY(double y) const
{
    const double c = std::floor((y - m_miny) / m_cellH);
    if (!(c > 0.0))
        return 0;
    return c >= m_ny - 1 ? m_ny - 1 : static_cast<int>(c);
}

void GBoxGridIndex::insert(const HarlDiffer::Box2d& box, int id)
{
    if (id < 0)
        return;
    // Both arrays grow together because query indexes them by id without a bounds check.
    if (static_cast<size_t>(id) >= m_stamp.size()) {
        m_stamp.resize(static_cast<size_t>(id) + 1, 0u);
        m_removed.resize(static_cast<size_t>(id) + 1, 0);
    }
    if (box.IsNull()) {
        m_large.push_back(id);
        return;
    }
    const int x0 = cellX(box.minx), x1 = cellX(box.maxx);
    const int y0 = cellY(box.miny), y1 = cellY(box.maxy);
    // A box of 8 by 8 cells still goes into the grid; 8 by 9 makes 72 and goes to the side list.
    if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
        m_large.push_back(id);
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m_cells[static_cast<size_t>(y) * m_nx + x].push_back(id);
}

void GBoxGridIndex::remove(int id)
{
    if (id >= 0 && static_cast<size_t>(id) < m_removed.size())
        m_removed[static_cast<size_t>(id)] = 1;
}

void GBoxGridIndex::query(const HarlDiffer::Box2d& box, std::vector<int>& out)
{
    out.clear();
    // After the counter wraps, old stamps could equal new query numbers, so they are cleared; 0
    // stays reserved for ids not yet seen.
    if (++m_query == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0u);
        m_query = 1;
    }
    auto take = [&](int id) {
        if (m_stamp[static_cast<size_t>(id)] != m_query) {
            m_stamp[static_cast<size_t>(id)] = m_query;
            out.push_back(id);
        }
    };
    // Removed ids leave each list the first time a query passes them.
    auto takeAll = [&](std::vector<int>& ids) {
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [this](int id) { return m_removed[static_cast<size_t>(id)] != 0; }),
                  ids.end());
        for (int id : ids)
            take(id);
    };
    takeAll(m_large);
    // A null query box yields the side list alone.
    if (!box.IsNull()) {
        const int x0 = cellX(box.minx), x1 = cellX(box.maxx);
        const int y0 = cellY(box.miny), y1 = cellY(box.maxy);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                takeAll(m_cells[static_cast<size_t>(y) * m_nx + x]);
    }
    std::sort(out.begin(), out.end());
}
