#include "workspaces/picture/ImageGreyCopy.h"

#include "model/GPoolMap.h"

#include <QAtomicInt>
#include <QVector>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

constexpr int BandRows = 128;
constexpr QRgb Opaque = 0xff000000u;

// Rows of one tile made grey by one job; the row pointers are taken on the calling thread.
struct GreyBand
{
    const QImage* from;
    uchar* to;
    qsizetype toBytesPerLine;
    // The grey of each byte of an 8-bit tile.
    const QVector<QRgb>* greyTable;
    int first;
    int count;
};

QVector<const uchar*> tileBits(const QMultiImage& image)
{
    QVector<const uchar*> bits;
    for (const QMultiImage::Tile& tile : image.tiles())
        bits.append(tile.image.constBits());
    return bits;
}

qint64 pixelCount(const QMultiImage& image)
{
    qint64 pixels = 0;
    for (const QMultiImage::Tile& tile : image.tiles())
        pixels += qint64(tile.image.width()) * tile.image.height();
    return pixels;
}

bool is32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

QRgb greyPixel(int grey)
{
    return Opaque | QRgb(grey) * 0x010101u;
}

// The grey of every byte of an 8-bit picture: its own grey, or for an indexed one as the comparer reads it
// (an index past the table is black).
QVector<QRgb> greyTableOf(const QImage& image)
{
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const QVector<QRgb> table = image.colorTable();
    QVector<QRgb> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[i] = greyPixel(!indexed ? i : i < table.size() ? qGray(table[i]) : 0);
    return grey;
}

void greyOf32BitRows(const uchar* from, qsizetype fromBytesPerLine, uchar* to, qsizetype toBytesPerLine,
                     int width, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from + y * fromBytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(to + y * toBytesPerLine);
        for (int x = 0; x < width; ++x)
            out[x] = greyPixel(qGray(in[x]));
    }
}

void greyBand(const GreyBand& band)
{
    const QImage& from = *band.from;
    const int width = from.width();
    const qsizetype fromBytes = from.bytesPerLine();
    const uchar* rows = from.constScanLine(band.first);
    switch (from.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        greyOf32BitRows(rows, fromBytes, band.to, band.toBytesPerLine, width, band.count);
        return;
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
        for (int y = 0; y < band.count; ++y) {
            const uchar* in = rows + y * fromBytes;
            auto* out = reinterpret_cast<QRgb*>(band.to + y * band.toBytesPerLine);
            for (int x = 0; x < width; ++x)
                out[x] = (*band.greyTable)[in[x]];
        }
        return;
    default: {
        // Other kinds (one-bit scans, 16-bit grey, 24-bit colour) through 32 bits, one band at a time.
        QImage rowsOnly(rows, width, band.count, fromBytes, from.format());
        rowsOnly.setColorTable(from.colorTable());
        const QImage wide = rowsOnly.convertToFormat(QImage::Format_ARGB32);
        greyOf32BitRows(wide.constBits(), wide.bytesPerLine(), band.to, band.toBytesPerLine, width,
                        band.count);
        return;
    }
    }
}

// A new buffer of tens of millions of pixels would take one page fault per 4 KiB page as it is first written,
// and faults of several threads queue on the process's memory map: in large pages it takes 512 times fewer.
void preferLargePages(QImage& image)
{
#ifdef Q_OS_LINUX
    const auto pageSize = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = (quintptr(image.bits()) + pageSize - 1) / pageSize * pageSize;
    const auto end = (quintptr(image.bits()) + quintptr(image.sizeInBytes())) / pageSize * pageSize;
    if (pageSize > 0 && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(image);
#endif
}

// Same tiles at the same places, of the same sizes.
bool sameGeometry(const QMultiImage& a, const QMultiImage& b)
{
    if (a.tiles().size() != b.tiles().size())
        return false;
    for (auto it = b.tiles().constBegin(); it != b.tiles().constEnd(); ++it) {
        const auto other = a.tiles().constFind(it.key());
        if (other == a.tiles().constEnd() || other->image.size() != it->image.size() ||
            other->originX != it->originX || other->originY != it->originY)
            return false;
    }
    return true;
}

} // namespace

ImageGreyCopy::~ImageGreyCopy()
{
    waitForSpare();
}

