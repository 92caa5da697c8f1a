#include "raster/InkPyramid.h"

#include <QPaintDevice>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The first reduction kept is by 4. Above a quarter of the picture's size a paint reduces the tiles
// themselves, a screen pixel covering at most 16 of their pixels; keeping the reduction by 2 as well would
// hold four times the memory (a third of the picture's instead of a twelfth).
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

// The loops below run over every pixel of a picture once, and over the screen at each paint: they are
// written so that the compiler turns them into vector instructions, and built for AVX2 as well as for the
// plain instruction set (the processor's own is chosen when the program loads).
// A clone's resolver runs while the loader relocates the library, before a sanitizer or fuzzer runtime is
// ready, and crashes there when instrumented: such builds keep the plain loops.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(coverage_sanitizer)
#define INK_PLAIN_LOOPS_ONLY
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define INK_PLAIN_LOOPS_ONLY
#endif
#ifdef INK_PLAIN_LOOPS_ONLY
#define INK_VECTOR_LOOP
#else
#define INK_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#endif

// acc[i] becomes the greater of acc[i] and the key of the 32-bit pixel in[i] on this paper (see
// InkPyramid::inkKey); a transparent pixel is paper, whatever colour it stores.
INK_VECTOR_LOOP void keepGreaterKeys(const QRgb* __restrict in, int n, QRgb paper, quint32* __restrict acc)
{
    const int paperRed = qRed(paper), paperGreen = qGreen(paper), paperBlue = qBlue(paper);
    const quint32 paperKey = 1u << 24 | (paper & 0xFFFFFF);
    for (int i = 0; i < n; ++i) {
        const quint32 p = in[i];
        const quint32 colour = p & 0xFFFFFF;
        const int apart = std::max(
            std::abs(int((p >> 16) & 0xFF) - paperRed),
            std::max(std::abs(int((p >> 8) & 0xFF) - paperGreen), std::abs(int(p & 0xFF) - paperBlue)));
        const bool mark =
            colour == (InkPyramid::MarkRed & 0xFFFFFF) || colour == (InkPyramid::MarkGreen & 0xFFFFFF);
        const quint32 rank = mark ? 255u : quint32(std::min(apart, 253)) + 1;
        acc[i] = std::max(acc[i], (p >> 24) ? rank << 24 | colour : paperKey);
    }
}

// acc[i] becomes the greater of acc[i] and in[i].
INK_VECTOR_LOOP void keepGreater(const quint32* __restrict in, int n, quint32* __restrict acc)
{
    for (int i = 0; i < n; ++i)
        acc[i] = std::max(acc[i], in[i]);
}

// out[i] becomes the greatest of in[4i .. 4i + 3], for the n whole blocks of four.
INK_VECTOR_LOOP void greatestOfFours(const quint32* __restrict in, int n, quint32* __restrict out)
{
    for (int i = 0; i < n; ++i)
        out[i] = std::max(std::max(in[4 * i], in[4 * i + 1]), std::max(in[4 * i + 2], in[4 * i + 3]));
}

// out[i] becomes the greater of in[2i] and in[2i + 1], for the n whole pairs.
INK_VECTOR_LOOP void greatestOfTwos(const quint32* __restrict in, int n, quint32* __restrict out)
{
    for (int i = 0; i < n; ++i)
        out[i] = std::max(in[2 * i], in[2 * i + 1]);
}

// Keys made pixels again: the colour, opaque; no pixel stays transparent.
INK_VECTOR_LOOP void keysToPixels(quint32* __restrict keys, int n)
{
    for (int i = 0; i < n; ++i)
        keys[i] = keys[i] ? 0xFF000000u | (keys[i] & 0xFFFFFF) : 0u;
}

// The greatest of n (at least 1) keys; a screen pixel mostly takes two or three.
inline quint32 greatest(const quint32* keys, int n)
{
    quint32 most = keys[0];
    if (n <= 3)
        return std::max(most, std::max(keys[(n - 1) / 2], keys[n - 1]));
    for (int i = 1; i < n; ++i)
        most = std::max(most, keys[i]);
    return most;
}

