// Loop clipping and point-in-loop tests at the sizes hatch boundaries and fills reach.
#include "geometry/Epsilon.h"
#include "geometry/LoopSet.h"
#include "geometry/LoopsIntersection.h"
#include "geometry/PolygonFunc.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace HarlDiffer;

namespace {

// A closed wavy outline: radius 100 with a ripple of the given amplitude and frequency.
Loop* wavyLoop(int points, double cx, double cy, double ripple, int waves)
{
    auto* loop = new Loop();
    loop->reserve(points);
    for (int k = 0; k < points; ++k) {
        const double a = kTwoPi * k / points;
        const double r = 100.0 + ripple * std::sin(waves * a);
        loop->emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return loop;
}

void BM_LoopsIntersection(benchmark::State& state)
{
    const int edges = static_cast<int>(state.range(0));
    const double ripple = static_cast<double>(state.range(1));
    LoopSet a{wavyLoop(edges, 0, 0, ripple, 37)};
    LoopSet b{wavyLoop(edges, 30, 20, ripple, 41)};
    size_t loops = 0;
    double area = 0.0;
    for (auto _ : state) {
        LoopSet* result = LoopsIntersection(a, b);
        loops = result->size();
        area = GetLoopsArea(*result);
        FreeLoops(*result);
        delete result;
    }
    state.counters["loops"] = static_cast<double>(loops);
    state.counters["area"] = area;
    FreeLoops(a);
    FreeLoops(b);
}
BENCHMARK(BM_LoopsIntersection)->Args({1000, 0})->Args({1000, 10})->Unit(benchmark::kMillisecond);

void BM_PointInLoops(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    LoopSet loops{wavyLoop(points, 0, 0, 10, 97)};
    int inside = 0;
    int k = 0;
    for (auto _ : state) {
        // Query points sweep a grid over the loop's box.
        const Point2d p(-120.0 + (k % 97) * 2.5, -120.0 + ((k / 97) % 97) * 2.5);
        ++k;
        if (PointInLoops(p, kEpsilon, loops) == 0)
            ++inside;
    }
    benchmark::DoNotOptimize(inside);
    FreeLoops(loops);
}
BENCHMARK(BM_PointInLoops)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
