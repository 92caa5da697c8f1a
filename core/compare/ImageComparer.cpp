#include "compare/ImageComparer.h"

#include "compare/IDWGCompareOptions.h"
#include "compare/ImageCompareThread.h"
#include "compare/ImageCompareWork.h"
#include "compare/ImagePaper.h"
#include "geometry/GBoxTree2d.h"
#include "raster/QImageToMat.h"
#include "raster/QMultiImage.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <cstdint>

using HarlDiffer::Box2d;

namespace {

constexpr double kComparerTolerance = 0.0010123456789;

struct PreparedTile
{
    Box2d box;
    // The tile's pixels in its own picture (y down), unshifted.
    QRect rect;
    cv::Mat pixels;
};

bool is32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Every tile with pixels, its box in the y-up space and a view onto its own buffer. Runs on the calling
// thread: bits() detaches a shared tile here, once, so the workers paint the picture the multi-image holds.
std::vector<PreparedTile> prepare(QMultiImage& image)
{
    std::vector<PreparedTile> tiles;
    for (QMultiImage::Tile& tile : image.tiles()) {
        if (tile.image.isNull() || tile.image.width() <= 0 || tile.image.height() <= 0)
            continue;
        if (!is32Bit(tile.image.format()))
            tile.image = tile.image.convertToFormat(QImage::Format_ARGB32);
        if (tile.image.isNull() || !tile.image.bits())
            continue;
        const double x = tile.originX, y = tile.originY, w = tile.image.width(), h = tile.image.height();
        tiles.push_back({Box2d(x, -y - h, x + w, -y),
                         QRect(tile.originX, tile.originY, tile.image.width(), tile.image.height()),
                         QImageToMat(tile.image)});
    }
    return tiles;
}

// The options' selection rectangle holds left, top, width and height; an improper box means none.
Box2d selectionBox(const IDWGCompareOptions& options)
{
    const Box2d r = options.getSelectRect();
    Box2d box;
    box.minx = r.minx;
    box.miny = r.miny - r.maxy;
    box.maxx = r.minx + r.maxx;
    box.maxy = r.miny;
    const bool proper = std::isfinite(box.minx) && std::isfinite(box.miny) && std::isfinite(box.maxx) &&
                        std::isfinite(box.maxy) && box.minx < box.maxx && box.miny < box.maxy;
    return proper ? box : Box2d();
}

ImageCompareItem itemOf(const Box2d& selection, int flags)
{
    ImageCompareItem item;
    item.selection = selection;
    item.show1 = flags & ImageComparer::ShowImage1;
    item.show2 = flags & ImageComparer::ShowImage2;
    return item;
}

Box2d pixelBox(const QRect& r)
{
    return Box2d(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// A picture's tiles indexed by their pixels in the picture (y down), for pixelsOf.
void indexPixels(GBoxTree2d& tree, const std::vector<PreparedTile>& tiles)
{
    for (size_t i = 0; i < tiles.size(); ++i)
        tree.add(pixelBox(tiles[i].rect), reinterpret_cast<void*>(uintptr_t(i + 1)));
}

// The distances from paper of a picture's pixels in `span`, row by row; 0 where it has no pixel.
std::vector<uchar> pixelsOf(const GBoxTree2d& tree, const std::vector<PreparedTile>& tiles,
                            const ImagePaper& paper, const QRect& span)
{
    std::vector<uchar> out(size_t(span.width()) * size_t(span.height()), 0);
    for (void* found : tree.search(pixelBox(span))) {
        const PreparedTile& tile = tiles[size_t(reinterpret_cast<uintptr_t>(found)) - 1];
        const QRect part = span & tile.rect;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uchar* px =
                tile.pixels.ptr<uchar>(y - tile.rect.top()) + 4 * (part.left() - tile.rect.left());
            uchar* to =
                out.data() + size_t(y - span.top()) * size_t(span.width()) + (part.left() - span.left());
            for (int x = part.left(); x <= part.right(); ++x, px += 4)
                *to++ = uchar(paper.distance(px));
        }
    }
    return out;
}

// A picture's pixels in the band PlaceTolerance wide around a rectangle of its pixels.
ImagePixelBand bandAround(const GBoxTree2d& tree, const std::vector<PreparedTile>& tiles,
                          const ImagePaper& paper, const QRect& rect)
{
    constexpr int t = ImageComparer::PlaceTolerance;
    const int w = rect.width(), h = rect.height();
    ImagePixelBand band;
    band.width = w;
    band.height = h;
    band.thickness = t;
    band.top = pixelsOf(tree, tiles, paper, QRect(rect.left() - t, rect.top() - t, w + 2 * t, t));
    band.bottom = pixelsOf(tree, tiles, paper, QRect(rect.left() - t, rect.top() + h, w + 2 * t, t));
    band.left = pixelsOf(tree, tiles, paper, QRect(rect.left() - t, rect.top(), t, h));
    band.right = pixelsOf(tree, tiles, paper, QRect(rect.left() + w, rect.top(), t, h));
    return band;
}

// The pairs of overlapping tiles (image 2's boxes shifted already); per tile, the overlaps (tile-local
// pixels) of all its pairs. Each pair carries both pictures' pixels around its overlap as they are before
// anything is painted.
void addPairs(ImageCompareContext& ctx, const std::vector<PreparedTile>& tiles1,
              const std::vector<PreparedTile>& tiles2, const Box2d& selection, int flags,
              std::vector<std::vector<QRect>>& overlaps1, std::vector<std::vector<QRect>>& overlaps2)
{
    GBoxTree2d tree;
    for (size_t i = 0; i < tiles1.size(); ++i)
        tree.add(tiles1[i].box, reinterpret_cast<void*>(uintptr_t(i + 1)));
    GBoxTree2d pixels1, pixels2;
    indexPixels(pixels1, tiles1);
    indexPixels(pixels2, tiles2);
    for (size_t j = 0; j < tiles2.size(); ++j) {
        const Box2d& shifted = tiles2[j].box;
        for (void* found : tree.search(shifted)) {
            const size_t i = size_t(reinterpret_cast<uintptr_t>(found)) - 1;
            const Box2d ov = tiles1[i].box.Intersected(shifted, kComparerTolerance);
            if (ov.IsEmpty())
                continue;
            ImageCompareItem item = itemOf(selection, flags);
            item.tile1Box = tiles1[i].box;
            item.tile2Box = shifted;
            item.tile1Pixels = tiles1[i].pixels;
            item.tile2Pixels = tiles2[j].pixels;
            item.tile1 = int(i);
            item.tile2 = int(j);
            QRect in1, in2;
            // A pair that shares no whole pixel has nothing to compare.
            if (!ImageCompareGeometry::pairViews(ov, item, in1, in2))
                continue;
            overlaps1[i].push_back(in1);
            overlaps2[j].push_back(in2);
            item.around1 = bandAround(pixels1, tiles1, ctx.paper1, in1.translated(tiles1[i].rect.topLeft()));
            item.around2 = bandAround(pixels2, tiles2, ctx.paper2, in2.translated(tiles2[j].rect.topLeft()));
            ctx.items.push_back(std::move(item));
        }
    }
}

// The parts of each tile that no tile of the other picture covers: ink there is ink only in its own picture
// (a smaller picture, or one moved partly or wholly away). Within the selection, when there is one.
void addLoneParts(ImageCompareContext& ctx, const std::vector<PreparedTile>& tiles, bool first,
                  const std::vector<std::vector<QRect>>& overlaps, const Box2d& selection, int flags)
{
    const bool select = !selection.IsNull();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const PreparedTile& tile = tiles[i];
        const QRect whole(0, 0, tile.pixels.cols, tile.pixels.rows);
        const QRect region =
            select ? ImageCompareGeometry::view(selection.Intersected(tile.box, kComparerTolerance), tile.box,
                                                tile.pixels.cols, tile.pixels.rows)
                   : whole;
        std::vector<QRect> parts = ImageCompareGeometry::uncovered(region, overlaps[i]);
        if (parts.empty())
            continue;
        ImageCompareItem item = itemOf(selection, flags);
        (first ? item.tile1Box : item.tile2Box) = tile.box;
        (first ? item.tile1Pixels : item.tile2Pixels) = tile.pixels;
        (first ? item.tile1 : item.tile2) = int(i);
        item.uncovered = std::move(parts);
        ctx.items.push_back(std::move(item));
    }
}

} // namespace

