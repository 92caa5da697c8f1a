#include "raster/InkPyramid.h"

#include <QPaintDevice>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The first reduction kept is by 4. Above a quarter of the picture's size a paint reduces the tiles
// themselves, a screen pixel covering at most 16 of their pixels; keeping the reduction by 2 as well would
// hold three times the memory.
constexpr int FirstLevel = 2;
// Rows of a reduction made by one job.
constexpr int BandRows = 64;
// Rows of the screen reduced by one job of a parallel render.
constexpr int RenderBandRows = 64;

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

bool is32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The reduction a paint at this transform reads: the largest factor 2^level that a device pixel's span of
// picture pixels reaches.
int levelFor(const QTransform& toDevice)
{
    const double span = 1.0 / std::max(std::abs(toDevice.m11()), std::abs(toDevice.m22()));
    return span >= 1 ? int(std::floor(std::log2(span))) : 0;
}

// The pixels of a rectangle of a tile, read row by row as keys: straight from a 32-bit tile, or from the
// rectangle converted (grey, indexed and one-bit scans).
class TileRows
{
public:
    TileRows(const QImage& tile, const QRect& rect)
    {
        if (is32Bit(tile.format())) {
            m_image = tile;
        } else {
            m_image = tile.copy(rect).convertToFormat(QImage::Format_ARGB32);
            m_origin = rect.topLeft();
        }
    }
    // Keys of the tile's row y from column x0 to x1, into out.
    void keys(int y, int x0, int x1, quint32* out) const
    {
        const auto* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y - m_origin.y()));
        for (int x = x0 - m_origin.x(); x < x1 - m_origin.x(); ++x)
            *out++ = InkPyramid::inkKey(row[x]);
    }

private:
    QImage m_image;
    QPoint m_origin;
};

// Rows [first, first + count) of a tile's reduction by factor, written at bits: each key the greatest of
// the tile's pixels in its factor x factor block.
struct ReduceJob
{
    const QImage* tile;
    int factor;
    uchar* bits;
    qsizetype bytesPerLine;
    int width;
    int first;
    int count;
};

void reduceRows(const ReduceJob& job)
{
    const QImage& tile = *job.tile;
    const int top = job.first * job.factor;
    const int bottom = std::min(tile.height(), (job.first + job.count) * job.factor);
    const TileRows rows(tile, QRect(0, top, tile.width(), bottom - top));
    std::vector<quint32> keys(size_t(tile.width()));
    for (int j = job.first; j < job.first + job.count; ++j) {
        auto* out = reinterpret_cast<quint32*>(job.bits + j * job.bytesPerLine);
        std::fill(out, out + job.width, 0u);
        for (int y = j * job.factor; y < std::min(tile.height(), (j + 1) * job.factor); ++y) {
            rows.keys(y, 0, tile.width(), keys.data());
            for (int i = 0; i < job.width; ++i) {
                const auto from = keys.begin() + i * job.factor;
                const auto to = keys.begin() + std::min(tile.width(), (i + 1) * job.factor);
                out[i] = std::max(out[i], *std::max_element(from, to));
            }
        }
    }
}

// The next reduction: each key the greatest of the 2 x 2 it covers. Null when there is no memory for it.
QImage halve(const QImage& level)
{
    QImage half(ceilDiv(level.width(), 2), ceilDiv(level.height(), 2), QImage::Format_ARGB32);
    if (half.isNull())
        return half;
    const int lastX = level.width() - 1;
    for (int j = 0; j < half.height(); ++j) {
        const auto* a = reinterpret_cast<const quint32*>(level.constScanLine(2 * j));
        const auto* b =
            reinterpret_cast<const quint32*>(level.constScanLine(std::min(2 * j + 1, level.height() - 1)));
        auto* out = reinterpret_cast<quint32*>(half.scanLine(j));
        for (int i = 0; i < half.width(); ++i) {
            const int x0 = 2 * i, x1 = std::min(2 * i + 1, lastX);
            out[i] = std::max({a[x0], a[x1], b[x0], b[x1]});
        }
    }
    return half;
}

