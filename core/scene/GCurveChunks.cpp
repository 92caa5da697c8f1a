/*
 * Turns circles and arcs into chords for the painter, as fine as the pixel size asks. The build
 * step drops unusable curves, sorts large sets by place and cuts them into chunks with boxes;
 * drawing skips chunks out of view and reuses chords kept from earlier frames. Kept chords, the
 * current level and the scratch buffers change inside const methods, so one object must not be
 * drawn from two threads at once.
 */
#include "scene/GCurveChunks.h"

#include "scene/SceneGeometry.h"
#include "scene/ZOrderKey.h"

#include "EntityGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Chords drawn per call at most.
constexpr int kCurveBatchLines = 1 << 15;

// One NaN or infinity would spoil the box of a whole chunk and the extent used for sorting.
bool usableCurve(const GCurveChunks::Curve& c)
{
    return std::isfinite(c.cx) && std::isfinite(c.cy) && std::isfinite(c.r) && std::isfinite(c.start) &&
           std::isfinite(c.sweep);
}

// The box of the full circle, also for an arc. Centre (10, 5) with radius 2 gives x 8 to 12 and,
// with y negated, -7 to -3.
QRectF curveBox(const GCurveChunks::Curve& c)
{
    const double r = std::abs(c.r);
    return QRectF(c.cx - r, -c.cy - r, 2.0 * r, 2.0 * r);
}

} // namespace

GCurveChunks::GCurveChunks() = default;

GCurveChunks::~GCurveChunks() = default;

void GCurveChunks::build(std::vector<Curve>&& curves)
{
    m_curves = std::move(curves);
    m_curves.erase(
        std::remove_if(m_curves.begin(), m_curves.end(), [](const Curve& c) { return !usableCurve(c); }),
        m_curves.end());
    m_chunks.clear();
    m_boxes.clear();
    m_level = kNoLevel;
    // Up to one chunk's worth of curves needs no sorting. The order must be final before the boxes
    // are made, since boxes and curves share their indexes.
    if (m_curves.size() > size_t(kChunkSize))
        orderSpatially();
    m_boxes.reserve(m_curves.size());
    for (const Curve& c : m_curves)
        m_boxes.push_back(curveBox(c));
    // 600 curves give the half-open ranges 0..256, 256..512 and 512..600.
    for (int begin = 0; begin < int(m_curves.size()); begin += kChunkSize) {
        const int end = std::min(begin + kChunkSize, int(m_curves.size()));
        QRectF box = m_boxes[size_t(begin)];
        for (int i = begin + 1; i < end; ++i)
            box |= m_boxes[size_t(i)];
        m_chunks.push_back({begin, end, box, kNoLevel, {}});
    }
}

void GCurveChunks::orderSpatially()
{
    double x0 = m_curves.front().cx, x1 = x0, y0 = m_curves.front().cy, y1 = y0;
    for (const Curve& c : m_curves) {
        x0 = std::min(x0, c.cx);
        x1 = std::max(x1, c.cx);
        y0 = std::min(y0, c.cy);
        y1 = std::max(y1, c.cy);
    }
    const ZOrderKey key(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    std::vector<std::pair<uint32_t, size_t>> keys;
    keys.reserve(m_curves.size());
    for (size_t i = 0; i < m_curves.size(); ++i)
        keys.emplace_back(key(m_curves[i].cx, m_curves[i].cy), i);
    // Equal keys fall back on the index in the pair, so curves with the same key keep their order.
    std::sort(keys.begin(), keys.end());
    std::vector<Curve> ordered;
    ordered.reserve(m_curves.size());
    for (const auto& k : keys)
        ordered.push_back(m_curves[k.second]);
    m_curves = std::move(ordered);
}

int GCurveChunks::levelOf(double pixelSize)
{
    // The negated test also catches NaN, which fails every comparison.
    if (!(pixelSize > 0.0) || !std::isfinite(pixelSize))
        return kFineLevel;
    // 0.3 has a log2 of about -1.74, so level -2 and chords for 0.25. The clamp keeps real levels
    // apart from the two reserved values near INT_MIN.
    return std::clamp(int(std::floor(std::log2(pixelSize))), -1000, 1000);
}

double GCurveChunks::pixelSizeOf(int level)
{
    return level == kFineLevel ? 0.0 : std::ldexp(1.0, level);
}

void GCurveChunks::appendChords(const Curve& c, double pixelSize, QVector<QLineF>& out) const
{
    m_points.clear();
    caddb::EntityGeometry::arcPoints(c.cx, c.cy, std::abs(c.r), c.start, c.sweep, m_points, false, pixelSize);
    for (size_t i = 1; i < m_points.size(); ++i)
        out.append(QLineF(m_points[i - 1].x(), -m_points[i - 1].y(), m_points[i].x(), -m_points[i].y()));
}

void GCurveChunks::dropKeptChords() const
{
    for (const Chunk& chunk : m_chunks) {
        // Assigning an empty vector gives the memory back, which clear() need not do.
        chunk.level = kNoLevel;
        chunk.lines = QVector<QLineF>();
    }
}

QVector<QLineF> GCurveChunks::chords(double pixelSize) const
{
    QVector<QLineF> out;
    // The pixel size is used as given, not rounded down to a level, and no chords are kept.
    for (const Curve& c : m_curves)
        appendChords(c, pixelSize, out);
    return out;
}

void GCurveChunks::draw(QPainter* painter, const QRectF& visible, double pixelSize) const
{
    if (!painter || m_curves.empty())
        return;
    const int level = levelOf(pixelSize);
    // Chunks out of view are emptied too, so none holds on to chords of a level left behind.
    if (level != m_level) {
        dropKeptChords();
        m_level = level;
    }
    const double px = pixelSizeOf(level);
    m_batch.clear();
    for (const Chunk& chunk : m_chunks) {
        if (!SceneGeometry::rectsMeet(chunk.box, visible))
            continue;
        if (chunk.level != level) {
            // Kept only while few: a chunk of curves seen thousands of pixels wide is made anew for each
            // frame, for its visible curves alone.
            long long count = 0;
            for (int i = chunk.begin; i < chunk.end; ++i) {
                const Curve& c = m_curves[size_t(i)];
                count += caddb::EntityGeometry::chordCount(c.sweep, std::abs(c.r), px);
            }
            // A full chunk may keep 256 * 64 = 16384 chords. The sum is 64 bits wide, and once it
            // passes this test it fits the int used for reserve.
            if (count <= (long long)kKeptChordsPerCurve * (chunk.end - chunk.begin)) {
                chunk.lines.clear();
                chunk.lines.reserve(int(count));
                for (int i = chunk.begin; i < chunk.end; ++i)
                    appendChords(m_curves[size_t(i)], px, chunk.lines);
                chunk.level = level;
            }
        }
        // Kept chords are drawn for the whole chunk; a chunk over the limit still has another
        // level and falls through to the test of each curve.
        if (chunk.level == level) {
            painter->drawLines(chunk.lines);
            continue;
        }
        for (int i = chunk.begin; i < chunk.end; ++i) {
            if (!SceneGeometry::rectsMeet(m_boxes[size_t(i)], visible))
                continue;
            appendChords(m_curves[size_t(i)], px, m_batch);
            if (m_batch.size() >= kCurveBatchLines) {
                painter->drawLines(m_batch);
                m_batch.clear();
            }
        }
    }
    // The rest may come from several chunks. The painter's pen is not changed here, so batched and
    // kept chords look alike.
    if (!m_batch.isEmpty())
        painter->drawLines(m_batch);
    m_batch.clear();
}
