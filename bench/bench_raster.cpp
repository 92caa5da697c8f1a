// Page 1 of the flange revision pair (qcad_flange_pdf_2016.a/.b.pdf) rendered at 300 dpi (A4, 3508 x 2480)
// and saved as PNG; ImageMagick `compare -metric AE a.png b.png null:` (a process: start, decode both PNGs,
// count the differing pixels) against the overlay view's comparison of the two pictures as the program
// opens them (QImageReader, one tile a picture; also cut into 1000-pixel tiles). Timed: the PNGs decoded and
// compared; the comparison alone on freshly decoded pictures (the first one after opening makes the grey
// copies, so it converts every pixel); and a comparison again, as a move of picture 2 runs it. Best of 5.
// Target: faster than `compare`, PNG decoding included. The marked page 2 is written as raster_marked.png
// beside the bench program (in the build folder, not the sources) to be looked at.
#include "BestOf.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImageComparer.h"
#include "raster/QMultiImage.h"
#include "workspaces/picture/ImageCombineViewWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// A comparison runs on the overlay's own thread; its result is taken on the window's thread.
void waitForTheResult(ImageCombineViewWidget& view)
{
    while (view.isComparing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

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

// A picture as the program opens a picture file: decoded by QImageReader, kept in the format it decodes
// to, one tile; or cut into tiles of tileSize pixels.
QMultiImage tiles(const QImage& image, int tileSize)
{
    if (tileSize > 0)
        return QMultiImage::fromImage(image, QSize(tileSize, tileSize));
    QMultiImage one(1, 1);
    one.setTile(0, 0, image);
    one.updateTileOffsets();
    one.updateBounds();
    return one;
}

struct Pngs
{
    QString a, b;
};

struct Loaded
{
    QMultiImage a, b;
};

// Both PNGs decoded side by side, as the two viewers of the program open them.
bool load(const Pngs& pngs, int tileSize, Loaded& out)
{
    QFuture<QImage> first = QtConcurrent::run([&] { return QImageReader(pngs.a).read(); });
    const QImage b = QImageReader(pngs.b).read();
    const QImage a = first.result();
    if (a.isNull() || b.isNull())
        return false;
    out.a = tiles(a, tileSize);
    out.b = tiles(b, tileSize);
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What is timed of one run: decoding, the first comparison after opening, a comparison again.
enum Step
{
    DecodeAndCompare,
    FirstCompare,
    CompareAgain,
};

// Best of kRuns of one step; every run decodes the PNGs afresh into a new overlay view, so no run finds the
// pictures, their grey copies or the marks of the one before.
double timeStep(const Pngs& pngs, int tileSize, Step step)
{
    double fastest = -1;
    for (int i = 0; i < kRuns; ++i) {
        ImageCombineViewWidget view(nullptr);
        const auto start = std::chrono::steady_clock::now();
        Loaded pictures;
        if (!load(pngs, tileSize, pictures))
            return -1;
        view.setImages(pictures.a, pictures.b);
        const auto compareStart = std::chrono::steady_clock::now();
        view.compare();
        waitForTheResult(view);
        double s = step == DecodeAndCompare ? secondsSince(start) : secondsSince(compareStart);
        if (step == CompareAgain) {
            // The spare grey pictures are made in the background after a comparison; a move by hand comes
            // after they are ready.
            QThreadPool::globalInstance()->waitForDone();
            const auto againStart = std::chrono::steady_clock::now();
            view.compare();
            waitForTheResult(view);
            s = secondsSince(againStart);
        }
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

void registerAll(const Pngs& pngs)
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
            [pngs, tile] { return timeStep(pngs, tile, DecodeAndCompare); });
        add("raster/ours_compare_only/" + grid, [pngs, tile] { return timeStep(pngs, tile, FirstCompare); });
        add("raster/ours_compare_again/" + grid, [pngs, tile] { return timeStep(pngs, tile, CompareAgain); });
    }
}

void saveMarked(const Pngs& pngs)
{
    ImageCombineViewWidget view(nullptr);
    Loaded pictures;
    if (!load(pngs, 1000, pictures))
        return;
    view.setImages(pictures.a, pictures.b);
    view.compare();
    waitForTheResult(view);
    const QMultiImage& marked = view.shownImage2();
    QImage out(marked.totalWidth(), marked.totalHeight(), QImage::Format_ARGB32);
    out.fill(Qt::white);
    long red = 0, green = 0;
    for (const QMultiImage::Tile& t : marked.tiles()) {
        const QImage tile = t.image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < tile.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
            QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(t.originY + y)) + t.originX;
            for (int x = 0; x < tile.width(); ++x) {
                dst[x] = src[x];
                red += (src[x] & 0xFFFFFF) == 0xFF0000;
                green += (src[x] & 0xFFFFFF) == 0x00FF00;
            }
        }
    }
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/raster_marked.png");
    const bool saved = out.save(file);
    std::printf("marked page 2 (%d x %d): %ld red, %ld green pixels; %s %s\n", out.width(), out.height(), red,
                green, saved ? "saved as" : "could not save", qPrintable(file));
}

