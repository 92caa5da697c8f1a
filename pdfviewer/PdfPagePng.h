#pragma once

#include "KVXPdfViewerExport.h"

#include <QImage>
#include <QString>

// A rendered page written as an opaque 8-bit RGB PNG. A page at 300 dpi is tens of millions of pixels of
// mostly white paper, and the encoder took most of the time of writing one: libpng with the Up filter and
// zlib's fastest run-length deflate writes it in about a quarter of the time of Qt's writer (adaptive
// filters, the default level, an alpha channel a page does not need) and half that of MuPDF's, for a file
// some 15-30 % larger.
class KVXPDFVIEWER_EXPORT PdfPagePng
{
public:
    // Writes the image (any format; alpha is dropped) to path atomically: the file is whole or untouched.
    // On failure returns false with the reason in *error when error is given.
    static bool save(const QImage& image, const QString& path, QString* error = nullptr);
    // The PNG file's bytes; empty when the image is null or cannot be encoded.
    static QByteArray encode(const QImage& image);
};
