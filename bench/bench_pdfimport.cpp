// Page 1 of every corpus PDF imported into a drawing model (open, load, enumerate, convert) against a
// full-page render of the same page at 150 dpi through VNLPdfPage: both interpret the page once, the
// render is the floor. Wall time, best of 9, import and render in turn. Target: the import takes at most 2x
// the render. Also entities per second.
#include "BestOf.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "VNLPdfCore.h"
#include "VNLPdfDocument.h"
#include "io/GPdfFileImporter.h"
#include "model/GCadModel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

constexpr int kRuns = 9;
constexpr double kTargetRatio = 2.0;

struct Result
{
    double importSeconds = -1;
    double renderSeconds = -1;
    int entities = 0;
};

std::map<std::string, Result>& results()
{
    static std::map<std::string, Result> table;
    return table;
}

bool importPage(const QString& path, int* entities)
{
    GCadModel model;
    GPdfFileImporter importer(path);
    if (!importer.importPage(0, &model))
        return false;
    *entities = model.getEdoCount();
    return true;
}

bool renderPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    VNLPdfDocument doc = VNLPdfDocument::openMemory(path, file.readAll());
    VNLPdfPage page = doc.page(0);
    const QImage image = page.renderToImage(150 / 72.0);
    benchmark::DoNotOptimize(image.constBits());
    VNLPdfCore::getInstance()->fPDFClosePage(page.handle());
    return !image.isNull();
}

// Import and render in turn, so that both meet the same load on a shared machine: the smallest pages take a
// few milliseconds, where a burst of other work during all the runs of one side alone decides the ratio.
void measure(benchmark::State& state, const QString& path)
{
    Result& r = results()[QFileInfo(path).fileName().toStdString()];
    for (auto _ : state) {
        BestTimes import, render;
        if (!bestOfAlternating(
                kRuns, [&] { return importPage(path, &r.entities); }, [&] { return renderPage(path); },
                import, render)) {
            state.SkipWithError("the import or the render failed");
            return;
        }
        r.importSeconds = import.wall;
        r.renderSeconds = render.wall;
        state.SetIterationTime(r.importSeconds);
    }
    state.counters["entities"] = r.entities;
    state.counters["entities_per_s"] = r.importSeconds > 0 ? r.entities / r.importSeconds : 0;
    state.counters["render_ms"] = r.renderSeconds * 1000;
}

void printTargets()
{
    std::printf("\nPage 1 import vs 150 dpi render, best of %d (target: import <= %.1fx render)\n", kRuns,
                kTargetRatio);
    RatioReporter::Tally tally;
    for (const auto& [file, r] : results())
        tally.add(RatioReporter::printTarget(
            "  " + file, RatioReporter::ratio(r.importSeconds, r.renderSeconds),
            RatioReporter::atMost(kTargetRatio),
            RatioReporter::format("import %7.1f ms (%6d entities, %9.0f/s), render %7.1f ms",
                                  r.importSeconds * 1000, r.entities, r.entities / r.importSeconds,
                                  r.renderSeconds * 1000),
            40));
    tally.print();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QDir corpus(corpusPath(QStringLiteral("pdf")));
    const QStringList names = corpus.entryList({"*.pdf"}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        std::printf("bench_pdfimport: no PDFs in %s\n", qPrintable(corpus.path()));
    for (const QString& name : names) {
        const QString path = corpus.filePath(name);
        benchmark::RegisterBenchmark(("import_vs_render150/" + name.toStdString()).c_str(), measure, path)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    printTargets();
    benchmark::Shutdown();
    return 0;
}
