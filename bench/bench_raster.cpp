// Page 1 of the flange revision pair (qcad_flange_pdf_2016.a/.b.pdf) rendered at 300 dpi (A4, 3508 x 2480)
// and saved as PNG; ImageMagick `compare -metric AE a.png b.png null:` against our comparison of the two
// pages on one tile and on 1000-pixel tiles, with and without loading the PNGs, best of 5. Target: faster
// than `compare`, PNG loading included. The marked page 2 is written as raster_marked.png in the current
// folder to be looked at.
#include "BestOf.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImageComparer.h"
#include "viewers/QMultiImage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRuns = 5;
const char* const kPair = "qcad_flange_pdf_2016";

std::map<std::string, double>& best()
{
    static std::map<std::string, double> table;
    return table;
}

QImage renderPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    VNLPdfDocument doc = VNLPdfDocument::openMemory(path, file.readAll());
    VNLPdfPage page = doc.page(0);
    QImage image = page.renderToImage(300 / 72.0);
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    return image;
}

QMultiImage tiles(const QImage& image, int tileSize)
{
    if (tileSize > 0)
        return QMultiImage::fromImage(image, QSize(tileSize, tileSize));
    QMultiImage one(1, 1);
    one.setTile(0, 0, QMultiImage::Tile(0, 0, image));
    return one;
}

void compareOnce(QMultiImage& a, QMultiImage& b)
{
    GDWGCompareOptions options;
    ImageComparer comparer;
    comparer.compare(a, options, b, 3);
}

struct Pngs
{
    QString a, b;
};

// Both PNGs loaded side by side, cut into tiles and compared.
bool loadAndCompare(const Pngs& pngs, int tileSize)
{
    QFuture<QImage> first = QtConcurrent::run([&] { return QImage(pngs.a); });
    QImage b(pngs.b);
    QImage a = first.result();
    if (a.isNull() || b.isNull())
        return false;
    QMultiImage ma = tiles(a, tileSize), mb = tiles(b, tileSize);
    compareOnce(ma, mb);
    return true;
}

// The comparison alone, on fresh copies made outside the timing.
double compareAlone(const QImage& a, const QImage& b, int tileSize)
{
    double fastest = -1;
    for (int i = 0; i < kRuns; ++i) {
        QMultiImage ma = tiles(a.copy(), tileSize), mb = tiles(b.copy(), tileSize);
        const auto start = std::chrono::steady_clock::now();
        compareOnce(ma, mb);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fastest = fastest < 0 ? s : std::min(fastest, s);
    }
    return fastest;
}

void record(benchmark::State& state, const std::string& name, const std::function<double()>& run)
{
    double s = -1;
    for (auto _ : state) {
        s = run();
        if (s < 0) {
            state.SkipWithError("the run failed (is ImageMagick installed?)");
            return;
        }
        state.SetIterationTime(s);
    }
    state.counters["best_ms"] = s * 1000;
    best()[name] = s;
}

void registerAll(const Pngs& pngs, const QImage& a, const QImage& b)
{
    const auto add = [](const std::string& name, std::function<double()> run) {
        benchmark::RegisterBenchmark(name.c_str(), [name, run](benchmark::State& s) { record(s, name, run); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("raster/imagemagick_compare", [pngs] {
        return bestOf(kRuns, [&] {
            const int code = runQuietlyStatus(
                {"compare", "-metric", "AE", pngs.a.toStdString(), pngs.b.toStdString(), "null:"});
            return code == 0 || code == 1; // 1: the pictures differ
        });
    });
    for (int tile : {0, 1000}) {
        const std::string grid = tile ? "1000px_tiles" : "one_tile";
        add("raster/ours_with_png_load/" + grid,
            [pngs, tile] { return bestOf(kRuns, [&] { return loadAndCompare(pngs, tile); }); });
        add("raster/ours_compare_only/" + grid, [a, b, tile] { return compareAlone(a, b, tile); });
    }
}

void saveMarked(const QImage& a, const QImage& b)
{
    QMultiImage ma = tiles(a.copy(), 1000), mb = tiles(b.copy(), 1000);
    compareOnce(ma, mb);
    QImage out(b.size(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    long red = 0, green = 0;
    for (const QMultiImage::Tile& t : mb.tiles()) {
        for (int y = 0; y < t.image.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(t.image.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(t.originY + y)) + t.originX;
            for (int x = 0; x < t.image.width(); ++x) {
                dst[x] = src[x];
                red += (src[x] & 0xFFFFFF) == 0xFF0000;
                green += (src[x] & 0xFFFFFF) == 0x00FF00;
            }
        }
    }
    const bool saved = out.save(QStringLiteral("raster_marked.png"));
    std::printf("marked page 2 (%d x %d): %ld red, %ld green pixels; %s raster_marked.png\n", out.width(),
                out.height(), red, green, saved ? "saved as" : "could not save");
}

void printTargets()
{
    const double peer = best()["raster/imagemagick_compare"];
    std::printf(
        "\nA4 pair at 300 dpi, best of %d; target: ours (PNG loading included) faster than ImageMagick "
        "compare (%.1f ms)\n",
        kRuns, peer * 1000);
    for (const auto& entry : best()) {
        if (entry.first == "raster/imagemagick_compare")
            continue;
        const bool timed = entry.first.find("with_png_load") != std::string::npos;
        const double ratio = RatioReporter::ratio(entry.second, peer);
        std::printf("  %-40s %8.1f ms (%.3fx of compare)%s%s\n", entry.first.c_str(), entry.second * 1000,
                    ratio, timed ? "  target " : "", timed ? RatioReporter::verdict(ratio, 1.0) : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QDir corpus(QStringLiteral(CONTRAVA_DATA_DIR "/pdf"));
    const QString pdfA = corpus.filePath(QString("%1.a.pdf").arg(kPair));
    const QString pdfB = corpus.filePath(QString("%1.b.pdf").arg(kPair));
    const QImage a = renderPage(pdfA).convertToFormat(QImage::Format_ARGB32);
    const QImage b = renderPage(pdfB).convertToFormat(QImage::Format_ARGB32);
    QTemporaryDir dir;
    const Pngs pngs{dir.filePath("a.png"), dir.filePath("b.png")};
    if (a.isNull() || b.isNull() || !a.save(pngs.a) || !b.save(pngs.b)) {
        std::printf("bench_raster: cannot render or save page 1 of %s.{a,b}.pdf in %s\n", kPair,
                    qPrintable(corpus.path()));
        return 0;
    }
    std::printf("page 1 rendered at 300 dpi: %d x %d\n", a.width(), a.height());
    registerAll(pngs, a, b);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTargets();
    saveMarked(a, b);
    return 0;
}
