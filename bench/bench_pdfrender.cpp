// Page 1 of every corpus PDF at 150 and 300 dpi, compared like with like on two lines, best of 5 (the two
// sides in turn, so both meet the same load):
// - in-process, same page: the PDF layer (VNLPdfDocument::openMemory, page 0, VNLPdfPage::renderToImage)
//   against the floor of MuPDF's own calls on the same bytes (fz_open_memory, fz_open_document_with_stream,
//   fz_load_page, fz_new_pixmap_from_page in RGB); both start from the file read into memory and end with the
//   pixels.
// - as a process writing the same PNG: our pdfpng (start, read, render, write the PNG) against
//   `mutool draw -r DPI -o page.png` and `pdftoppm -png -singlefile` on the same page, wall and CPU time
//   of the child, and the sizes of the files written.
// Targets: in-process at most 1.2x the MuPDF floor; as a process at most 1.2x mutool draw and at most
// pdftoppm. Also words per second over all pages.
#include "ContravaMuPDF.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kRuns = 5;
const int kDpis[] = {150, 300};

// What is measured: the two in-process sides, then the three programs.
enum Side
{
    Ours,
    MupdfFloor,
    Pdfpng,
    Mutool,
    Pdftoppm,
};
const char* const kSideNames[] = {"VNLPdfPage", "mupdf_fz_calls", "pdfpng", "mutool_draw", "pdftoppm_png"};

struct Times
{
    double wall = -1;
    double cpu = -1;   // the child's user + system time; the in-process sides keep only wall time
    qint64 bytes = -1; // the PNG written, for the programs
    QSize size;        // of the page image or the PNG
};

std::map<std::tuple<std::string, int, int>, Times>& table()
{
    static std::map<std::tuple<std::string, int, int>, Times> t;
    return t;
}

// Our side in-process: what a viewer does with a file whose bytes it has read.
QSize renderOurs(const QString& path, int dpi)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    VNLPdfDocument doc = VNLPdfDocument::openMemory(path, file.readAll());
    VNLPdfPage page = doc.page(0);
    const QImage image = page.renderToImage(dpi / 72.0);
    benchmark::DoNotOptimize(image.constBits());
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    return image.size();
}

// MuPDF's own calls on the same bytes: open, load page 1, draw it into a new RGB pixmap. Plain values only
// between fz_try and fz_catch.
bool drawWithMupdf(fz_context* ctx, const unsigned char* data, size_t length, float scale, int* width,
                   int* height)
{
    fz_stream* stream = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    bool drawn = true;
    fz_var(stream);
    fz_var(doc);
    fz_var(page);
    fz_var(pixmap);
    fz_try(ctx)
    {
        stream = fz_open_memory(ctx, data, length);
        doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
        page = fz_load_page(ctx, doc, 0);
        pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(scale, scale), fz_device_rgb(ctx), 0);
        *width = pixmap->w;
        *height = pixmap->h;
    }
    fz_always(ctx)
    {
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_page(ctx, page);
        fz_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx)
    {
        drawn = false;
    }
    return drawn;
}

QSize renderMupdf(const QString& path, int dpi)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray bytes = file.readAll();
    int width = 0, height = 0;
    fz_context* ctx = contrava::mupdf::threadContext();
    if (!ctx || !drawWithMupdf(ctx, reinterpret_cast<const unsigned char*>(bytes.constData()),
                               size_t(bytes.size()), float(dpi / 72.0), &width, &height))
        return QSize();
    return QSize(width, height);
}

std::string pdfpngProgram()
{
    // Beside the bench in the build's bin/.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2).toStdString() +
           "/pdfpng";
}

// The command of one program side writing page 1 at dpi to out (pdftoppm adds .png to its prefix).
std::vector<std::string> command(int side, const std::string& pdf, int dpi, const std::string& out)
{
    const std::string r = std::to_string(dpi);
    if (side == Pdfpng)
        return {pdfpngProgram(), pdf, out + ".png", "1", r};
    if (side == Mutool)
        return {"mutool", "draw", "-q", "-r", r, "-o", out + ".png", pdf, "1"};
    return {"pdftoppm", "-png", "-singlefile", "-r", r, "-f", "1", "-l", "1", pdf, out};
}

