// The CAD drawing comparison on two generated drawings (60 % lines, 15 % arcs, 10 % circles, 10 % texts,
// 5 % hatches): drawing 2 is drawing 1 shifted, with 1 % of the entities each moved, changed, added and
// removed. Every run is checked against the planted differences. Also measured: the speed-up from one
// worker to the default count (processors + 1), and the import of the same drawings from DXF files.
//
// The normal run uses 10^5 entities per drawing; CONTRAVA_BENCH_LARGE=1 adds 10^6 (a few GB of memory).

#include "ComparePair.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "geometry/LoopSet.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/GUtilFunc.h"
#include "model/ICadArcEdo.h"
#include "model/ICadCircleEdo.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadHatchEdo.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"
#include "results/GDifferItems.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Seconds of the fastest run (the least disturbed by other load), for the summary printed at the end.
std::map<std::string, double>& seconds()
{
    // Built on first use and shared by the whole run: compare() and importBoth() store their times
    // here, and printSummary() reads them back under keys it builds itself, so a change to a key's
    // form must be made in both places.
    static std::map<std::string, double> s_seconds;
    return s_seconds;
}
std::map<long, std::string>& importCheck()
{
    // Keyed by the entities per drawing; the value is the text that ends the import line of the
    // summary.
    static std::map<long, std::string> s_check;
    return s_check;
}