// The pixels of a rectangle of a tile, read row by row as keys: straight from a 32-bit tile, or from the
// rectangle converted (grey, indexed and one-bit scans).
class TileRows
{
public:
    TileRows(const QImage& tile, const QRect& rect, QRgb paper) : m_paper(paper)
    {
        if (is32Bit(tile.format())) {
            m_image = tile;
        } else {
            m_image = tile.copy(rect).convertToFormat(QImage::Format_ARGB32);
            m_origin = rect.topLeft();
        }
    }
    // acc[i] becomes the greater of acc[i] and the key of the tile's pixel (x0 + i, y), for x0 + i below x1.
    void keepGreater(int y, int x0, int x1, quint32* acc) const
    {
        const auto* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y - m_origin.y()));
        keepGreaterKeys(row + (x0 - m_origin.x()), x1 - x0, m_paper, acc);
    }

private:
    QImage m_image;
    QPoint m_origin;
    QRgb m_paper;
};

// Rows [first, first + count) of a tile's first reduction (by 4), written at bits: each key the greatest of
// the tile's pixels in its 4 x 4 block.
struct ReduceJob
{
    const QImage* tile;
    QRgb paper;
    uchar* bits;
    qsizetype bytesPerLine;
    int width;
    int first;
    int count;
};

void reduceRows(const ReduceJob& job)
{
    static_assert(FirstLevel == 2, "the first reduction is by 4");
    const QImage& tile = *job.tile;
    const int top = job.first * 4, bottom = std::min(tile.height(), (job.first + job.count) * 4);
    const TileRows rows(tile, QRect(0, top, tile.width(), bottom - top), job.paper);
    // The greatest key down each column of a row of blocks, padded with no pixel to whole blocks.
    std::vector<quint32> down(size_t(job.width) * 4);
    for (int j = job.first; j < job.first + job.count; ++j) {
        std::fill(down.begin(), down.end(), 0u);
        for (int y = j * 4; y < std::min(tile.height(), j * 4 + 4); ++y)
            rows.keepGreater(y, 0, tile.width(), down.data());
        greatestOfFours(down.data(), job.width, reinterpret_cast<quint32*>(job.bits + j * job.bytesPerLine));
    }
}

