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

// The mean colour of the pixels of this grey, on every step-th pixel of every step-th row; the grey itself
// when none is met.
QRgb meanColourOf(const QVector<QImage>& pictures, int grey, int step)
{
    qint64 sums[3] = {0, 0, 0}, count = 0;
    for (const QImage& picture : pictures)
        for (int y = 0; y < picture.height(); y += step) {
            const uchar* pixel = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); x += step, pixel += 4 * step)
                if (ImagePaper::greyOf(pixel) == grey) {
                    for (int c = 0; c < 3; ++c)
                        sums[c] += pixel[c];
                    ++count;
                }
        }
    if (count == 0)
        return qRgb(grey, grey, grey);
    return qRgb(int(sums[2] / count), int(sums[1] / count), int(sums[0] / count));
}

// The least power of two n (up to a band's rows) for which every n-th pixel of every n-th row is at most
// about `wanted` pixels.
int sampleStep(const QVector<QImage>& pictures, qint64 wanted)
{
    qint64 pixels = 0;
    for (const QImage& picture : pictures)
        pixels += qint64(picture.width()) * picture.height();
    int step = 1;
    while (step < GreyRowsPerJob && pixels > wanted * step * step)
        step *= 2;
    return step;
}

// Every n-th pixel of every n-th row, in the picture's own format.
QImage everyNth(const QImage& picture, int n)
{
    return picture.scaled((picture.width() + n - 1) / n, (picture.height() + n - 1) / n,
                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

ImagePaper ImagePaper::of(const QMultiImage& image)
{
    return find(image, false);
}

ImagePaper ImagePaper::sampled(const QMultiImage& image)
{
    return find(image, true);
}

ImagePaper ImagePaper::find(const QMultiImage& image, bool sampled)
{
    QVector<QImage> tiles;
    for (const QMultiImage::Tile& tile : image.tiles())
        if (!tile.image.isNull() && tile.image.width() > 0 && tile.image.height() > 0)
            tiles.append(tile.image);
    // The colour is always taken from a sample: the paper is much the most common colour.
    const int step = sampleStep(tiles, SamplePixels);
    // Tiles that are not 32-bit are counted as the comparer sees them, converted; a sample is taken before
    // that, so that a grey or one-bit picture is not converted whole for a few of its pixels.
    QVector<QImage> pictures;
    for (const QImage& tile : qAsConst(tiles)) {
        const QImage picture = sampled && step > 1 ? everyNth(tile, step) : tile;
        const QImage::Format format = picture.format();
        const bool is32Bit = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied;
        const QImage converted = is32Bit ? picture : picture.convertToFormat(QImage::Format_ARGB32);
        if (!converted.isNull())
            pictures.append(converted);
    }
    QVector<GreyRows> bands;
    for (const QImage& picture : qAsConst(pictures))
        for (int first = 0; first < picture.height(); first += GreyRowsPerJob)
            bands.append({&picture, first, std::min(GreyRowsPerJob, picture.height() - first), {}});
    if (bands.isEmpty())
        return ImagePaper();
    poolMap(bands, countGreys);
    GreyHistogram counts{};
    for (const GreyRows& band : qAsConst(bands))
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] += band.counts[i];
    const int grey = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return ImagePaper(grey, meanColourOf(pictures, grey, sampled ? 1 : step));
}
