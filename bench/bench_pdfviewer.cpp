// The PDF viewer's continuous layout of a 100-page PDF of mixed page sizes, merged from the corpus pages with
// `mutool merge`, at zoom 100: the viewer's render time per page against `mutool draw -r 72` of the same
// pages in the same run (target: at most 1.5x), the time until every page is placed, the GUI thread's longest
// stall while the page thread renders (the largest gap of a 10 ms timer; target: under 50 ms) and one scroll
// step painted into a QImage (target: under 16 ms).
#include "BestOf.h"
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
#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;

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

Results& results()
{
    static Results r;
    return r;
}

// Whole corpus files, again and again, until kPages pages; the last file only in part.
bool makeMixedPdf(const QString& out)
{
    const QDir corpus(QStringLiteral(CONTRAVA_DATA_DIR "/pdf"));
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
    for (int total = 0, i = 0; total < kPages; ++i) {
        const auto& f = files[size_t(i) % files.size()];
        const int take = std::min(f.second, kPages - total);
        args.push_back(f.first);
        args.push_back("1-" + std::to_string(take));
        total += take;
    }
    return runQuietly(args);
}

QString& mixedPdf()
{
    static QString path;
    return path;
}

void measureViewer(benchmark::State& state)
{
    Results& r = results();
    for (auto _ : state) {
        VNLPdfViewer viewer;
        viewer.resize(1000, 800);
        viewer.show();
        QApplication::processEvents();
        if (viewer.open(mixedPdf()) != 0) {
            state.SkipWithError("the merged PDF does not open");
            return;
        }
        QElapsedTimer clock;
        StallMeter stalls;
        clock.start();
        viewer.renderAllPage(0);
        r.firstPage = clock.nsecsElapsed() / 1e9;
        stalls.start();
        while (viewer.isRendering())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        r.placeAll = clock.nsecsElapsed() / 1e9;
        r.stall = stalls.stop();
        r.pages = viewer.pageTops().size();
        state.SetIterationTime(r.placeAll);

        // One wheel step down from the middle of the document, painted as the viewport would be.
        QScrollBar* bar = viewer.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QImage image(viewer.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        const int step = bar->singleStep() * QApplication::wheelScrollLines();
        r.scroll = bestOf(20, [&] {
            bar->setValue(bar->value() + step);
            viewer.viewport()->render(&image);
            return true;
        });
    }
    state.counters["pages"] = r.pages;
    state.counters["per_page_ms"] = r.pages > 0 ? r.placeAll * 1000 / r.pages : 0;
}

// The floor of the stall: what the machine's scheduling alone gives the same timer.
void measureIdleStall(benchmark::State& state)
{
    Results& r = results();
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

void measureMutool(benchmark::State& state)
{
    for (auto _ : state) {
        const double s = bestOf(3, [] {
            return runQuietly({"mutool", "draw", "-q", "-r", "72", mixedPdf().toStdString()});
        });
        if (s < 0) {
            state.SkipWithError("mutool draw failed (is mupdf-tools installed?)");
            return;
        }
        results().mutool = s;
        state.SetIterationTime(s);
    }
}

bool renderAllPages()
{
    QFile file(mixedPdf());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const VNLPdfDocument document = VNLPdfDocument::openMemory(mixedPdf(), file.readAll());
    for (int i = 0; i < document.pageCount(); ++i) {
        VNLPdfPage page = document.page(i);
        const QImage image = page.renderToImage(1.0);
        benchmark::DoNotOptimize(image.constBits());
        VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
        if (image.isNull())
            return false;
    }
    return document.pageCount() > 0;
}

void measureEngine(benchmark::State& state)
{
    for (auto _ : state) {
        results().engine = bestOf(3, renderAllPages);
        if (results().engine < 0) {
            state.SkipWithError("the merged PDF does not render");
            return;
        }
        state.SetIterationTime(results().engine);
    }
}

void printTargets()
{
    const Results& r = results();
    if (r.pages <= 0 || r.mutool <= 0) {
        std::printf("\nbench_pdfviewer: no figures (the corpus or mutool is missing)\n");
        return;
    }
    const double ours = r.placeAll / r.pages, peer = r.mutool / kPages;
    const double ratio = RatioReporter::ratio(ours, peer);
    std::printf("\nContinuous layout of %d mixed-size pages at zoom 100\n", r.pages);
    std::printf("  first page shown synchronously: %.1f ms\n", r.firstPage * 1000);
    std::printf("  all pages placed: %.1f ms\n", r.placeAll * 1000);
    std::printf("  per page: viewer %.2f ms, mutool draw -r 72 %.2f ms (%.2fx, target <= 1.5x)  %s\n",
                ours * 1000, peer * 1000, ratio, RatioReporter::verdict(ratio, 1.5));
    if (r.engine > 0)
        std::printf("  (VNLPdfPage alone, one page after another: %.2f ms per page)\n",
                    r.engine * 1000 / kPages);
    std::printf("  longest GUI stall while the page thread renders: %.1f ms (target < 50 ms)  %s\n",
                r.stall * 1000, RatioReporter::verdict(r.stall, 0.050));
    if (r.idleStall >= 0)
        std::printf("  (the same timer with nothing to do, as long: largest gap %.1f ms)\n",
                    r.idleStall * 1000);
    std::printf("  one scroll step painted into a QImage: %.2f ms (target < 16 ms)  %s\n", r.scroll * 1000,
                RatioReporter::verdict(r.scroll, 0.016));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    mixedPdf() = dir.filePath(QStringLiteral("mixed100.pdf"));
    if (makeMixedPdf(mixedPdf())) {
        const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
            {"viewer/continuous_100_pages", measureViewer},
            {"idle/timer_10ms_largest_gap", measureIdleStall},
            {"engine/VNLPdfPage_72dpi_100_pages", measureEngine},
            {"mutool_draw/72dpi_100_pages", measureMutool}};
        for (const auto& run : runs)
            benchmark::RegisterBenchmark(run.first, run.second)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTargets();
    return 0;
}
