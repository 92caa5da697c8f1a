// Bitmaps over caller memory and rendering a window of a page into them.
#include "PdfEngine.h"
#include "PdfHandleRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace contrava::pdfengine {
namespace {

// Bitmap layouts as the callers number them.
enum BitmapFormat
{
    FormatGray = 1,
    FormatBGR = 2,
    FormatBGRx = 3,
    FormatBGRA = 4,
};

// Larger bitmaps are refused rather than attempted: 1 GiB of pixels.
constexpr std::int64_t MaxBitmapBytes = std::int64_t(1) << 30;

struct BitmapRecord : HandleRecord
{
    BitmapRecord() : HandleRecord(HandleKind::Bitmap) {}
    int width = 0;
    int height = 0;
    int stride = 0;
    int format = FormatBGRA;
    unsigned char* buffer = nullptr;
    std::unique_ptr<unsigned char[]> owned;
};

int bytesPerPixel(int format)
{
    switch (format) {
    case FormatGray:
        return 1;
    case FormatBGR:
        return 3;
    case FormatBGRx:
    case FormatBGRA:
        return 4;
    default:
        return 0;
    }
}

std::shared_ptr<BitmapRecord> findBitmap(void* bitmap)
{
    return HandleRegistry::instance().get<BitmapRecord>(bitmap, HandleKind::Bitmap);
}

struct PixelRect
{
    int x0, y0, x1, y1;
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

PixelRect clipToBitmap(const BitmapRecord& bitmap, std::int64_t x, std::int64_t y, std::int64_t w,
                       std::int64_t h)
{
    PixelRect r;
    r.x0 = int(std::clamp<std::int64_t>(x, 0, bitmap.width));
    r.y0 = int(std::clamp<std::int64_t>(y, 0, bitmap.height));
    r.x1 = int(std::clamp<std::int64_t>(x + w, 0, bitmap.width));
    r.y1 = int(std::clamp<std::int64_t>(y + h, 0, bitmap.height));
    return r;
}

// Page (MuPDF space) to device pixels: the whole page, turned by quarter turns, scaled to full width by
// full height. When the window is drawn at its own size the device space stays that of the whole
// rendering and only the pixmap moves (offset), so tiles match the whole page pixel for pixel; otherwise
// the window is scaled onto the destination rectangle.
fz_matrix windowMatrix(const fz_rect& bounds, const RenderWindow& w, int* offsetX, int* offsetY)
{
    fz_matrix m = fz_translate(-bounds.x0, -bounds.y0);
    m = fz_concat(m, fz_rotate(float(90 * (((w.rotation % 4) + 4) % 4))));
    const fz_rect turned = fz_transform_rect(bounds, m);
    m = fz_concat(m, fz_translate(-turned.x0, -turned.y0));
    const double turnedWidth = std::max(double(turned.x1 - turned.x0), 1e-6);
    const double turnedHeight = std::max(double(turned.y1 - turned.y0), 1e-6);
    m = fz_concat(m, fz_scale(float(w.fullWidth / turnedWidth), float(w.fullHeight / turnedHeight)));
    if (w.destWidth == w.windowWidth && w.destHeight == w.windowHeight) {
        *offsetX = w.windowLeft - w.destX;
        *offsetY = w.windowTop - w.destY;
        return m;
    }
    *offsetX = *offsetY = 0;
    m = fz_concat(m, fz_translate(float(-w.windowLeft), float(-w.windowTop)));
    m = fz_concat(m, fz_scale(float(double(w.destWidth) / w.windowWidth),
                              float(double(w.destHeight) / w.windowHeight)));
    return fz_concat(m, fz_translate(float(w.destX), float(w.destY)));
}

struct DrawTarget
{
    unsigned char* samples;
    int x, y, width, height, stride, format;
    bool onWhite; // whitened before drawing
};

// What is drawn: the page itself, or a display list recorded from it (then scissor, in page space,
// skips what lies outside the target).
struct DrawSource
{
    fz_page* page;
    fz_display_list* list;
    bool annotations;
    fz_rect scissor;
};

// Plain values only between fz_try and fz_catch (see ContravaMuPDF.h).
bool drawInto(fz_context* ctx, const DrawSource* source, fz_matrix ctm, const DrawTarget* target)
{
    fz_pixmap* pixmap = nullptr;
    fz_device* device = nullptr;
    bool drawn = true;
    fz_var(pixmap);
    fz_var(device);
    fz_try(ctx)
    {
        fz_colorspace* colorspace = target->format == FormatGray ? fz_device_gray(ctx) : fz_device_bgr(ctx);
        const int alpha = target->format == FormatBGRA || target->format == FormatBGRx ? 1 : 0;
        pixmap = fz_new_pixmap_with_data(ctx, colorspace, target->width, target->height, nullptr, alpha,
                                         target->stride, target->samples);
        pixmap->x = target->x;
        pixmap->y = target->y;
        if (target->onWhite)
            fz_clear_pixmap_with_value(ctx, pixmap, 255);
        // The draw device takes the context's minimum when it is made.
        fz_set_graphics_min_line_width(ctx, MinStrokePixels);
        device = fz_new_draw_device(ctx, ctm, pixmap);
        if (source->list)
            fz_run_display_list(ctx, source->list, device, fz_identity, source->scissor, nullptr);
        else if (source->annotations)
            fz_run_page(ctx, source->page, device, fz_identity, nullptr);
        else
            fz_run_page_contents(ctx, source->page, device, fz_identity, nullptr);
        fz_close_device(ctx, device);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx)
    {
        qCWarning(lcPdfEngine, "PDF page drawn only in part: %s", fz_caught_message(ctx));
        drawn = false;
    }
    return drawn;
}

fz_display_list* recordPage(fz_context* ctx, fz_page* page, bool annotations)
{
    fz_display_list* list = nullptr;
    fz_var(list);
    fz_try(ctx) list = annotations ? fz_new_display_list_from_page(ctx, page)
                                   : fz_new_display_list_from_page_contents(ctx, page);
    fz_catch(ctx)
    {
        qCWarning(lcPdfEngine, "Cannot read a PDF page for drawing: %s", fz_caught_message(ctx));
        list = nullptr;
    }
    return list;
}

// Large renderings are drawn in horizontal bands on several threads from one display list, a band for
// every few million pixels: the threads meet on the engine's locks for each glyph and allocation, which a
// light page (mostly text) pays for more than it gains from a further thread.
constexpr std::int64_t ParallelPixels = 6000000;
constexpr std::int64_t PixelsPerBand = 4000000;
constexpr int MinBandRows = 256;
constexpr int MaxBands = 4;

int bandCount(const DrawTarget& target)
{
    const std::int64_t pixels = std::int64_t(target.width) * target.height;
    if (pixels < ParallelPixels)
        return 1;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = int(std::min<std::int64_t>(MaxBands, pixels / PixelsPerBand));
    return std::clamp(std::min(cores, wanted), 1, std::max(1, target.height / MinBandRows));
}

void drawInBands(fz_context* ctx, fz_display_list* list, fz_matrix ctm, const DrawTarget& whole, int bands)
{
    const fz_matrix toPage = fz_invert_matrix(ctm);
    const int rows = (whole.height + bands - 1) / bands;
    std::vector<DrawTarget> targets;
    std::vector<DrawSource> sources;
    for (int top = 0; top < whole.height; top += rows) {
        DrawTarget band = whole;
        band.samples += std::int64_t(top) * whole.stride;
        band.y += top;
        band.height = std::min(rows, whole.height - top);
        targets.push_back(band);
        const fz_rect area = fz_make_rect(float(band.x), float(band.y), float(band.x + band.width),
                                          float(band.y + band.height));
        sources.push_back({nullptr, list, false, fz_transform_rect(area, toPage)});
    }
    std::vector<std::thread> workers;
    for (size_t i = 1; i < targets.size(); ++i) {
        const DrawSource* source = &sources[i];
        const DrawTarget* target = &targets[i];
        auto work = [source, target, ctm] {
            if (fz_context* own = mupdf::threadContext())
                drawInto(own, source, ctm, target);
        };
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            work(); // no thread to be had: draw the band here
        }
    }
    drawInto(ctx, &sources[0], ctm, &targets[0]);
    for (std::thread& worker : workers)
        worker.join();
}

bool validWindow(const RenderWindow& w)
{
    return w.destWidth > 0 && w.destHeight > 0 && w.windowWidth > 0 && w.windowHeight > 0 &&
           w.fullWidth > 0 && w.fullHeight > 0;
}

} // namespace

