// The comparer's further passes on bench_compare's generated pair, each against compare on the
// same pair in the same run: the exact-match trees and pass (default workers), the sweep lists and
// pass (single-threaded, against compare with one worker) and the merge into drawing 2 (against
// compare with the default workers). Every run is checked against the planted differences; the
// passes do not group, so a changed entity ends as only in its own drawing (3 / 2).
//
// Targets: exact pass <= 0.5 x compare; sweep pass <= 1 x compare with one worker; merge <= 0.25 x
// compare. The normal run uses 10^5 entities per drawing; CONTRAVA_BENCH_LARGE=1 adds 10^6.

#include "ComparePair.h"
#include "RatioReporter.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "geometry/GDifferRegion.h"
#include "model/GUtilFunc.h"
#include "model/ICadEdoIterator.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"

#include <benchmark/benchmark.h>

#include <QList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace {

using HarlDiffer::Box2d;

std::map<std::string, double>& seconds()
{
    static std::map<std::string, double> s_seconds;
    return s_seconds;
}

// The cases whose result was wrong in some run: no time of theirs is kept, and the bench fails.
std::set<std::string>& failed()
{
    static std::set<std::string> s_failed;
    return s_failed;
}

// Keeps the fastest time of a case whose every run gave the right result; a case with a wrong run is
// failed, and its times (of work that did something else) are dropped.
void keep(benchmark::State& state, const std::string& name, double best, long right, long wrongRuns,
          const char* wrongResult)
{
    if (wrongRuns > 0) {
        failed().insert(name);
        seconds().erase(name);
        state.SkipWithError(wrongResult);
        return;
    }
    if (right > 0)
        seconds()[name] = best;
}

std::string key(const char* what, long n, int workers)
{
    return std::string(what) + "/" + std::to_string(n) + "/" + std::to_string(workers);
}

// The state an entity must end in after a pass: a changed one is only in its own drawing.
int passState(const Pair& pair, ICadEdo* edo, int expected)
{
    if (expected != 4)
        return expected;
    return edo->getModel() == &pair.model1 ? 3 : 2;
}

// Times body once per iteration and counts the entities in the wrong state after it; the fastest run of a
// right result is kept.
void measure(benchmark::State& state, Pair& pair, const std::string& name, const std::function<void()>& body,
             const std::function<int()>& wrong)
{
    double best = 0.0;
    long right = 0, wrongRuns = 0;
    int wrongStates = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        const int wrongNow = wrong();
        if (wrongNow == 0) {
            best = right++ == 0 ? took : std::min(best, took);
        } else {
            ++wrongRuns;
            wrongStates = wrongNow;
        }
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(pair.model1.getEdoCount() + pair.model2.getEdoCount());
    state.counters["wrong_states"] = wrongStates;
    keep(state, name, best, right, wrongRuns, "the result is not the planted differences");
}

GDWGCompareOptions shiftOptions()
{
    GDWGCompareOptions options;
    options.setOffset(kShift);
    return options;
}

void compare(benchmark::State& state, long n, int workers)
{
    Pair& pair = pairOf(n);
    GDWGCompareOptions options = shiftOptions();
    measure(
        state, pair, key("compare", n, workers),
        [&]() {
            GDifferItems differences(kShift.x, kShift.y, 1.0);
            const Box2d none;
            GDWGComparer comparer(&pair.model1, &pair.model2, &differences, &options, &none);
            comparer.setWorkerCount(workers);
            QList<ICadEdo*> taken1, taken2;
            comparer.compare(taken1, taken2);
        },
        [&]() {
            int wrong = 0;
            for (const auto& [edo, expected] : pair.expected)
                wrong += edo->getState() != expected;
            return wrong;
        });
}

int wrongAfterPass(Pair& pair)
{
    int wrong = 0;
    for (const auto& [edo, expected] : pair.expected)
        wrong += edo->getState() != passState(pair, edo, expected);
    return wrong;
}

void exactPass(benchmark::State& state, long n, int workers)
{
    Pair& pair = pairOf(n);
    GDWGCompareOptions options = shiftOptions();
    measure(
        state, pair, key("exact", n, workers),
        [&]() {
            GDWGComparer comparer(&pair.model1, &pair.model2, nullptr, &options, nullptr);
            comparer.setWorkerCount(workers);
            comparer.buildMatchTrees();
            comparer.exactMatchPass();
        },
        [&]() { return wrongAfterPass(pair); });
}

void sweepPass(benchmark::State& state, long n)
{
    Pair& pair = pairOf(n);
    GDWGCompareOptions options = shiftOptions();
    measure(
        state, pair, key("sweep", n, 1),
        [&]() {
            GDWGComparer comparer(&pair.model1, &pair.model2, nullptr, &options, nullptr);
            comparer.buildSweepLists();
            comparer.sweepPass();
        },
        [&]() { return wrongAfterPass(pair); });
}