// Device pixel d covers the picture's [(d - shift) / scale, (d + 1 - shift) / scale) along an axis; pixel j
// of a reduction by factor covers [origin + j * factor, origin + (j + 1) * factor). Each reduction pixel
// goes to the device pixel its centre falls in, so none is dropped and none counted twice. For the device
// pixels d0 + i (i below n): the reduction pixels [begin[i], end[i]) within [0, count). Returns the device
// pixels that take any, as [first, last) of i.
std::pair<int, int> assign(double scale, double shift, int d0, int n, int origin, int factor, int count,
                           std::vector<int>& begin, std::vector<int>& end)
{
    begin.assign(size_t(n), 0);
    end.assign(size_t(n), 0);
    int first = n, last = 0;
    const auto index = [&](double picture) {
        return int(std::clamp(std::ceil((picture - origin) / factor - 0.5), 0.0, double(count)));
    };
    for (int i = 0; i < n; ++i) {
        const double a = (d0 + i - shift) / scale, b = (d0 + i + 1 - shift) / scale;
        begin[size_t(i)] = index(std::min(a, b));
        end[size_t(i)] = index(std::max(a, b));
        if (begin[size_t(i)] < end[size_t(i)]) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return {first, last};
}

} // namespace

bool InkPyramid::shrinks(const QTransform& toDevice)
{
    const double sx = std::abs(toDevice.m11()), sy = std::abs(toDevice.m22());
    return toDevice.type() <= QTransform::TxScale && sx > 0 && sy > 0 && std::max(sx, sy) < 1;
}

quint32 InkPyramid::inkKey(QRgb pixel)
{
    // A transparent pixel lies on white paper, whatever colour it stores.
    if (qAlpha(pixel) == 0)
        pixel = 0xFFFFFFFF;
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const int darkness = 255 - qGray(r, g, b);
    const int colourfulness = std::max({r, g, b}) - std::min({r, g, b});
    return quint32((darkness + colourfulness) >> 2) << 24 | (pixel & 0xFFFFFF);
}

void InkPyramid::prepare(const QMultiImage& picture, const QTransform& toDevice)
{
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const auto tile = picture.tiles().constFind(it.key());
        const bool current = tile != picture.tiles().constEnd() && tile->image.cacheKey() == it->cacheKey;
        it = current ? std::next(it) : m_tiles.erase(it);
    }
    if (!shrinks(toDevice) || levelFor(toDevice) < FirstLevel)
        return;
    const int factor = 1 << FirstLevel;
    QVector<ReduceJob> jobs;
    QVector<TileLevels*> made;
    for (auto it = picture.tiles().constBegin(); it != picture.tiles().constEnd(); ++it) {
        if (it->image.isNull() || m_tiles.contains(it.key()))
            continue;
        TileLevels& levels = m_tiles[it.key()];
        levels.cacheKey = it->image.cacheKey();
        levels.levels.append(QImage(ceilDiv(it->image.width(), factor), ceilDiv(it->image.height(), factor),
                                    QImage::Format_ARGB32));
        QImage& first = levels.levels.first();
        if (first.isNull()) {
            // No memory for it: the tile is reduced from its own pixels at each paint.
            m_tiles.remove(it.key());
            continue;
        }
        // The pixel buffers are taken here, on this thread, before the jobs write into them.
        uchar* bits = first.bits();
        for (int row = 0; row < first.height(); row += BandRows)
            jobs.append({&it->image, factor, bits, first.bytesPerLine(), first.width(), row,
                         std::min(BandRows, first.height() - row)});
        made.append(&levels);
    }
    QtConcurrent::blockingMap(jobs, reduceRows);
    QtConcurrent::blockingMap(made, [](TileLevels* levels) {
        while (levels->levels.last().width() > 1 || levels->levels.last().height() > 1) {
            QImage next = halve(levels->levels.last());
            if (next.isNull())
                break;
            levels->levels.append(next);
        }
    });
}

const QImage* InkPyramid::level(const QMultiImage::TileKey& key, const QMultiImage::Tile& tile, int wanted,
                                int* factor) const
{
    *factor = 1;
    const auto it = m_tiles.constFind(key);
    if (wanted < FirstLevel || it == m_tiles.constEnd() || it->cacheKey != tile.image.cacheKey())
        return nullptr;
    const int i = std::min(wanted - FirstLevel, int(it->levels.size()) - 1);
    *factor = 1 << (FirstLevel + i);
    return &it->levels[i];
}

QImage InkPyramid::render(const QMultiImage& picture, const QTransform& toDevice, const QRect& area,
                          bool parallel) const
{
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    out.fill(Qt::transparent);
    if (!shrinks(toDevice))
        return out;
    // Taken here, before the rows are shared out.
    uchar* bits = out.bits();
    const qsizetype bytesPerLine = out.bytesPerLine();
    QVector<QPair<int, int>> bands;
    for (int row = 0; row < area.height(); row += parallel ? RenderBandRows : area.height())
        bands.append({row, std::min(parallel ? RenderBandRows : area.height(), area.height() - row)});
    const auto band = [&](const QPair<int, int>& rows) {
        renderRows(picture, toDevice, area, rows.first, rows.second, bits, bytesPerLine);
    };
    if (parallel)
        QtConcurrent::blockingMap(bands, band);
    else
        std::for_each(bands.cbegin(), bands.cend(), band);
    return out;
}