void* createBitmapEx(int width, int height, int format, void* firstScan, int stride)
{
    const int bpp = bytesPerPixel(format);
    if (width <= 0 || height <= 0 || bpp == 0)
        return nullptr;
    const std::int64_t minStride = std::int64_t(width) * bpp;
    if (stride <= 0)
        stride = int(std::min<std::int64_t>((minStride + 3) & ~std::int64_t(3), INT32_MAX));
    if (stride < minStride || std::int64_t(stride) * height > MaxBitmapBytes)
        return nullptr;
    auto record = std::make_shared<BitmapRecord>();
    record->width = width;
    record->height = height;
    record->stride = stride;
    record->format = format;
    if (firstScan) {
        record->buffer = static_cast<unsigned char*>(firstScan);
    } else {
        record->owned.reset(new (std::nothrow) unsigned char[size_t(stride) * size_t(height)]());
        if (!record->owned)
            return nullptr;
        record->buffer = record->owned.get();
    }
    return HandleRegistry::instance().add(record);
}

void* createBitmap(int width, int height, int alpha)
{
    return createBitmapEx(width, height, alpha ? FormatBGRA : FormatBGRx, nullptr, 0);
}

void fillBitmapRect(void* bitmap, int left, int top, int width, int height, unsigned color)
{
    auto record = findBitmap(bitmap);
    if (!record || width <= 0 || height <= 0)
        return;
    const PixelRect r = clipToBitmap(*record, left, top, width, height);
    const unsigned char b = color & 0xFF, g = (color >> 8) & 0xFF, red = (color >> 16) & 0xFF;
    const unsigned char a = record->format == FormatBGRA ? (color >> 24) & 0xFF : 0xFF;
    const unsigned char gray = (unsigned char)((red * 77 + g * 151 + b * 28) >> 8);
    const unsigned char pixel[4] = {b, g, red, a};
    const int bpp = bytesPerPixel(record->format);
    for (int y = r.y0; y < r.y1; ++y) {
        unsigned char* row = record->buffer + std::int64_t(y) * record->stride + std::int64_t(r.x0) * bpp;
        for (int x = r.x0; x < r.x1; ++x, row += bpp) {
            if (bpp == 1)
                *row = gray;
            else
                std::memcpy(row, pixel, size_t(bpp));
        }
    }
}

