#include "scene/GLineChunks.h"

#include "scene/SceneGeometry.h"
#include "scene/ZOrderKey.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

QRectF boxOf(const QLineF* begin, const QLineF* end)
{
    double x0 = begin->x1(), x1 = x0, y0 = begin->y1(), y1 = y0;
    for (const QLineF* l = begin; l != end; ++l) {
        x0 = std::min({x0, l->x1(), l->x2()});
        x1 = std::max({x1, l->x1(), l->x2()});
        y0 = std::min({y0, l->y1(), l->y2()});
        y1 = std::max({y1, l->y1(), l->y2()});
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

double maxLengthOf(const QLineF* begin, const QLineF* end)
{
    double longest = 0.0;
    for (const QLineF* l = begin; l != end; ++l)
        longest = std::max(longest, std::max(std::abs(l->dx()), std::abs(l->dy())));
    return longest;
}

// Levels kept at once: zooming in and out over a few steps reuses them; more would only hold memory.
constexpr size_t kMaxLevels = 3;

} // namespace

GLineChunks::GLineChunks() = default;

GLineChunks::~GLineChunks() = default;

void GLineChunks::build(QVector<QLineF>&& lines)
{
    m_lines = std::move(lines);
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                                 [](const QLineF& l) { return !SceneGeometry::isFinite(l); }),
                  m_lines.end());
    m_chunks.clear();
    m_levels.clear();
    if (m_lines.isEmpty())
        return;
    if (m_lines.size() > kChunkSize)
        orderSpatially();
    const QLineF* data = m_lines.constData();
    for (int begin = 0; begin < m_lines.size(); begin += kChunkSize) {
        const int end = std::min(begin + kChunkSize, int(m_lines.size()));
        m_chunks.push_back(
            {begin, end, boxOf(data + begin, data + end), maxLengthOf(data + begin, data + end)});
    }
}

void GLineChunks::orderSpatially()
{
    const ZOrderKey key(boxOf(m_lines.constBegin(), m_lines.constEnd()));
    std::vector<std::pair<uint32_t, int>> keys;
    keys.reserve(size_t(m_lines.size()));
    for (int i = 0; i < m_lines.size(); ++i) {
        const QPointF mid = (m_lines[i].p1() + m_lines[i].p2()) * 0.5;
        keys.emplace_back(key(mid.x(), mid.y()), i);
    }
    std::sort(keys.begin(), keys.end());
    QVector<QLineF> ordered;
    ordered.reserve(m_lines.size());
    for (const auto& k : keys)
        ordered.append(m_lines[k.second]);
    m_lines = std::move(ordered);
}

void GLineChunks::addChunkPoints(const Chunk& c, double cell, QVector<QPointF>& out) const
{
    // Cells relative to the chunk's corner: small whole numbers, sorted and made unique.
    std::vector<std::pair<uint64_t, QPointF>> cells;
    cells.reserve(size_t(3 * (c.end - c.begin)));
    auto cellOf = [cell](double d) {
        // A chunk far wider than the cells only shares cells it should not.
        return uint64_t(std::min(d / cell, 4294967295.0));
    };
    auto add = [&](const QPointF& p) {
        cells.emplace_back((cellOf(p.x() - c.box.left()) << 32) | cellOf(p.y() - c.box.top()), p);
    };
    for (int i = c.begin; i < c.end; ++i) {
        const QLineF& l = m_lines[i];
        add(l.p1());
        add(l.p2());
        // A line over more than one cell also lights the pixel between its ends.
        if (std::max(std::abs(l.dx()), std::abs(l.dy())) > cell)
            add(l.center());
    }
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i == 0 || cells[i].first != cells[i - 1].first)
            out.append(cells[i].second);
    }
}

const GLineChunks::PointLevel& GLineChunks::levelOf(int level) const
{
    auto it = std::find_if(m_levels.begin(), m_levels.end(),
                           [level](const std::unique_ptr<PointLevel>& l) { return l->level == level; });
    if (it != m_levels.end())
        return **it;
    if (m_levels.size() >= kMaxLevels) {
        // Drop the level farthest from this one.
        auto far = std::max_element(m_levels.begin(), m_levels.end(), [level](const auto& a, const auto& b) {
            return std::abs(a->level - level) < std::abs(b->level - level);
        });
        m_levels.erase(far);
    }
    auto fresh = std::make_unique<PointLevel>();
    fresh->level = level;
    const double cell = std::ldexp(1.0, level);
    // Every chunk that may be drawn as points at a pixel size of this level (up to twice the cell); the
    // points of consecutive chunks lie side by side, so a run of them is one drawPoints call.
    fresh->starts.reserve(m_chunks.size() + 1);
    for (const Chunk& c : m_chunks) {
        fresh->starts.push_back(fresh->points.size());
        if (c.maxLength <= kPointLength * 2.0 * cell)
            addChunkPoints(c, cell, fresh->points);
    }
    fresh->starts.push_back(fresh->points.size());
    m_levels.push_back(std::move(fresh));
    return *m_levels.back();
}

void GLineChunks::draw(QPainter* painter, const QRectF& visible, double pixelSize) const
{
    if (!painter)
        return;
    // The cell of the point levels: the largest power of two not above one pixel. The point kept for a cell
    // lights a pixel at most one away from those the points it stands for would light.
    const bool points = pixelSize > 0.0 && std::isfinite(pixelSize);
    const PointLevel* level = nullptr;
    const QLineF* data = m_lines.constData();
    int lineBegin = -1, lineEnd = -1, pointBegin = -1, pointEnd = -1;
    auto flushLines = [&]() {
        if (lineBegin >= 0)
            painter->drawLines(data + lineBegin, lineEnd - lineBegin);
        lineBegin = lineEnd = -1;
    };
    auto flushPoints = [&]() {
        if (pointBegin >= 0)
            painter->drawPoints(level->points.constData() + pointBegin, pointEnd - pointBegin);
        pointBegin = pointEnd = -1;
    };
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        const Chunk& c = m_chunks[i];
        if (!SceneGeometry::rectsMeet(c.box, visible))
            continue;
        if (points && c.maxLength <= kPointLength * pixelSize) {
            if (!level)
                level = &levelOf(std::ilogb(pixelSize));
            const int begin = level->starts[i], end = level->starts[i + 1];
            if (begin != pointEnd) {
                flushPoints();
                pointBegin = begin;
            }
            pointEnd = end;
            continue;
        }
        if (c.begin != lineEnd) {
            flushLines();
            lineBegin = c.begin;
        }
        lineEnd = c.end;
    }
    flushLines();
    flushPoints();
}