QMultiImage ImageGreyCopy::greyOf(const QMultiImage& source)
{
    QMultiImage grey = source;
    greyInto(grey, source, true);
    return grey;
}

bool ImageGreyCopy::isGreyLayoutOf(const QMultiImage& shown, const QMultiImage& source)
{
    if (!sameGeometry(shown, source))
        return false;
    for (const QMultiImage::Tile& tile : shown.tiles())
        if (!tile.image.isNull() && tile.image.format() != QImage::Format_RGB32)
            return false;
    return true;
}

bool ImageGreyCopy::greyInto(QMultiImage& to, const QMultiImage& source, bool parallel,
                             const StopFunction& stop, const ProgressFunction& progress)
{
    if (!sameGeometry(to, source))
        to = source;
    QVector<GreyBand> bands;
    std::vector<std::unique_ptr<QVector<QRgb>>> tables;
    for (auto it = source.tiles().constBegin(); it != source.tiles().constEnd(); ++it) {
        const QImage& from = it->image;
        QImage& target = to.tiles()[it.key()].image;
        if (from.isNull()) {
            target = QImage();
            continue;
        }
        // A shared tile is not detached (that would copy pixels only to write over them): it gets its own.
        if (target.format() != QImage::Format_RGB32 || target.size() != from.size() || !target.isDetached()) {
            target = QImage(from.size(), QImage::Format_RGB32);
            if (target.isNull())
                return false;
            preferLargePages(target);
        }
        const QVector<QRgb>* greyTable = nullptr;
        if (from.format() == QImage::Format_Indexed8 || from.format() == QImage::Format_Grayscale8) {
            tables.push_back(std::make_unique<QVector<QRgb>>(greyTableOf(from)));
            greyTable = tables.back().get();
        }
        uchar* bits = target.bits();
        const qsizetype bytes = target.bytesPerLine();
        for (int first = 0; first < from.height(); first += BandRows)
            bands.append({&from, bits + first * bytes, bytes, greyTable, first,
                          std::min(BandRows, from.height() - first)});
    }
    std::atomic<bool> stopped{false};
    QAtomicInt done;
    const int total = bands.size();
    const auto work = [&](const GreyBand& band) {
        if (stopped.load() || (stop && stop())) {
            stopped = true;
            return;
        }
        greyBand(band);
        if (progress)
            progress(done.fetchAndAddRelaxed(1) + 1, total);
    };
    if (parallel)
        poolMap(bands, work);
    else
        std::for_each(bands.cbegin(), bands.cend(), work);
    return !stopped.load();
}

bool ImageGreyCopy::restore(QMultiImage& shown, const QMultiImage& source, const StopFunction& stop,
                            const ProgressFunction& progress)
{
    waitForSpare();
    m_source = source;
    // The same buffers as after the last restore, and nothing written since: still the grey copy.
    if (m_clean && tileBits(shown) == m_cleanBits && isGreyLayoutOf(shown, source))
        return true;
    m_clean = false;
    m_cleanBits.clear();
    if (m_spareReady && isGreyLayoutOf(m_spare, source)) {
        std::swap(shown, m_spare);
        m_spareReady = false;
    } else {
        m_spareReady = false;
        if (!greyInto(shown, source, true, stop, progress))
            return false;
    }
    if (!m_paperFound) {
        m_paper = ImagePaper::of(shown);
        m_paperFound = true;
    }
    m_cleanBits = tileBits(shown);
    return true;
}

void ImageGreyCopy::restoreSpare(bool marked)
{
    waitForSpare();
    m_clean = !marked;
    if (!marked)
        return;
    if (m_source.tiles().isEmpty() || pixelCount(m_source) > m_sparePixelLimit) {
        m_spare = QMultiImage();
        m_spareReady = false;
        return;
    }
    // Only the worker touches the spare until waitForSpare.
    QMultiImage* spare = &m_spare;
    const QMultiImage source = m_source;
    m_spareWork = QtConcurrent::run([spare, source] { greyInto(*spare, source, false); });
    m_spareReady = true;
}

void ImageGreyCopy::reset()
{
    waitForSpare();
    m_source = m_spare = QMultiImage();
    m_paper = ImagePaper();
    m_paperFound = false;
    m_spareReady = false;
    m_clean = false;
    m_cleanBits.clear();
}

void ImageGreyCopy::waitForSpare()
{
    m_spareWork.waitForFinished();
}
