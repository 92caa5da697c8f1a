// The comparison as the user runs it in the compare window (HDCompareWidgets::compare(true): compare
// thread, progress dialog, difference list, overlay and compare-log write) against the comparer alone
// (GDWGComparer::compare) on the same two loaded drawings and the same options, in one run, for two real
// revision pairs. Offscreen; the drawings are loaded once. Target: in-program <= 1.2 x core (medians).
#include "CompareBenchApp.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "geometry/Box2d.h"
#include "model/ICadModel.h"
#include "results/GDifferItems.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kLimit = 1.2;
const char* const kPairs[] = {"qcad_flange_lines", "netdxf_sample_dims"};

// One compare frame per pair, its drawings opened and aligned once.
struct LoadedPair
{
    IVNLFrame* frame = nullptr;
    HDCompareWidgets* widgets = nullptr;
    bool ok = false;
};

std::map<std::string, LoadedPair>& pairs()
{
    static std::map<std::string, LoadedPair> loaded;
    return loaded;
}

std::map<std::string, std::vector<double>>& samples()
{
    static std::map<std::string, std::vector<double>> s;
    return s;
}

LoadedPair& loadPair(const std::string& name)
{
    LoadedPair& pair = pairs()[name];
    if (pair.frame)
        return pair;
    const QString base = corpusPath(QStringLiteral("dxf-pairs/") + QString::fromStdString(name));
    pair.frame = createHDDifferFrame();
    pair.widgets = hdDifferFrameCompareWidgets(pair.frame);
    hdDifferFrameWidget(pair.frame)->resize(1400, 900);
    if (!QFileInfo::exists(base + ".a.dxf"))
        return pair;
    pair.widgets->getView1()->open(base + ".a.dxf", false, QStringLiteral("Model"));
    pair.widgets->getView2()->open(base + ".b.dxf", false, QStringLiteral("Model"));
    hdDifferFrameAlign(pair.frame);
    QElapsedTimer waited;
    waited.start();
    while (pair.widgets->isAligning() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    pair.ok = pair.widgets->getView1()->hasOpend() && pair.widgets->getView2()->hasOpend();
    return pair;
}

GDWGCompareOptions optionsOf(const LoadedPair& pair)
{
    auto* parameters = hdDifferFrameWidget(pair.frame)->findChild<HDCompareParameterWidget*>();
    parameters->updateOptions();
    return parameters->getOptions();
}

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One comparison by the comparer alone on the pair's loaded models and options.
void coreCompareOnce(const LoadedPair& pair, GDWGCompareOptions& options)
{
    const HarlDiffer::Box2d none;
    GDifferItems items(options.getOffset().x, options.getOffset().y, options.getScale());
    QList<ICadEdo*> taken1;
    QList<ICadEdo*> taken2;
    GDWGComparer comparer(pair.widgets->getView1()->model(), pair.widgets->getView2()->model(), &items,
                          &options, &none);
    comparer.compare(taken1, taken2);
    benchmark::DoNotOptimize(items.size());
}

// Each iteration runs the three kinds (comparer alone, in-program, in-program without the log write), so
// that they meet the same load on a shared machine; which goes first turns with each iteration, so that
// none always finds the caches the way another left them. The medians of each kind are compared.
void compareSideBySide(benchmark::State& state, const std::string& name)
{
    LoadedPair& pair = loadPair(name);
    if (!pair.ok) {
        state.SkipWithError("the drawing pair is absent or did not load");
        return;
    }
    GDWGCompareOptions options = optionsOf(pair);
    const std::function<void()> kinds[] = {
        [&]() { coreCompareOnce(pair, options); },
        [&]() { pair.widgets->compare(true); },
        [&]() { pair.widgets->compare(false); },
    };
    const std::string keys[] = {"core/" + name, "workspace/" + name, "workspace-nolog/" + name};
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int kind = (turn + k) % 3;
            const auto start = std::chrono::steady_clock::now();
            kinds[kind]();
            samples()[keys[kind]].push_back(seconds(start));
        }
        ++turn;
    }
    // Times of a comparison that gave no result measure nothing: they are dropped, and the pair shows as not
    // measured.
    if (!pair.widgets->differItems() || !pair.widgets->lastCompareError().isEmpty()) {
        for (const std::string& key : keys)
            samples().erase(key);
        state.SkipWithError("the comparison gave no result");
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    CompareBenchApp app(argc, argv);

    for (const char* pair : kPairs) {
        const std::string name(pair);
        benchmark::RegisterBenchmark(("side-by-side/" + name).c_str(),
                                     [name](benchmark::State& s) { compareSideBySide(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(61);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nIn-program comparison against the comparer alone (medians, target <= %.1fx):\n", kLimit);
    for (const char* pair : kPairs) {
        const double core = median(samples()["core/" + std::string(pair)]);
        const double workspace = median(samples()["workspace/" + std::string(pair)]);
        const double noLog = median(samples()["workspace-nolog/" + std::string(pair)]);
        RatioReporter::printTarget(
            std::string("  ") + pair, RatioReporter::ratio(workspace, core), RatioReporter::atMost(kLimit),
            RatioReporter::format("core %8.2f ms, in-program %8.2f ms (without the log write "
                                  "%.2f ms, %.2fx)",
                                  core * 1e3, workspace * 1e3, noLog * 1e3, noLog / core),
            22);
    }
    for (auto& entry : pairs())
        delete hdDifferFrameWidget(entry.second.frame);
    pairs().clear();
    benchmark::Shutdown();
    return 0;
}