const char* formatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
        return "RGB32";
    case QImage::Format_ARGB32:
        return "ARGB32";
    case QImage::Format_Grayscale8:
        return "Grayscale8";
    case QImage::Format_Indexed8:
        return "Indexed8";
    default:
        return "another";
    }
}

void printTargets(const Pngs& pngs)
{
    const double peer = best()["raster/imagemagick_compare"];
    const QImage decoded = QImageReader(pngs.a).read();
    std::printf(
        "\nA4 pair at 300 dpi, best of %d; target: ours (PNG decoding included) faster than ImageMagick\n"
        "  peer: `compare -metric AE a.png b.png null:` as a process (start, decode both, count): %.1f ms\n"
        "  ours: in-process; each run decodes both PNGs afresh with QImageReader (to %s, as the "
        "program opens a picture), then the overlay view's compare\n",
        kRuns, peer * 1000, formatName(decoded.format()));
    const std::map<std::string, const char*> what = {
        {"with_png_load", "decode both PNGs + first compare"},
        {"compare_only", "first compare after opening (grey copies made, marks)"},
        {"compare_again", "compare again (grey copies kept, as a move runs it)"},
    };
    for (const auto& entry : best()) {
        if (entry.first == "raster/imagemagick_compare")
            continue;
        const char* did = "";
        for (const auto& w : what)
            if (entry.first.find(w.first) != std::string::npos)
                did = w.second;
        const bool timed = entry.first.find("with_png_load") != std::string::npos;
        const double ratio = RatioReporter::ratio(entry.second, peer);
        const std::string details = RatioReporter::format("%8.1f ms, %s", entry.second * 1000, did);
        if (timed)
            RatioReporter::printTarget("  " + entry.first, ratio, RatioReporter::atMost(1.0, "x", 3), details,
                                       38);
        else
            std::printf("  %-36s %s; %.3fx of compare\n", entry.first.c_str(), details.c_str(), ratio);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QDir corpus(corpusPath(QStringLiteral("pdf")));
    const QString pdfA = corpus.filePath(QString("%1.a.pdf").arg(kPair));
    const QString pdfB = corpus.filePath(QString("%1.b.pdf").arg(kPair));
    // Opaque RGB PNGs, as mutool draw and pdftoppm write rendered pages.
    const QImage a = renderPage(pdfA).convertToFormat(QImage::Format_RGB32);
    const QImage b = renderPage(pdfB).convertToFormat(QImage::Format_RGB32);
    QTemporaryDir dir;
    const Pngs pngs{dir.filePath("a.png"), dir.filePath("b.png")};
    if (a.isNull() || b.isNull() || !a.save(pngs.a) || !b.save(pngs.b)) {
        std::printf("bench_raster: cannot render or save page 1 of %s.{a,b}.pdf in %s\n", kPair,
                    qPrintable(corpus.path()));
        return 0;
    }
    std::printf("page 1 rendered at 300 dpi: %d x %d\n", a.width(), a.height());
    registerAll(pngs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTargets(pngs);
    saveMarked(pngs);
    return 0;
}
