// The PDF viewer's continuous layout of a PDF of mixed page sizes, merged from the corpus pages with
// `mutool merge`, at 72, 150 and 300 dpi (zoom 100, 208 and 416; 20 pages at 300 dpi, whose images would
// otherwise take gigabytes): the viewer's time per page until every page is placed (fastest of 3 passes)
// against `mutool draw` of the same pages at the same resolution in the same run (best of 3; target: at most
// 1.5x), with VNLPdfPage alone beside it; at 72 dpi also the GUI thread's longest stall while the page thread
// renders (the largest gap of a 10 ms timer; target: under 50 ms) and one scroll step painted into a QImage
// (target: under 16 ms).
#include "BestOf.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"
#include "VNLPdfViewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One resolution: the viewer's zoom (whole percent, as the viewer keeps it) and the pages of its PDF.
struct Case
{
    int zoom;
    int pages;
    double dpi() const { return zoom * 0.72; }
};

const Case kCases[] = {{100, 100}, {208, 100}, {416, 20}};
// Like the floors (best of 3), the viewer's fastest pass: on a shared machine the least disturbed one.
constexpr int kViewerPasses = 3;

struct Results
{
    int pages = 0;
    double placeAll = -1; // seconds from the first page's render to the last page placed
    double firstPage = -1;
    double stall = -1;
    double mutool = -1;
    double engine = -1;    // the same pages rendered one after another through VNLPdfPage
    double idleStall = -1; // the same timer's largest gap with nothing to do, over as long
    double scroll = -1;
};

// The largest gap, in seconds, between the timeouts of a 10 ms timer on the GUI thread.
class StallMeter
{
public:
    StallMeter()
    {
        m_tick.setInterval(10);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_gap.nsecsElapsed() / 1e9);
            m_gap.restart();
        });
    }
    void start()
    {
        m_gap.start();
        m_tick.start();
    }
    double stop()
    {
        m_tick.stop();
        return std::max(m_longest, m_gap.nsecsElapsed() / 1e9);
    }

private:
    QTimer m_tick;
    QElapsedTimer m_gap;
    double m_longest = 0;
};

Results& results(int zoom)
{
    static std::map<int, Results> table;
    return table[zoom];
}

// Whole corpus files, again and again, until `pages` pages; the last file only in part.
bool makeMixedPdf(const QString& out, int pages)
{
    const QDir corpus(corpusPath(QStringLiteral("pdf")));
    std::vector<std::pair<std::string, int>> files;
    for (const QString& name : corpus.entryList({"*.pdf"}, QDir::Files, QDir::Name)) {
        const QString path = corpus.filePath(name);
        const int count = VNLPdfViewer::pageCount(path, QString());
        if (count > 0)
            files.emplace_back(path.toStdString(), count);
    }
    if (files.empty())
        return false;
    std::vector<std::string> args{"mutool", "merge", "-o", out.toStdString()};
    for (int total = 0, i = 0; total < pages; ++i) {
        const auto& f = files[size_t(i) % files.size()];
        const int take = std::min(f.second, pages - total);
        args.push_back(f.first);
        args.push_back("1-" + std::to_string(take));
        total += take;
    }
    return runQuietly(args);
}

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString mixedPdf(int pages)
{
    return tempDir().filePath(QStringLiteral("mixed%1.pdf").arg(pages));
}