// A fresh drawing 2 per run (the merge adds to it), compared first; only the merge is timed.
void merge(benchmark::State& state, long n)
{
    Pair& pair = pairOf(n);
    GDWGCompareOptions options = shiftOptions();
    double best = 0.0;
    long right = 0, wrongRuns = 0;
    int wrong = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCadModel model2;
        {
            std::unique_ptr<ICadEdoIterator> it(pair.model2.createIterator());
            while (it->moveNext())
                model2.addEdo(it->current()->clone());
        }
        GDifferItems differences(kShift.x, kShift.y, 1.0);
        GDWGComparer comparer(&pair.model1, &model2, &differences, &options, nullptr);
        QList<ICadEdo*> taken1, taken2;
        comparer.compare(taken1, taken2);
        int shapesBefore = 0;
        int edos = 0;
        differences.forEach(nullptr, [&](IDifferItem* item) {
            shapesBefore += item->getRegion()->size();
            edos += item->getEdo1Count() + item->getEdo2Count();
            return true;
        });
        const int count2 = model2.getEdoCount();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = comparer.mergeIntoDrawing2(1.0, kShift);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        state.PauseTiming();
        int shapesAfter = 0;
        differences.forEach(nullptr, [&](IDifferItem* item) {
            shapesAfter += item->getRegion()->size();
            return true;
        });
        // Drawing 2 gains a copy of every entity of drawing 1 that is the same; the regions one
        // shape per entity of their items.
        const int wrongNow = (ok ? 0 : 1) + std::abs(model2.getEdoCount() - count2 - pair.histogram1[1]) +
                             std::abs(shapesAfter - shapesBefore - edos);
        if (wrongNow == 0) {
            best = right++ == 0 ? took : std::min(best, took);
        } else {
            ++wrongRuns;
            wrong = wrongNow;
        }
        state.ResumeTiming();
    }
    state.counters["wrong"] = wrong;
    keep(state, key("merge", n, 0), best, right, wrongRuns,
         "the merge is not what the planted differences give");
}

// One target line; a case that failed or did not run is "not measured", with the failed named. False
// then.
bool verdict(const char* what, const std::string& ours, const std::string& peer, double target)
{
    auto& s = seconds();
    const double took = s.count(ours) ? s[ours] : 0.0, against = s.count(peer) ? s[peer] : 0.0;
    std::string why;
    for (const std::string& name : {ours, peer})
        if (failed().count(name))
            why += (why.empty() ? "wrong result: " : ", ") + name;
    return RatioReporter::printTarget(std::string("  ") + what, RatioReporter::ratio(took, against),
                                      RatioReporter::atMost(target),
                                      RatioReporter::format("%.3f s vs %.3f s", took, against), 46,
                                      why) != RatioReporter::NotMeasured;
}

// The summary of the targets; false when one of them was not measured.
bool printSummary(const std::vector<long>& sizes)
{
    std::printf("\nFurther comparison passes (%d processors; default workers %d)\n", GUtilFunc::getCupCount(),
                GUtilFunc::getCupCount() + 1);
    int unmeasured = 0;
    for (long n : sizes) {
        std::printf(" %ld entities per drawing\n", n);
        unmeasured += !verdict("trees + exact pass vs compare, default workers", key("exact", n, 0),
                               key("compare", n, 0), 0.5);
        unmeasured += !verdict("lists + sweep pass vs compare, one worker", key("sweep", n, 1),
                               key("compare", n, 1), 1.0);
        unmeasured += !verdict("merge into drawing 2 vs compare, default workers", key("merge", n, 0),
                               key("compare", n, 0), 0.25);
    }
    if (!failed().empty())
        std::printf("bench_passes: FAILED: %zu case(s) gave a wrong result\n", failed().size());
    if (unmeasured > 0)
        std::printf("bench_passes: FAILED: %d target(s) not measured\n", unmeasured);
    return unmeasured == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<long> sizes = benchSizes();
    for (long n : sizes) {
        const int iterations = n > 200000 ? 1 : 3;
        const auto add = [&](const std::string& name, std::function<void(benchmark::State&)> fn) {
            benchmark::RegisterBenchmark(name.c_str(), fn)
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        const std::string size = std::to_string(n);
        add("compare/" + size + "/1worker", [n](benchmark::State& s) { compare(s, n, 1); });
        add("compare/" + size + "/default_workers", [n](benchmark::State& s) { compare(s, n, 0); });
        add("exact_pass/" + size + "/default_workers", [n](benchmark::State& s) { exactPass(s, n, 0); });
        add("sweep_pass/" + size, [n](benchmark::State& s) { sweepPass(s, n); });
        add("merge/" + size, [n](benchmark::State& s) { merge(s, n); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A wrong result or a target left unmeasured fails the run; a missed target is only reported (a busy
    // machine can miss one).
    return printSummary(sizes) ? 0 : 1;
}
