// pdfpng IN.pdf OUT.png [PAGE=1] [DPI=150]: renders one page of a PDF through the PDF layer, as the viewers
// draw it, and writes it as an opaque RGB PNG (atomically). The image has the size `mutool draw -r DPI`
// gives the page, so the two write the same picture.
#include "PdfPagePng.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxDpi = 2400;

void usage()
{
    std::fprintf(stderr,
                 "usage: pdfpng IN.pdf OUT.png [PAGE=1] [DPI=150]\n"
                 "  renders page PAGE (from 1) at DPI (1 to %d) and writes it as a PNG\n",
                 kMaxDpi);
}

// A whole number from 1 to max, or 0 when the text is not one.
int parseNumber(const char* text, int max)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end == text || *end != '\0' || n < 1 || n > max ? 0 : int(n);
}

// Pixels of a length in points at a scale, rounded as MuPDF rounds a page's box to pixels.
double pixels(double points, double scale)
{
    return std::ceil(points * scale - 0.001);
}

int render(const QString& in, const QString& out, int pageNumber, int dpi)
{
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pdfpng: cannot read %s: %s\n", qPrintable(in), qPrintable(file.errorString()));
        return 1;
    }
    VNLPdfDocument document = VNLPdfDocument::openMemory(in, file.readAll());
    if (document.isEmpty()) {
        std::fprintf(stderr, "pdfpng: %s is no PDF that can be opened\n", qPrintable(in));
        return 1;
    }
    if (pageNumber > document.pageCount()) {
        std::fprintf(stderr, "pdfpng: %s has %d pages, not %d\n", qPrintable(in), document.pageCount(),
                     pageNumber);
        return 1;
    }
    VNLPdfPage page = document.page(pageNumber - 1);
    const double scale = dpi / 72.0;
    const QImage image =
        page.renderToImage(pixels(page.size().width(), scale), pixels(page.size().height(), scale), 1);
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    if (image.isNull()) {
        std::fprintf(stderr, "pdfpng: page %d of %s cannot be rendered at %d dpi\n", pageNumber,
                     qPrintable(in), dpi);
        return 1;
    }
    QString error;
    if (!PdfPagePng::save(image, out, &error)) {
        std::fprintf(stderr, "pdfpng: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        usage();
        return 2;
    }
    const int pageNumber = argc > 3 ? parseNumber(argv[3], 1 << 30) : 1;
    const int dpi = argc > 4 ? parseNumber(argv[4], kMaxDpi) : 150;
    if (pageNumber == 0 || dpi == 0) {
        usage();
        return 2;
    }
    VNLPdfCore* core = VNLPdfCore::getInstance();
    core->fPDFInitLibrary(nullptr);
    const int code =
        render(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), pageNumber, dpi);
    core->fPDFDestroyLibrary();
    return code;
}
