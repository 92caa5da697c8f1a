#include "workspaces/picture/ImageGreyCopy.h"

#include <QVector>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>

namespace {

// Rows of one tile copied by one job; the row pointers are taken on the calling thread.
struct RowBand
{
    const uchar* from;
    uchar* to;
    qsizetype bytesPerLine;
    int count;
};

QVector<const uchar*> tileBits(const QMultiImage& image)
{
    QVector<const uchar*> bits;
    for (const QMultiImage::Tile& tile : image.tiles())
        bits.append(tile.image.constBits());
    return bits;
}

// The kinds of picture QMultiImage::toGray turns grey.
bool turnsGrey(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_Indexed8;
}

qint64 pixelCount(const QMultiImage& image)
{
    qint64 pixels = 0;
    for (const QMultiImage::Tile& tile : image.tiles())
        pixels += qint64(tile.image.width()) * tile.image.height();
    return pixels;
}

} // namespace

ImageGreyCopy::~ImageGreyCopy()
{
    waitForSpare();
}

QMultiImage ImageGreyCopy::greyOf(const QMultiImage& source)
{
    // Grey and one-bit scans have no grey copy of their own kind: they are made grey through 32 bits.
    QMultiImage readable = source;
    for (QMultiImage::Tile& tile : readable.tiles())
        if (!tile.image.isNull() && !turnsGrey(tile.image.format()))
            tile.image = tile.image.convertToFormat(QImage::Format_ARGB32);
    QMultiImage grey = readable.toGray();
    // Grey pixels are opaque (the comparer paints only colour bytes and keeps alpha).
    for (QMultiImage::Tile& tile : grey.tiles())
        if (tile.image.format() == QImage::Format_ARGB32 ||
            tile.image.format() == QImage::Format_ARGB32_Premultiplied)
            tile.image.reinterpretAsFormat(QImage::Format_RGB32);
    return grey;
}

bool ImageGreyCopy::sameLayout(const QMultiImage& to, const QMultiImage& from)
{
    if (to.tiles().size() != from.tiles().size())
        return false;
    for (auto it = from.tiles().constBegin(); it != from.tiles().constEnd(); ++it) {
        const auto other = to.tiles().constFind(it.key());
        if (other == to.tiles().constEnd() || other->image.size() != it->image.size() ||
            other->image.format() != it->image.format() || other->originX != it->originX ||
            other->originY != it->originY)
            return false;
    }
    return true;
}

void ImageGreyCopy::copyPixels(QMultiImage& to, const QMultiImage& from, bool parallel)
{
    constexpr int BandRows = 256;
    QVector<RowBand> bands;
    for (auto it = to.tiles().begin(); it != to.tiles().end(); ++it) {
        QImage& target = it->image;
        const QImage& source = from.tiles().find(it.key())->image;
        if (target.isNull())
            continue;
        // Detaches here, once, when another copy shares the pixels.
        uchar* toBits = target.bits();
        const uchar* fromBits = source.constBits();
        const qsizetype bytes = target.bytesPerLine();
        for (int first = 0; first < target.height(); first += BandRows)
            bands.append({fromBits + first * bytes, toBits + first * bytes, bytes,
                          qMin(BandRows, target.height() - first)});
    }
    const auto copy = [](const RowBand& band) {
        std::memcpy(band.to, band.from, size_t(band.bytesPerLine) * size_t(band.count));
    };
    if (parallel)
        QtConcurrent::blockingMap(bands, copy);
    else
        std::for_each(bands.cbegin(), bands.cend(), copy);
}

void ImageGreyCopy::restore(QMultiImage& shown, const QMultiImage& source)
{
    waitForSpare();
    if (m_grey.tiles().isEmpty() && !source.tiles().isEmpty()) {
        m_grey = greyOf(source);
        m_paper = ImagePaper::of(m_grey);
    }
    // The same buffers as after the last restore, and nothing written since: still the grey copy.
    if (m_clean && tileBits(shown) == m_cleanBits && sameLayout(shown, m_grey))
        return;
    m_clean = false;
    if (m_spareReady && sameLayout(m_spare, m_grey)) {
        std::swap(shown, m_spare);
        m_spareReady = false;
    } else {
        m_spareReady = false;
        if (!sameLayout(shown, m_grey))
            shown = m_grey.clone();
        else
            copyPixels(shown, m_grey, true);
    }
    m_cleanBits = tileBits(shown);
}

void ImageGreyCopy::restoreSpare(bool marked)
{
    waitForSpare();
    m_clean = !marked;
    if (!marked)
        return;
    if (m_grey.tiles().isEmpty() || pixelCount(m_grey) > m_sparePixelLimit) {
        m_spare = QMultiImage();
        m_spareReady = false;
        return;
    }
    // Only the worker touches the spare until waitForSpare.
    QMultiImage* spare = &m_spare;
    const QMultiImage grey = m_grey;
    if (sameLayout(m_spare, m_grey))
        m_spareWork = QtConcurrent::run([spare, grey] { copyPixels(*spare, grey, false); });
    else
        m_spareWork = QtConcurrent::run([spare, grey] { *spare = grey.clone(); });
    m_spareReady = true;
}

void ImageGreyCopy::reset()
{
    waitForSpare();
    m_grey = m_spare = QMultiImage();
    m_paper = ImagePaper();
    m_spareReady = false;
    m_clean = false;
    m_cleanBits.clear();
}

void ImageGreyCopy::waitForSpare()
{
    m_spareWork.waitForFinished();
}