// One pass: every page placed, then the scroll step; the fastest of the passes counts, and the longest stall.
bool viewerPass(const Case& c, Results& r)
{
    {
        VNLPdfViewer viewer;
        viewer.resize(1000, 800);
        viewer.show();
        QApplication::processEvents();
        if (viewer.open(mixedPdf(c.pages)) != 0)
            return false;
        viewer.zoomTo(c.zoom);
        QElapsedTimer clock;
        StallMeter stalls;
        clock.start();
        viewer.renderAllPage(0);
        const double firstPage = clock.nsecsElapsed() / 1e9;
        r.firstPage = r.firstPage < 0 ? firstPage : std::min(r.firstPage, firstPage);
        stalls.start();
        while (viewer.isRendering())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double placeAll = clock.nsecsElapsed() / 1e9;
        r.placeAll = r.placeAll < 0 ? placeAll : std::min(r.placeAll, placeAll);
        r.stall = std::max(r.stall, stalls.stop());
        r.pages = viewer.pageTops().size();

        // One wheel step down from the middle of the document, painted as the viewport would be.
        QScrollBar* bar = viewer.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QImage image(viewer.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        const int step = bar->singleStep() * QApplication::wheelScrollLines();
        const double scroll = bestOf(20, [&] {
            bar->setValue(bar->value() + step);
            viewer.viewport()->render(&image);
            return true;
        });
        r.scroll = r.scroll < 0 ? scroll : std::min(r.scroll, scroll);
    }
    return true;
}

void measureViewer(benchmark::State& state, Case c)
{
    Results& r = results(c.zoom);
    for (auto _ : state) {
        for (int pass = 0; pass < kViewerPasses; ++pass)
            if (!viewerPass(c, r)) {
                state.SkipWithError("the merged PDF does not open");
                return;
            }
        state.SetIterationTime(r.placeAll);
    }
    state.counters["pages"] = r.pages;
    state.counters["per_page_ms"] = r.pages > 0 ? r.placeAll * 1000 / r.pages : 0;
}

// The floor of the stall: what the machine's scheduling alone gives the same timer.
void measureIdleStall(benchmark::State& state, Case c)
{
    Results& r = results(c.zoom);
    for (auto _ : state) {
        const double span = r.placeAll > 0 ? r.placeAll : 2.0;
        QElapsedTimer clock;
        StallMeter stalls;
        clock.start();
        stalls.start();
        while (clock.nsecsElapsed() / 1e9 < span)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        r.idleStall = stalls.stop();
        state.SetIterationTime(span);
    }
}

void measureMutool(benchmark::State& state, Case c)
{
    for (auto _ : state) {
        const std::string dpi = QString::number(c.dpi(), 'f', 2).toStdString();
        const double s = bestOf(3, [&] {
            return runQuietly({"mutool", "draw", "-q", "-r", dpi, mixedPdf(c.pages).toStdString()});
        });
        if (s < 0) {
            state.SkipWithError("mutool draw failed (is mupdf-tools installed?)");
            return;
        }
        results(c.zoom).mutool = s;
        state.SetIterationTime(s);
    }
}

bool renderAllPages(Case c)
{
    QFile file(mixedPdf(c.pages));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const VNLPdfDocument document = VNLPdfDocument::openMemory(mixedPdf(c.pages), file.readAll());
    for (int i = 0; i < document.pageCount(); ++i) {
        VNLPdfPage page = document.page(i);
        const QImage image = page.renderToImage(c.zoom / 100.0);
        benchmark::DoNotOptimize(image.constBits());
        VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
        if (image.isNull())
            return false;
    }
    return document.pageCount() > 0;
}

void measureEngine(benchmark::State& state, Case c)
{
    for (auto _ : state) {
        results(c.zoom).engine = bestOf(3, [c] { return renderAllPages(c); });
        if (results(c.zoom).engine < 0) {
            state.SkipWithError("the merged PDF does not render");
            return;
        }
        state.SetIterationTime(results(c.zoom).engine);
    }
}

void printCase(const Case& c)
{
    const Results& r = results(c.zoom);
    if (r.pages <= 0 || r.mutool <= 0) {
        std::printf("\n%.0f dpi: no figures (the corpus or mutool is missing)\n", c.dpi());
        return;
    }
    const double ours = r.placeAll / r.pages, peer = r.mutool / c.pages;
    std::printf("\nContinuous layout of %d mixed-size pages at zoom %d (%.2f dpi)\n", r.pages, c.zoom,
                c.dpi());
    std::printf("  first page shown synchronously: %.1f ms\n", r.firstPage * 1000);
    std::printf("  all pages placed: %.1f ms\n", r.placeAll * 1000);
    RatioReporter::printTarget("  per page:", RatioReporter::ratio(ours, peer), RatioReporter::atMost(1.5),
                               RatioReporter::format("viewer %.2f ms, mutool draw -r %.2f %.2f ms",
                                                     ours * 1000, c.dpi(), peer * 1000),
                               0);
    if (r.engine > 0)
        std::printf("  (VNLPdfPage alone, one page after another: %.2f ms per page, %.2fx mutool)\n",
                    r.engine * 1000 / c.pages, RatioReporter::ratio(r.engine, r.mutool));
    if (c.zoom != 100)
        return;
    RatioReporter::printTarget("  longest GUI stall while the page thread renders:", r.stall * 1000,
                               RatioReporter::atMost(50, "ms", 1), "", 0);
    if (r.idleStall >= 0)
        std::printf("  (the same timer with nothing to do, as long: largest gap %.1f ms)\n",
                    r.idleStall * 1000);
    RatioReporter::printTarget("  one scroll step painted into a QImage:", r.scroll * 1000,
                               RatioReporter::atMost(16, "ms"), "", 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const Case& c : kCases) {
        if (!QFile::exists(mixedPdf(c.pages)) && !makeMixedPdf(mixedPdf(c.pages), c.pages))
            continue;
        const std::string dpi = std::to_string(int(c.dpi())) + "dpi_" + std::to_string(c.pages) + "_pages";
        std::vector<std::pair<std::string, void (*)(benchmark::State&, Case)>> runs = {
            {"viewer/continuous_" + dpi, measureViewer},
            {"engine/VNLPdfPage_" + dpi, measureEngine},
            {"mutool_draw/" + dpi, measureMutool}};
        if (c.zoom == 100)
            runs.insert(runs.begin() + 1, {"idle/timer_10ms_largest_gap", measureIdleStall});
        for (const auto& run : runs)
            benchmark::RegisterBenchmark(run.first.c_str(), run.second, c)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Case& c : kCases)
        printCase(c);
    return 0;
}