using Step = std::function<bool(Times&)>;

// The sides of one line in turn, kRuns times; the fastest run of each.
bool alternate(const std::vector<Step>& steps, std::vector<Times>& best)
{
    best.assign(steps.size(), Times());
    for (int run = 0; run < kRuns; ++run) {
        for (size_t i = 0; i < steps.size(); ++i) {
            Times t;
            const auto start = std::chrono::steady_clock::now();
            if (!steps[i](t))
                return false;
            t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (best[i].wall < 0 || t.wall < best[i].wall)
                best[i].wall = t.wall;
            if (t.cpu >= 0 && (best[i].cpu < 0 || t.cpu < best[i].cpu))
                best[i].cpu = t.cpu;
            best[i].bytes = t.bytes;
            best[i].size = t.size;
        }
    }
    return true;
}

void record(benchmark::State& state, const std::string& file, int dpi, const std::vector<int>& sides,
            const std::vector<Step>& steps)
{
    std::vector<Times> best;
    for (auto _ : state) {
        if (!alternate(steps, best)) {
            state.SkipWithError("a run failed (is the peer installed, pdfpng built?)");
            return;
        }
        state.SetIterationTime(best[0].wall);
    }
    for (size_t i = 0; i < sides.size(); ++i) {
        state.counters[std::string(kSideNames[sides[i]]) + "_ms"] = best[i].wall * 1000;
        table()[{file, dpi, sides[i]}] = best[i];
    }
}

void measureInProcess(benchmark::State& state, const QString& path, int dpi)
{
    const auto step = [path, dpi](QSize (*render)(const QString&, int)) {
        return [path, dpi, render](Times& t) {
            t.size = render(path, dpi);
            return !t.size.isEmpty();
        };
    };
    record(state, QFileInfo(path).fileName().toStdString(), dpi, {Ours, MupdfFloor},
           {step(renderOurs), step(renderMupdf)});
}

void measureProcesses(benchmark::State& state, const QString& path, int dpi)
{
    QTemporaryDir dir;
    std::vector<Step> steps;
    for (int side : {Pdfpng, Mutool, Pdftoppm}) {
        const std::string out = dir.filePath(QString::fromLatin1(kSideNames[side])).toStdString();
        steps.push_back([side, path, dpi, out](Times& t) {
            const std::string png = out + ".png";
            std::remove(png.c_str());
            if (runQuietlyStatus(command(side, path.toStdString(), dpi, out), &t.cpu) != 0)
                return false;
            const QString written = QString::fromStdString(png);
            t.bytes = QFileInfo(written).size();
            t.size = QImageReader(written).size();
            return t.bytes > 0;
        });
    }
    record(state, QFileInfo(path).fileName().toStdString(), dpi, {Pdfpng, Mutool, Pdftoppm}, steps);
}

void measureWords(benchmark::State& state, const QStringList& paths)
{
    std::vector<QByteArray> bytes;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes.push_back(file.readAll());
    }
    qint64 words = 0;
    for (auto _ : state) {
        for (const QByteArray& b : bytes) {
            const VNLPdfDocument doc = VNLPdfDocument::openMemory("words.pdf", b);
            for (const VNLPdfTextPage& page : doc.textPages(0, 0))
                words += page.words.size();
        }
    }
    state.counters["words_per_s"] = benchmark::Counter(double(words), benchmark::Counter::kIsRate);
}

const Times* found(const std::string& file, int dpi, int side)
{
    const auto it = table().find({file, dpi, side});
    return it == table().end() ? nullptr : &it->second;
}

using Tally = RatioReporter::Tally;

