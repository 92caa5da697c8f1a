#include "compare/ImagePaper.h"

#include "model/GPoolMap.h"
#include "raster/QMultiImage.h"

#include <QImage>
#include <QVector>

#include <algorithm>
#include <array>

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
    poolMap(bands, countGreys);
    GreyHistogram counts{};
    for (const GreyRows& band : qAsConst(bands))
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] += band.counts[i];
    return ImagePaper(int(std::max_element(counts.begin(), counts.end()) - counts.begin()));
}