// The next reduction: each key the greatest of the 2 x 2 it covers. Null when there is no memory for it.
QImage halve(const QImage& level)
{
    QImage half(ceilDiv(level.width(), 2), ceilDiv(level.height(), 2), QImage::Format_ARGB32);
    if (half.isNull())
        return half;
    // Two rows of keys made one, padded with no pixel to whole pairs.
    std::vector<quint32> down(size_t(half.width()) * 2, 0u);
    for (int j = 0; j < half.height(); ++j) {
        const auto* a = reinterpret_cast<const quint32*>(level.constScanLine(2 * j));
        std::copy(a, a + level.width(), down.begin());
        if (2 * j + 1 < level.height())
            keepGreater(reinterpret_cast<const quint32*>(level.constScanLine(2 * j + 1)), level.width(),
                        down.data());
        greatestOfTwos(down.data(), half.width(), reinterpret_cast<quint32*>(half.scanLine(j)));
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

// Where one tile's pixels, or those of a reduction of it, go in some device rows: for each device column
// and row of them the tile's columns and rows it takes.
struct Footprints
{
    std::vector<int> columnBegin, columnEnd, rowBegin, rowEnd;
    // The device columns and rows (from the rows' left and top) that take any, and the tile's columns and
    // rows they take.
    std::pair<int, int> columns, rows, across, down;

    // False when the tile has nothing in the rows.
    bool place(const QTransform& toDevice, const QRect& deviceRows, const QPoint& origin, int factor,
               const QSize& size)
    {
        columns = assign(toDevice.m11(), toDevice.dx(), deviceRows.left(), deviceRows.width(), origin.x(),
                         factor, size.width(), columnBegin, columnEnd);
        rows = assign(toDevice.m22(), toDevice.dy(), deviceRows.top(), deviceRows.height(), origin.y(),
                      factor, size.height(), rowBegin, rowEnd);
        if (columns.first >= columns.second || rows.first >= rows.second)
            return false;
        across = spanOf(columnBegin, columnEnd, columns);
        down = spanOf(rowBegin, rowEnd, rows);
        return true;
    }

    // The ranges only grow or only shrink along an axis: the span is that of its two ends.
    static std::pair<int, int> spanOf(const std::vector<int>& begin, const std::vector<int>& end,
                                      std::pair<int, int> used)
    {
        const size_t a = size_t(used.first), b = size_t(used.second - 1);
        return {std::min(begin[a], begin[b]), std::max(end[a], end[b])};
    }
};

// Each device pixel of the rows (keys at bits, row by row, column 0 at the rows' left) takes the greatest of
// the keys the tile gives it: from the reduction when there is one, else from the tile's own pixels. First
// down the rows of each device row, then across.
void reduceTile(const QImage& tile, const QImage* reduced, QRgb paper, const Footprints& f, uchar* bits,
                qsizetype bytesPerLine)
{
    std::optional<TileRows> own;
    if (!reduced)
        own.emplace(
            tile, QRect(QPoint(f.across.first, f.down.first), QPoint(f.across.second - 1, f.down.second - 1)),
            paper);
    const int width = f.across.second - f.across.first;
    std::vector<quint32> down(static_cast<size_t>(width));
    for (int i = f.rows.first; i < f.rows.second; ++i) {
        if (f.rowBegin[size_t(i)] >= f.rowEnd[size_t(i)])
            continue;
        std::fill(down.begin(), down.end(), 0u);
        for (int j = f.rowBegin[size_t(i)]; j < f.rowEnd[size_t(i)]; ++j) {
            if (reduced)
                keepGreater(reinterpret_cast<const quint32*>(reduced->constScanLine(j)) + f.across.first,
                            width, down.data());
            else
                own->keepGreater(j, f.across.first, f.across.second, down.data());
        }
        auto* out = reinterpret_cast<quint32*>(bits + i * bytesPerLine);
        for (int x = f.columns.first; x < f.columns.second; ++x) {
            const int from = f.columnBegin[size_t(x)] - f.across.first,
                      to = f.columnEnd[size_t(x)] - f.across.first;
            if (from < to)
                out[x] = std::max(out[x], greatest(down.data() + from, to - from));
        }
    }
}

} // namespace

bool InkPyramid::shrinks(const QTransform& toDevice)
{
    const double sx = std::abs(toDevice.m11()), sy = std::abs(toDevice.m22());
    return toDevice.type() <= QTransform::TxScale && sx > 0 && sy > 0 && std::max(sx, sy) < 1;
}

quint32 InkPyramid::inkKey(QRgb pixel, QRgb paper)
{
    quint32 key = 0;
    keepGreaterKeys(&pixel, 1, paper, &key);
    return key;
}

void InkPyramid::setPaper(QRgb paper)
{
    paper |= 0xFF000000u;
    if (paper == m_paper)
        return;
    m_paper = paper;
    m_tiles.clear();
}

void InkPyramid::prepareAll(const QMultiImage& picture)
{
    // Shown at a size where the last reduction is needed.
    prepare(picture, QTransform::fromScale(1.0 / (1 << 20), 1.0 / (1 << 20)));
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
            jobs.append({&it->image, m_paper, bits, first.bytesPerLine(), first.width(), row,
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
    const QRect rows(area.left(), area.top() + firstRow, area.width(), rowCount);
    Footprints f;
    for (auto it = picture.tiles().constBegin(); it != picture.tiles().constEnd(); ++it) {
        if (it->image.isNull())
            continue;
        const QRectF onDevice =
            toDevice.mapRect(QRectF(it->originX, it->originY, it->image.width(), it->image.height()));
        if (!onDevice.intersects(QRectF(rows).adjusted(-1, -1, 1, 1)))
            continue;
        int factor = 1;
        const QImage* reduced = level(it.key(), *it, wanted, &factor);
        const QSize size = reduced ? reduced->size() : it->image.size();
        if (f.place(toDevice, rows, QPoint(it->originX, it->originY), factor, size))
            reduceTile(it->image, reduced, m_paper, f, bits + firstRow * bytesPerLine, bytesPerLine);
    }
    for (int i = 0; i < rowCount; ++i)
        keysToPixels(reinterpret_cast<quint32*>(bits + (firstRow + i) * bytesPerLine), area.width());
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
