#include "VNLPdfPage.h"

#include "PdfEngine.h"
#include "PdfWordExtractor.h"
#include "VNLPdfCore.h"
#include "VNLPdfImagePool.h"

#include <cmath>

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

// Large page images drawn without the caller's pool (a single page, a print, an export) reuse the memory
// of those let go: fresh memory costs a fault and the kernel's clearing on every first touch, which for a
// plain page at 300 dpi takes longer than drawing it. Up to this much waits for the next large page.
constexpr qint64 PooledImageBytes = qint64(16) << 20;
constexpr qint64 SharedPoolIdleBytes = qint64(64) << 20;

VNLPdfImagePool& sharedPool()
{
    static VNLPdfImagePool pool(SharedPoolIdleBytes);
    return pool;
}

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
    if (qint64(width) * 4 * height < PooledImageBytes)
        return QImage(width, height, QImage::Format_ARGB32);
    const QImage image = sharedPool().take(width, height);
    return image.isNull() ? QImage(width, height, QImage::Format_ARGB32) : image;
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
    // Where the page covers the whole image, the threads that draw it whiten it too.
    if (destX <= 0 && destY <= 0 && qint64(destX) + destWidth >= image.width() &&
        qint64(destY) + destHeight >= image.height())
        flags |= contrava::pdfengine::RenderOnWhite;
    else
        image.fill(0xFFFFFFFF);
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
