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
    int step;
    GreyHistogram counts;
};

constexpr int GreyRowsPerJob = 256;

void countGreys(GreyRows& band)
{
    band.counts.fill(0);
    const int width = band.image->width(), step = band.step;
    for (int y = band.first; y < band.first + band.count; y += step) {
        const uchar* pixel = band.image->constScanLine(y);
        for (int x = 0; x < width; x += step, pixel += 4 * step)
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
    pictures.erase(
        std::remove_if(pictures.begin(), pictures.end(), [](const QImage& p) { return p.isNull(); }),
        pictures.end());
    // The colour is always taken from a sample: the paper is much the most common colour.
    const int colourStep = sampleStep(pictures, SamplePixels);
    const int step = sampled ? colourStep : 1;
    QVector<GreyRows> bands;
    for (const QImage& picture : qAsConst(pictures))
        for (int first = 0; first < picture.height(); first += GreyRowsPerJob)
            bands.append({&picture, first, std::min(GreyRowsPerJob, picture.height() - first), step, {}});
    if (bands.isEmpty())
        return ImagePaper();
    poolMap(bands, countGreys);
    GreyHistogram counts{};
    for (const GreyRows& band : qAsConst(bands))
        for (size_t i = 0; i < counts.size(); ++i)
            counts[i] += band.counts[i];
    const int grey = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return ImagePaper(grey, meanColourOf(pictures, grey, colourStep));
}
