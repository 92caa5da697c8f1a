// SHX font set against its peers, on the texts of two sample drawings:
// - measuring every text through the set vs Qt's own advance of the same strings (QFontMetricsF), target at
//   most 2x;
// - importing the drawings with the set measuring their text boxes vs without it, target at most 1.1x.

#include "CorpusData.h"
#include "RatioReporter.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadTextEdo.h"
#include "shx/GShxFontSet.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// These paths are built during static initialisation, before main and the application object, so
// corpusPath has to work without either.
const QString kDrawings[] = {corpusPath(QStringLiteral("dxf/dxfvuer_electric_r12.dxf")),
                             corpusPath(QStringLiteral("dxf/dxfjson_A_000217_plan_section.dxf"))};

struct Text
{
    QString text;
    double height;
};

std::vector<Text> g_texts;
QString g_fontDir;

// Imports the sample drawings one after another and returns the number of texts in them, or -1 as
// soon as one fails to import. With a vector it also appends each text to it, without clearing it
// first; with null it only counts, so the timed imports do not pay for the copies.
int importAll(std::vector<Text>* texts)
{
    int count = 0;
    for (const QString& path : kDrawings) {
        GCadModel model;
        GDwgFileImporter importer(path);
        if (!importer.importLayout(QString(), &model))
            return -1;
        // The iterator is declared after the model, so it is destroyed before the model it walks.
        std::unique_ptr<ICadEdoIterator> it(model.createIterator());
        while (it->moveNext()) {
            auto* t = dynamic_cast<ICadTextEdo*>(it->current());
            if (!t)
                continue;
            ++count;
            // The string and height are copied because the model ends with this turn of the loop.
            if (texts)
                texts->push_back({t->getText(), t->getHeight()});
        }
    }
    return count;
}

void BM_SetMeasure(benchmark::State& state)
{
    // The set exists only between init and shutdown, both outside the timed loop. Shutting it down
    // keeps it from reaching the benchmarks that must run without it.
    GShxFontSet::init(g_fontDir);
    GShxFontSet* set = GShxFontSet::instance();
    for (auto _ : state) {
        double sum = 0.0;
        for (const Text& t : g_texts) {
            double minY = 0.0, maxY = 0.0;
            // A null first target makes this a measurement without drawing. The returned value and
            // the vertical extent all go into the sum, so no result is left unused.
            sum += set->drawText(t.text, nullptr, &minY, &maxY, 0.75 * t.height, 1.0) + maxY - minY;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["texts"] = double(g_texts.size());
    GShxFontSet::shutdown();
}

void BM_QtAdvance(benchmark::State& state)
{
    QFont font;
    font.setPixelSize(24);
    const QFontMetricsF metrics(font);
    for (auto _ : state) {
        double sum = 0.0;
        // The advance is taken at 24 pixels and scaled to the text's height: a height of 6 counts
        // a quarter of it. One font thus serves all heights, and no font is built inside the loop.
        for (const Text& t : g_texts)
            sum += metrics.horizontalAdvance(t.text) * t.height / 24.0;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ImportWithoutSet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(nullptr));
}

// Runs the same import as BM_ImportWithoutSet; the difference is that a font set is alive
// meanwhile. Its loading is not timed.
void BM_ImportWithSet(benchmark::State& state)
{
    GShxFontSet::init(g_fontDir);
    for (auto _ : state)
        benchmark::DoNotOptimize(importAll(nullptr));
    GShxFontSet::shutdown();
}

BENCHMARK(BM_QtAdvance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetMeasure)->Unit(benchmark::kMicrosecond);
// The imports alternate in repetitions and compare by their medians: other work on the machine moves single
// runs of a quarter second by more than the measuring costs.
BENCHMARK(BM_ImportWithoutSet)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
// The minimum time and the repetitions become part of the run name, and only aggregates are
// reported. Main looks up the medians by that full name, so a change here needs the same change
// there.
BENCHMARK(BM_ImportWithSet)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void printRatio(const char* what, double ours, double peer, double limit)
{
    RatioReporter::printRatio(what, ours, peer, limit);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The directory of the executable is known only once the application object exists. The
    // closing slash is needed, as file names are appended directly.
    g_fontDir = QCoreApplication::applicationDirPath() + QStringLiteral("/font/");
    // Absent drawings or fonts end the program with 0, so a machine without them does not count as
    // a failure.
    for (const QString& path : kDrawings) {
        if (!QFileInfo::exists(path)) {
            std::printf("bench_shx: sample drawing %s is not here; nothing measured\n", qPrintable(path));
            return 0;
        }
    }
    if (!QFileInfo::exists(g_fontDir + QStringLiteral("txt.shx"))) {
        std::printf("bench_shx: no fonts in %s (build the shxfonts target)\n", qPrintable(g_fontDir));
        return 0;
    }
    // The texts must be collected before the benchmarks run, since both measuring loops walk
    // g_texts. No font set has been started at this point.
    importAll(&g_texts);
    std::printf("bench_shx: %zu texts\n", g_texts.size());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two sides of each ratio are registered with the same time unit, so the unit cancels out.
    const double qt = reporter.find("BM_QtAdvance"), set = reporter.find("BM_SetMeasure");
    const double without = reporter.find("BM_ImportWithoutSet/min_time:1.000/repeats:5_median");
    const double with = reporter.find("BM_ImportWithSet/min_time:1.000/repeats:5_median");
    printRatio("measuring: font set / QFontMetricsF", set, qt, 2.0);
    printRatio("import: with the font set / without", with, without, 1.1);
    return 0;
}