void* bitmapBuffer(void* bitmap)
{
    auto record = findBitmap(bitmap);
    return record ? record->buffer : nullptr;
}

int bitmapWidth(void* bitmap)
{
    auto record = findBitmap(bitmap);
    return record ? record->width : 0;
}

int bitmapHeight(void* bitmap)
{
    auto record = findBitmap(bitmap);
    return record ? record->height : 0;
}

int bitmapStride(void* bitmap)
{
    auto record = findBitmap(bitmap);
    return record ? record->stride : 0;
}

void destroyBitmap(void* bitmap)
{
    HandleRegistry::instance().take(bitmap, HandleKind::Bitmap);
}

namespace {

// Draws the page into the clipped destination; false when nothing was drawn (no page, no engine, a window
// that cannot be drawn, a page that cannot be read).
bool drawPage(const BitmapRecord& target, void* page, const RenderWindow& window, const PixelRect& clip)
{
    auto source = HandleRegistry::instance().get<PageRecord>(page, HandleKind::Page);
    fz_context* ctx = mupdf::threadContext();
    if (!source || !ctx || !validWindow(window))
        return false;
    const bool onWhite = (window.flags & RenderOnWhite) != 0;
    const int bpp = bytesPerPixel(target.format);
    unsigned char* origin =
        target.buffer + std::int64_t(clip.y0) * target.stride + std::int64_t(clip.x0) * bpp;
    if (target.format == FormatBGRx && !onWhite) {
        // The fourth byte is unused; make it opaque so what is there counts as background.
        for (int y = clip.y0; y < clip.y1; ++y)
            for (int x = 0; x < clip.x1 - clip.x0; ++x)
                origin[std::int64_t(y - clip.y0) * target.stride + x * 4 + 3] = 0xFF;
    }
    int offsetX = 0, offsetY = 0;
    const fz_matrix ctm = windowMatrix(source->bounds, window, &offsetX, &offsetY);
    const DrawTarget draw{
        origin,
        int(std::clamp<std::int64_t>(std::int64_t(clip.x0) + offsetX, INT32_MIN / 2, INT32_MAX / 2)),
        int(std::clamp<std::int64_t>(std::int64_t(clip.y0) + offsetY, INT32_MIN / 2, INT32_MAX / 2)),
        clip.x1 - clip.x0,
        clip.y1 - clip.y0,
        target.stride,
        target.format,
        onWhite};
    const bool annotations = window.flags & 1;
    const int bands = bandCount(draw);
    fz_display_list* list = nullptr;
    {
        // The document is needed only while its page is read; drawing a display list needs no lock.
        std::lock_guard lock(source->owner->mutex);
        if (!source->page)
            return false;
        auto* fzPage = reinterpret_cast<fz_page*>(source->page);
        if (bands <= 1) {
            const DrawSource direct{fzPage, nullptr, annotations, fz_infinite_rect};
            drawInto(ctx, &direct, ctm, &draw);
            return true;
        }
        list = recordPage(ctx, fzPage, annotations);
    }
    if (!list)
        return false;
    drawInBands(ctx, list, ctm, draw, bands);
    fz_drop_display_list(ctx, list);
    return true;
}

} // namespace

void renderPageBitmap(void* bitmap, void* page, const RenderWindow& window)
{
    auto target = findBitmap(bitmap);
    if (!target)
        return;
    const PixelRect clip =
        clipToBitmap(*target, window.destX, window.destY, window.destWidth, window.destHeight);
    if (clip.isEmpty())
        return;
    // A destination the caller left to be whitened is white even where no page could be drawn.
    if (!drawPage(*target, page, window, clip) && (window.flags & RenderOnWhite))
        fillBitmapRect(bitmap, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0, 0xFFFFFFFF);
}

} // namespace contrava::pdfengine