// Compares one generated pair in each iteration, timing the work with its own clock beside the
// library's, then checks the states the comparison left on the entities against the expected ones.
// A worker count of 0 stands for the default count.
void compare(benchmark::State& state, long n, int workers)
{
    Pair& pair = pairOf(n);
    GDWGCompareOptions options;
    // The same shift goes to the options and to the result list; drawing 2 is drawing 1 displaced
    // by it.
    options.setOffset(kShift);
    const Box2d none;
    double best = 0.0;
    long done = 0;
    int wrongStates = 0;
    int items = 0;
    for (auto _ : state) {
        GDifferItems differences(kShift.x, kShift.y, 1.0);
        const auto t0 = std::chrono::steady_clock::now();
        {
            // The inner block ends the comparer's life before the clock is read again, so its
            // destruction counts in the time, while that of the result list does not.
            GDWGComparer comparer(&pair.model1, &pair.model2, &differences, &options, &none);
            comparer.setWorkerCount(workers);
            QList<ICadEdo*> taken1;
            QList<ICadEdo*> taken2;
            comparer.compare(taken1, taken2);
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The first run sets the value outright; taking the minimum with the initial 0.0 would
        // keep 0 for good.
        best = done == 0 ? took : std::min(best, took);
        ++done;
        state.PauseTiming();
        // Counted afresh in each run, outside the library's timing: two wrong entities in each of
        // three runs give 2, not 6.
        wrongStates = 0;
        for (const auto& [edo, expected] : pair.expected)
            wrongStates += edo->getState() != expected;
        items = differences.size();
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(pair.model1.getEdoCount() + pair.model2.getEdoCount());
    state.counters["wrong_states"] = wrongStates;
    state.counters["items"] = items;
    state.counters["expected_items"] = pair.expectedItems;
    if (wrongStates != 0 || items != pair.expectedItems)
        state.SkipWithError("the result is not the planted differences");
    // The worker count is part of the key as passed in, so the default run of 100000 entities is
    // stored as "compare/100000/0".
    if (done > 0)
        seconds()["compare/" + std::to_string(n) + "/" + std::to_string(workers)] = best;
}

// Counts a model's entities by state, 0 to 4; a state outside that range is left out, which keeps
// the index within the array.
std::array<int, 5> stateHistogram(GCadModel& model)
{
    std::array<int, 5> h{};
    // The iterator belongs to this function and stands before the first entity until moveNext() is
    // called.
    ICadEdoIterator* it = model.createIterator();
    while (it->moveNext()) {
        const int s = it->current()->getState();
        if (s >= 0 && s < 5)
            ++h[static_cast<size_t>(s)];
    }
    delete it;
    return h;
}

// Times the import of both DXF files into new models, then compares these outside the timing to
// see whether they show the planted differences.
void importBoth(benchmark::State& state, long n)
{
    Pair& pair = pairOf(n);
    // An empty path means that the pair has no files to import.
    if (pair.dxf1.isEmpty()) {
        state.SkipWithError("cannot write the drawings");
        return;
    }
    double total = 0.0;
    long done = 0;
    for (auto _ : state) {
        auto model1 = std::make_unique<GCadModel>();
        auto model2 = std::make_unique<GCadModel>();
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = true;
        for (auto [path, model] :
             {std::make_pair(pair.dxf1, model1.get()), std::make_pair(pair.dxf2, model2.get())}) {
            GDwgFileImporter importer(path);
            // The import stands left of the && so that the second drawing is still read after the
            // first has failed.
            ok = importer.importLayout(QString(), model) && ok;
            model->notifyListeners(4); // the import job's last step: the normal form
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++done;
        // The library wants the loop left after an error. Returning here also stores no time, so
        // the summary leaves out its import line.
        if (!ok) {
            state.SkipWithError("the import failed");
            return;
        }
        // The imported drawings compare like the generated ones.
        state.PauseTiming();
        GDWGCompareOptions options;
        options.setOffset(kShift);
        GDifferItems differences(kShift.x, kShift.y, 1.0);
        const Box2d none;
        GDWGComparer comparer(model1.get(), model2.get(), &differences, &options, &none);
        QList<ICadEdo*> t1, t2;
        comparer.compare(t1, t2);
        // The imported entities are new objects, which the pair's expected list does not point to,
        // so the counts per state are compared instead of single entities.
        const bool same = stateHistogram(*model1) == pair.histogram1 &&
                          stateHistogram(*model2) == pair.histogram2 &&
                          differences.size() == pair.expectedItems;
        // A mismatch is only reported in the summary; unlike in compare(), it does not mark the
        // benchmark as failed.
        importCheck()[n] = same ? "the planted differences" : "NOT the planted differences";
        state.counters["imported_entities"] = model1->getEdoCount() + model2->getEdoCount();
        state.ResumeTiming();
    }
    // The mean over the iterations, where compare() keeps the fastest.
    if (done > 0)
        seconds()["import/" + std::to_string(n)] = total / static_cast<double>(done);
}

void printSummary(const std::vector<long>& sizes)
{
    // Used for the printed text only; the default runs pass 0 and leave the count to the comparer.
    const int all = GUtilFunc::getCupCount() + 1;
    std::printf("\nCAD comparison summary (%d processors; default workers %d)\n", GUtilFunc::getCupCount(),
                all);
    for (long n : sizes) {
        // Looking up a missing key yields 0.0, as when a filter left that benchmark out; hence the
        // tests for > 0 before the divisions below.
        const double one = seconds()["compare/" + std::to_string(n) + "/1"];
        const double many = seconds()["compare/" + std::to_string(n) + "/0"];
        const double import = seconds()["import/" + std::to_string(n)];
        // With 8 s for one worker and 2 s for the default on 4 processors, this prints a speed-up
        // of 4.00 and 1.00 per processor.
        std::printf("  %ld entities per drawing: compare %.3f s with 1 worker, %.3f s with %d; speed-up %.2f"
                    " (%.2f per processor)\n",
                    n, one, many, all, many > 0 ? one / many : 0.0,
                    many > 0 ? one / many / GUtilFunc::getCupCount() : 0.0);
        if (import > 0)
            std::printf("    import of both drawings from DXF %.3f s; compare / import = %.2f; imported "
                        "drawings give %s\n",
                        import, many / import, importCheck()[n].c_str());
    }
    if (sizes.size() > 1) {
        const double t0 = seconds()["compare/" + std::to_string(sizes[0]) + "/0"];
        const double t1 = seconds()["compare/" + std::to_string(sizes[1]) + "/0"];
        // From 10^5 to 10^6 entities the size grows 10 times and the logarithm 6/5 times, so n log
        // n grows by 12.00; a larger time factor means the comparison scales worse than that.
        const double nlogn = (static_cast<double>(sizes[1]) * std::log(static_cast<double>(sizes[1]))) /
                             (static_cast<double>(sizes[0]) * std::log(static_cast<double>(sizes[0])));
        std::printf("  growth %ld -> %ld: time x %.2f, n log n x %.2f\n", sizes[0], sizes[1],
                    t0 > 0 ? t1 / t0 : 0.0, nlogn);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<long> sizes = benchSizes();
    for (long n : sizes) {
        // 10^5 entities get three runs to pick the fastest from, 10^6 only one.
        const int iterations = n > 200000 ? 1 : 3;
        // The lambda copies n, since the benchmarks run after this loop has ended. Real time is
        // used because CPU time of the main thread would miss what the workers do.
        benchmark::RegisterBenchmark(("compare/" + std::to_string(n) + "/1worker").c_str(),
                                     [n](benchmark::State& s) { compare(s, n, 1); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("compare/" + std::to_string(n) + "/default_workers").c_str(),
                                     [n](benchmark::State& s) { compare(s, n, 0); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("import_both/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& s) { importBoth(s, n); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Takes the library's own flags out of the arguments, so it must come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only now are the times that the benchmarks stored complete.
    printSummary(sizes);
    return 0;
}