void InkPyramid::renderRows(const QMultiImage& picture, const QTransform& toDevice, const QRect& area,
                            int firstRow, int rowCount, uchar* bits, qsizetype bytesPerLine) const
{
    const int wanted = levelFor(toDevice);
    std::vector<int> columnBegin, columnEnd, rowBegin, rowEnd;
    std::vector<quint32> keys;
    for (auto it = picture.tiles().constBegin(); it != picture.tiles().constEnd(); ++it) {
        if (it->image.isNull())
            continue;
        int factor = 1;
        const QImage* reduced = level(it.key(), *it, wanted, &factor);
        const QSize size = reduced ? reduced->size() : it->image.size();
        const auto columns = assign(toDevice.m11(), toDevice.dx(), area.left(), area.width(), it->originX,
                                    factor, size.width(), columnBegin, columnEnd);
        const auto rows = assign(toDevice.m22(), toDevice.dy(), area.top() + firstRow, rowCount, it->originY,
                                 factor, size.height(), rowBegin, rowEnd);
        if (columns.first >= columns.second || rows.first >= rows.second)
            continue;
        const auto spanOf = [](const std::vector<int>& b, const std::vector<int>& e, std::pair<int, int> r) {
            return std::make_pair(std::min(b[size_t(r.first)], b[size_t(r.second - 1)]),
                                  std::max(e[size_t(r.first)], e[size_t(r.second - 1)]));
        };
        const auto across = spanOf(columnBegin, columnEnd, columns);
        const auto down = spanOf(rowBegin, rowEnd, rows);
        // Without a reduction the tile's own pixels are read, turned into keys row by row; line[0] is then
        // the key of column `base`.
        std::optional<TileRows> tileRows;
        if (!reduced)
            tileRows.emplace(it->image, QRect(QPoint(across.first, down.first),
                                              QPoint(across.second - 1, down.second - 1)));
        const int base = reduced ? 0 : across.first;
        keys.resize(size_t(across.second - across.first));
        for (int i = rows.first; i < rows.second; ++i) {
            auto* out = reinterpret_cast<quint32*>(bits + (firstRow + i) * bytesPerLine);
            for (int j = rowBegin[size_t(i)]; j < rowEnd[size_t(i)]; ++j) {
                const quint32* line = keys.data();
                if (reduced)
                    line = reinterpret_cast<const quint32*>(reduced->constScanLine(j));
                else
                    tileRows->keys(j, across.first, across.second, keys.data());
                for (int x = columns.first; x < columns.second; ++x) {
                    const int from = columnBegin[size_t(x)] - base, to = columnEnd[size_t(x)] - base;
                    if (from < to)
                        out[x] = std::max(out[x], *std::max_element(line + from, line + to));
                }
            }
        }
    }
    // Keys to pixels: the colour, opaque; no pixel stays transparent.
    for (int i = 0; i < rowCount; ++i) {
        auto* out = reinterpret_cast<quint32*>(bits + (firstRow + i) * bytesPerLine);
        for (int x = 0; x < area.width(); ++x)
            out[x] = out[x] ? 0xFF000000u | (out[x] & 0xFFFFFF) : 0u;
    }
}

bool InkPyramid::draw(QPainter* painter, const QMultiImage& picture, const QRect& part, bool parallel) const
{
    const QTransform toDevice = painter->combinedTransform();
    if (!shrinks(toDevice) || !painter->device())
        return false;
    const QRect shown = part.isNull() ? picture.boundingRect() : part & picture.boundingRect();
    QRect area = toDevice.mapRect(QRectF(shown)).toAlignedRect().adjusted(-1, -1, 1, 1);
    area &= QRect(0, 0, painter->device()->width(), painter->device()->height());
    if (painter->hasClipping())
        area &= toDevice.mapRect(painter->clipBoundingRect()).toAlignedRect();
    if (area.isEmpty())
        return true;
    const QImage reduced = render(picture, toDevice, area, parallel);
    painter->save();
    painter->resetTransform();
    painter->drawImage(area.topLeft(), reduced);
    painter->restore();
    return true;
}

void InkPyramid::clear()
{
    m_tiles.clear();
}

qint64 InkPyramid::bytes() const
{
    qint64 total = 0;
    for (const TileLevels& levels : m_tiles)
        for (const QImage& level : levels.levels)
            total += level.sizeInBytes();
    return total;
}