void printInProcess(const QStringList& paths, Tally& tally)
{
    std::printf(
        "\nIn-process, page 1 from the file's bytes to pixels, best of %d (target <= 1.2x the floor)\n"
        "  ours:  VNLPdfDocument::openMemory + page(0) + renderToImage (BGRA; from 6 Mpx in bands on up to 4 "
        "threads)\n"
        "  floor: fz_open_memory + fz_open_document_with_stream + fz_load_page + fz_new_pixmap_from_page "
        "(RGB, one "
        "thread)\n",
        kRuns);
    for (const QString& path : paths) {
        const std::string file = QFileInfo(path).fileName().toStdString();
        for (int dpi : kDpis) {
            const Times* ours = found(file, dpi, Ours);
            const Times* floor = found(file, dpi, MupdfFloor);
            if (!ours || !floor)
                continue;
            tally.add(RatioReporter::printTarget(
                RatioReporter::format("  %-38s %3d dpi:", file.c_str(), dpi),
                RatioReporter::ratio(ours->wall, floor->wall), RatioReporter::atMost(1.2),
                RatioReporter::format("ours %7.1f ms (%dx%d), floor %7.1f ms (%dx%d)", ours->wall * 1000,
                                      ours->size.width(), ours->size.height(), floor->wall * 1000,
                                      floor->size.width(), floor->size.height()),
                0));
        }
    }
}

void printProcesses(const QStringList& paths, Tally& tally)
{
    std::printf(
        "\nAs a process writing page 1 as PNG, best of %d, wall (CPU) ms, file KiB "
        "(targets: <= 1.2x mutool draw, <= 1.0x pdftoppm)\n"
        "  ours:     pdfpng IN OUT.png 1 DPI (start, read, render, libpng: Up filter, run-length deflate)\n"
        "  mutool:   mutool draw -q -r DPI -o OUT.png IN 1\n"
        "  pdftoppm: pdftoppm -png -singlefile -r DPI -f 1 -l 1 IN OUT\n",
        kRuns);
    for (const QString& path : paths) {
        const std::string file = QFileInfo(path).fileName().toStdString();
        for (int dpi : kDpis) {
            const Times* ours = found(file, dpi, Pdfpng);
            const Times* mutool = found(file, dpi, Mutool);
            const Times* ppm = found(file, dpi, Pdftoppm);
            if (!ours || !mutool || !ppm)
                continue;
            const char* sameSize = ours->size == mutool->size ? "" : " (size differs from mutool's)";
            std::printf("  %-38s %3d dpi %dx%d%s: ours %6.1f (%6.1f) %5lld KiB\n", file.c_str(), dpi,
                        ours->size.width(), ours->size.height(), sameSize, ours->wall * 1000,
                        ours->cpu * 1000, ours->bytes / 1024);
            tally.add(RatioReporter::printTarget(
                "    / mutool", RatioReporter::ratio(ours->wall, mutool->wall), RatioReporter::atMost(1.2),
                RatioReporter::format("mutool %6.1f (%6.1f) %5lld KiB", mutool->wall * 1000,
                                      mutool->cpu * 1000, mutool->bytes / 1024),
                14));
            tally.add(RatioReporter::printTarget(
                "    / pdftoppm", RatioReporter::ratio(ours->wall, ppm->wall), RatioReporter::atMost(1.0),
                RatioReporter::format("pdftoppm %6.1f (%6.1f) %5lld KiB", ppm->wall * 1000, ppm->cpu * 1000,
                                      ppm->bytes / 1024),
                14));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QStringList paths;
    const QDir corpus(corpusPath(QStringLiteral("pdf")));
    for (const QString& name : corpus.entryList({"*.pdf"}, QDir::Files, QDir::Name))
        paths << corpus.filePath(name);
    if (paths.isEmpty())
        std::printf("bench_pdfrender: no PDFs in %s\n", qPrintable(corpus.path()));
    VNLPdfCore::getInstance()->fPDFInitLibrary(nullptr);
    for (const QString& path : paths) {
        const std::string file = QFileInfo(path).fileName().toStdString();
        for (int dpi : kDpis) {
            const std::string at = std::to_string(dpi) + "dpi/" + file;
            benchmark::RegisterBenchmark(("in_process/" + at).c_str(), measureInProcess, path, dpi)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("process_png/" + at).c_str(), measureProcesses, path, dpi)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    if (!paths.isEmpty())
        benchmark::RegisterBenchmark("words/corpus_all_pages", measureWords, paths)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tally tally;
    printInProcess(paths, tally);
    printProcesses(paths, tally);
    tally.print();
    return 0;
}
