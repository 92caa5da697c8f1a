#include "scene/GLineChunks.h"

#include "scene/SceneGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Spreads the low 16 bits of v to the even bits.
uint32_t spreadBits(uint32_t v)
{
    v &= 0xFFFFu;
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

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

} // namespace

void GLineChunks::build(QVector<QLineF>&& lines)
{
    m_lines = std::move(lines);
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(),
                                 [](const QLineF& l) { return !SceneGeometry::isFinite(l); }),
                  m_lines.end());
    m_chunks.clear();
    if (m_lines.isEmpty())
        return;
    if (m_lines.size() > kChunkSize)
        orderSpatially();
    const QLineF* data = m_lines.constData();
    for (int begin = 0; begin < m_lines.size(); begin += kChunkSize) {
        const int end = std::min(begin + kChunkSize, int(m_lines.size()));
        m_chunks.push_back({begin, end, boxOf(data + begin, data + end)});
    }
}

void GLineChunks::orderSpatially()
{
    const QRectF all = boxOf(m_lines.constBegin(), m_lines.constEnd());
    const double sx = all.width() > 0.0 ? 65535.0 / all.width() : 0.0;
    const double sy = all.height() > 0.0 ? 65535.0 / all.height() : 0.0;
    std::vector<std::pair<uint32_t, int>> keys;
    keys.reserve(size_t(m_lines.size()));
    for (int i = 0; i < m_lines.size(); ++i) {
        const QPointF mid = (m_lines[i].p1() + m_lines[i].p2()) * 0.5;
        const auto qx = uint32_t((mid.x() - all.left()) * sx);
        const auto qy = uint32_t((mid.y() - all.top()) * sy);
        keys.emplace_back(spreadBits(qx) | (spreadBits(qy) << 1), i);
    }
    std::sort(keys.begin(), keys.end());
    QVector<QLineF> ordered;
    ordered.reserve(m_lines.size());
    for (const auto& k : keys)
        ordered.append(m_lines[k.second]);
    m_lines = std::move(ordered);
}

void GLineChunks::draw(QPainter* painter, const QRectF& visible) const
{
    if (!painter)
        return;
    const QLineF* data = m_lines.constData();
    int runBegin = -1, runEnd = -1;
    for (const Chunk& c : m_chunks) {
        if (!SceneGeometry::rectsMeet(c.box, visible))
            continue;
        if (c.begin != runEnd) {
            if (runBegin >= 0)
                painter->drawLines(data + runBegin, runEnd - runBegin);
            runBegin = c.begin;
        }
        runEnd = c.end;
    }
    if (runBegin >= 0)
        painter->drawLines(data + runBegin, runEnd - runBegin);
}