ImageComparer::ImageComparer(QObject* parent) : QObject(parent) {}

ImageComparer::~ImageComparer() = default;

void ImageComparer::compare(QMultiImage& image1, const IDWGCompareOptions& options, QMultiImage& image2,
                            int flags)
{
    m_painted1 = m_painted2 = false;
    if ((flags & (ShowImage1 | ShowImage2)) == 0)
        return;
    const HarlDiffer::Point2d offset = options.getOffset();
    // An offset that is no number places image 2 nowhere: nothing overlaps.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    std::vector<PreparedTile> tiles1 = prepare(image1);
    std::vector<PreparedTile> tiles2 = prepare(image2);
    for (PreparedTile& tile : tiles2)
        tile.box.Translate(offset.x, -offset.y);

    ImageCompareContext ctx;
    ctx.comparer = this;
    ctx.stop = m_stop;
    ctx.paper1 = m_paper1 >= 0 ? ImagePaper(m_paper1) : ImagePaper::of(image1);
    ctx.paper2 = m_paper2 >= 0 ? ImagePaper(m_paper2) : ImagePaper::of(image2);
    const Box2d selection = selectionBox(options);
    std::vector<std::vector<QRect>> overlaps1(tiles1.size()), overlaps2(tiles2.size());
    addPairs(ctx, tiles1, tiles2, selection, flags, overlaps1, overlaps2);
    if (flags & ShowImage1)
        addLoneParts(ctx, tiles1, true, overlaps1, selection, flags);
    if (flags & ShowImage2)
        addLoneParts(ctx, tiles2, false, overlaps2, selection, flags);
    ctx.total = int(ctx.items.size());
    if (ctx.items.empty())
        return;
    for (size_t i = 0; i < tiles1.size(); ++i)
        ctx.tile1Locks.push_back(std::make_unique<QMutex>());
    for (size_t j = 0; j < tiles2.size(); ++j)
        ctx.tile2Locks.push_back(std::make_unique<QMutex>());

    const int count = m_workerCount > 0 ? m_workerCount : QThread::idealThreadCount() + 1;
    QSemaphore finished;
    std::vector<std::unique_ptr<ImageCompareThread>> workers;
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int i = 0; i < count; ++i) {
        workers.push_back(std::make_unique<ImageCompareThread>(&ctx, &finished));
        workers.back()->setAutoDelete(false);
        pool->start(workers.back().get());
    }
    // The caller works too, so a comparison started from a busy pool (or a pool thread) still ends; workers
    // the pool has not started by then are taken back. Only this comparison's own workers are waited for.
    while (const ImageCompareItem* item = ctx.take())
        ctx.handle(*item);
    int pending = 0;
    for (auto& worker : workers)
        if (!pool->tryTake(worker.get()))
            ++pending;
    finished.acquire(pending);
    m_painted1 = ctx.painted1.loadRelaxed() != 0;
    m_painted2 = ctx.painted2.loadRelaxed() != 0;
}
