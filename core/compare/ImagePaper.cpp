#include "compare/ImagePaper.h"

#include "raster/QMultiImage.h"

#include <QImage>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QVector>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace {

using GreyHistogram = std::array<qint64, 256>;

// Rows of one tile counted by one job, into a histogram of its own.
struct GreyRows
{
    const QImage* image;
    int first;
    int count;
    GreyHistogram counts;
};

constexpr int GreyRowsPerJob = 256;

void countGreys(GreyRows& band)
{
    band.counts.fill(0);
    const int width = band.image->width();
    for (int y = band.first; y < band.first + band.count; ++y) {
        const uchar* pixel = band.image->constScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4)
            ++band.counts[size_t(ImagePaper::greyOf(pixel))];
    }
}

// Counts every band on the global pool. The caller counts too, so that this ends also when called from a
// busy pool or from a pool thread; workers the pool has not started by then are taken back.
void countAll(QVector<GreyRows>& bands)
{
    // Detached here, once: the workers only index into the bands.
    GreyRows* rows = bands.data();
    const int total = bands.size();
    std::atomic<int> next{0};
    const auto count = [rows, total, &next] {
        for (int i = next++; i < total; i = next++)
            countGreys(rows[i]);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore finished;
    std::vector<std::unique_ptr<QRunnable>> workers;
    const int helpers = std::min(QThread::idealThreadCount(), total) - 1;
    for (int i = 0; i < helpers; ++i) {
        workers.emplace_back(QRunnable::create([&count, &finished] {
            count();
            finished.release();
        }));
        workers.back()->setAutoDelete(false);
        pool->start(workers.back().get());
    }
    count();
    int pending = 0;
    for (auto& worker : workers)
        if (!pool->tryTake(worker.get()))
            ++pending;
    finished.acquire(pending);
}

} // namespace

ImagePaper ImagePaper::of(const QMultiImage& image)
{
    // Tiles that are not 32-bit are counted as the comparer sees them, converted.
    QVector<QImage> pictures;
    for (const QMultiImage::Tile& tile : image.tiles()) {
        if (tile.image.isNull() || tile.image.width() <= 0 || tile.image.height() <= 0)
            continue;
        const QImage::Format format = tile.image.format();
        const bool is32Bit = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied;
        pictures.append(is32Bit ? tile.image : tile.image.convertToFormat(QImage::Format_ARGB32));
    }
    QVector<GreyRows> bands;
    for (const QImage& picture : qAsConst(pictures)) {
        if (picture.isNull())
            continue;
        for (int first = 0; first < picture.height(); first += GreyRowsPerJob)
            bands.append({&picture, first, std::min(GreyRowsPerJob, picture.height() - first), {}});
    }
    if (bands.isEmpty())
        return ImagePaper();
    countAll(bands);
    GreyHistogram counts{};
    for (const GreyRows& band : qAsConst(bands))
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] += band.counts[i];
    return ImagePaper(int(std::max_element(counts.begin(), counts.end()) - counts.begin()));
}
