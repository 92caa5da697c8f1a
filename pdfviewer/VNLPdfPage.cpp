#include "VNLPdfPage.h"

#include "PdfWordExtractor.h"
#include "VNLPdfCore.h"
#include "VNLPdfImagePool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <vector>

struct VNLPdfPage::Private
{
    int number = -1;
    void* page = nullptr;
    QTransform matrix;
    QList<VNLPdfText> words;
};

namespace {

// Images above this many bytes are refused (a null image) rather than attempted.
constexpr qint64 MaxImageBytes = qint64(1) << 30;

// Engine bitmap layout with the byte order of QImage::Format_ARGB32 (B, G, R, A in memory).
constexpr int BitmapBGRA = 4;

bool usableImageSize(int width, int height)
{
    return width > 0 && height > 0 && qint64(width) * height * 4 <= MaxImageBytes;
}

// Large page images (a zoomed page runs to tens of megabytes) lie in memory the kernel may back with
// 2 MiB pages: fresh 4 KiB pages cost one fault each on first touch, which on some machines (virtual
// ones above all) takes longer than drawing the page.
constexpr qint64 HugePageBytes = qint64(2) << 20;
constexpr qint64 HugePageImageBytes = qint64(16) << 20;

// Sizes that do not fit an int (or are not numbers) cannot be an image.
bool wholePixels(double width, double height, int* w, int* h)
{
    if (!(width >= 1 && height >= 1 && width < 2147483647.0 && height < 2147483647.0))
        return false;
    *w = int(std::trunc(width));
    *h = int(std::trunc(height));
    return true;
}

QImage newPageImage(int width, int height)
{
    const qint64 stride = qint64(width) * 4;
    const qint64 bytes = stride * height;
    if (bytes < HugePageImageBytes)
        return QImage(width, height, QImage::Format_ARGB32);
    const qint64 rounded = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* memory = std::aligned_alloc(size_t(HugePageBytes), size_t(rounded));
    if (!memory)
        return QImage(width, height, QImage::Format_ARGB32);
    madvise(memory, size_t(rounded), MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(memory), width, height, int(stride), QImage::Format_ARGB32, std::free,
                  memory);
}

// A large page image is whitened in bands on several threads: the first touch of its memory, where the
// kernel clears each page, costs as much as the fill itself, and one thread would pay both for a page
// that the engine then draws on four.
constexpr qint64 ParallelFillBytes = qint64(16) << 20;
constexpr int MaxFillThreads = 4;

void fillWhite(QImage& image)
{
    const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
    const int threads = std::min<int>(MaxFillThreads, int(std::max(1u, std::thread::hardware_concurrency())));
    if (bytes < ParallelFillBytes || threads < 2 || image.depth() != 32) {
        image.fill(0xFFFFFFFF);
        return;
    }
    uchar* bits = image.bits();
    const qint64 stride = image.bytesPerLine();
    const int rows = (image.height() + threads - 1) / threads;
    const auto fillRows = [bits, stride, rows, height = image.height()](int band) {
        const int top = band * rows;
        const int count = std::min(rows, height - top);
        if (count > 0)
            std::fill_n(bits + top * stride, count * stride, uchar(0xFF));
    };
    std::vector<std::thread> helpers;
    for (int band = 1; band < threads; ++band) {
        try {
            helpers.emplace_back(fillRows, band);
        } catch (const std::system_error&) {
            fillRows(band); // no thread to be had: fill the band here
        }
    }
    fillRows(0);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

VNLPdfPage::VNLPdfPage() = default;

VNLPdfPage VNLPdfPage::loaded(int number, void* handle, const QTransform& flip)
{
    VNLPdfPage page;
    page.d = std::make_shared<Private>();
    page.d->number = number;
    page.d->page = handle;
    page.d->matrix = flip;
    return page;
}

bool VNLPdfPage::isEmpty() const
{
    return !d;
}

void VNLPdfPage::clear()
{
    d.reset();
}

int VNLPdfPage::number() const
{
    return d ? d->number : -1;
}

void* VNLPdfPage::handle() const
{
    return d ? d->page : nullptr;
}

QTransform VNLPdfPage::matrix() const
{
    return d ? d->matrix : QTransform();
}

QRectF VNLPdfPage::rect() const
{
    if (!d)
        return QRectF(0, 0, 0, 0);
    VNLPdfCore* core = VNLPdfCore::getInstance();
    return QRectF(0, 0, core->fPDFGetPageWidth(d->page), core->fPDFGetPageHeight(d->page));
}

QSizeF VNLPdfPage::size() const
{
    if (!d)
        return QSizeF(-1, -1);
    VNLPdfCore* core = VNLPdfCore::getInstance();
    return QSizeF(core->fPDFGetPageWidth(d->page), core->fPDFGetPageHeight(d->page));
}

QImage VNLPdfPage::renderToImage(double scale) const
{
    if (!d)
        return QImage();
    const QSizeF points = size();
    return renderToImage(points.width() * scale, points.height() * scale, 1);
}

QImage VNLPdfPage::renderToImage(double scale, VNLPdfImagePool* pool) const
{
    if (!pool)
        return renderToImage(scale);
    if (!d)
        return QImage();
    const QSizeF points = size();
    int w = 0, h = 0;
    if (!wholePixels(points.width() * scale, points.height() * scale, &w, &h) || !usableImageSize(w, h))
        return QImage();
    return drawInto(pool->take(w, h), 0, 0, w, h, 0, 0, w, h, w, h, 1);
}

QImage VNLPdfPage::renderToImage(double width, double height, int flags) const
{
    int w = 0, h = 0;
    if (!wholePixels(width, height, &w, &h))
        return QImage();
    return renderToImage(0, 0, w, h, 0, 0, w, h, w, h, flags);
}

QImage VNLPdfPage::renderToImage(int destX, int destY, int destWidth, int destHeight, int windowLeft,
                                 int windowTop, int windowWidth, int windowHeight, int fullWidth,
                                 int fullHeight, int flags) const
{
    if (!d || !usableImageSize(destWidth, destHeight))
        return QImage();
    return drawInto(newPageImage(destWidth, destHeight), destX, destY, destWidth, destHeight, windowLeft,
                    windowTop, windowWidth, windowHeight, fullWidth, fullHeight, flags);
}

QImage VNLPdfPage::drawInto(QImage image, int destX, int destY, int destWidth, int destHeight, int windowLeft,
                            int windowTop, int windowWidth, int windowHeight, int fullWidth, int fullHeight,
                            int flags) const
{
    if (image.isNull())
        return QImage();
    fillWhite(image);
    VNLPdfCore* core = VNLPdfCore::getInstance();
    // The engine draws straight into the image's pixels.
    void* bitmap = core->fPDFBitmapCreateEx(image.width(), image.height(), BitmapBGRA, image.bits(),
                                            image.bytesPerLine());
    if (!bitmap)
        return QImage();
    core->fPDFRenderPageBitmap(bitmap, d->page, destX, destY, destWidth, destHeight, windowLeft, windowTop,
                               windowWidth, windowHeight, fullWidth, fullHeight, 0, flags);
    core->fPDFBitmapDestroy(bitmap);
    return image;
}

QList<VNLPdfLink> VNLPdfPage::links() const
{
    QList<VNLPdfLink> result;
    if (!d)
        return result;
    VNLPdfCore* core = VNLPdfCore::getInstance();
    int position = 0;
    void* link = nullptr;
    while (core->fPDFLinkEnumerate(d->page, &position, &link)) {
        VNLPdfRect r;
        if (!core->fPDFLinkGetAnnotRect(link, &r))
            continue;
        const QPointF p1 = d->matrix.map(QPointF(r.left, r.top));
        const QPointF p2 = d->matrix.map(QPointF(r.right, r.bottom));
        result.append({link, QRectF(p1, QSizeF(p2.x() - p1.x(), p2.y() - p1.y()))});
    }
    return result;
}

QList<VNLPdfText> VNLPdfPage::texts(const QRectF& area) const
{
    if (!d)
        return {};
    if (d->words.isEmpty())
        d->words = contrava::pdf::extractWords(d->page, d->matrix);
    if (area.width() == 0 && area.height() == 0)
        return d->words;
    QList<VNLPdfText> hits;
    for (const VNLPdfText& word : qAsConst(d->words)) {
        if (word.rect.intersects(area))
            hits.append(word);
    }
    return hits;
}
