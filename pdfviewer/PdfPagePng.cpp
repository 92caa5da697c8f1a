#include "PdfPagePng.h"

#include <QBuffer>
#include <QSaveFile>

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace {

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (out->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// The PNG of a 32-bit image with opaque pixels (B, G, R, x in memory on little-endian machines), or false.
// Plain values only between setjmp and its longjmp: libpng reports errors by jumping back here.
bool encodeRgb32(const QImage& image, QIODevice* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One fixed filter instead of trying all five on every row: Up turns rows that repeat the one above
    // into zeros, and run-length deflate packs those runs as well as a string search would, much faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // Qt keeps the pixel as one 32-bit word: B, G, R, x in memory; libpng drops the fourth byte.
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A rendered page is white paper: alpha, where there is any, is that of paper and goes.
QImage rgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
               ? image
               : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QByteArray PdfPagePng::encode(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!encodeRgb32(rgb32(image), &out))
        return QByteArray();
    return bytes;
}

bool PdfPagePng::save(const QImage& image, const QString& path, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no image to write"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Written as it is encoded: no second copy of a large page in memory.
    if (!encodeRgb32(rgb32(image), &file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason.isEmpty() ? QStringLiteral("the image could not be encoded as PNG") : reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
