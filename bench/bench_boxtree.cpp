// Build and search costs of GBoxTree2d on random and on sorted input.
#include "RatioReporter.h"
#include "geometry/GBoxTree2d.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

using HarlDiffer::Box2d;

namespace {

enum Layout : int
{
    Random = 0,        // random positions, insertion in random order
    SortedX = 1,       // the same boxes inserted by ascending minimum x
    Grid = 2,          // a regular grid inserted row by row
    Balanced = 3,      // SortedX followed by rebuildBalanced
    ShuffledItems = 4, // Random boxes whose items arrive in random order (the node list's worst case)
};

const char* layoutName(int l)
{
    static const char* names[] = {"random", "sorted_x", "grid_rows", "sorted_x_balanced", "shuffled_items"};
    return names[l];
}

// The extent grows with sqrt(n) so that a query meets about the same number of boxes at every size.
double extent(int n)
{
    return std::sqrt(static_cast<double>(n)) * 30.0;
}

std::vector<Box2d> makeBoxes(int layout, int n)
{
    std::vector<Box2d> boxes(n);
    if (layout == Grid) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            const double x = (i % side) * 30.0, y = (i / side) * 30.0;
            boxes[i] = Box2d(x, y, x + 20, y + 20);
        }
        return boxes;
    }
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> pos(0, extent(n)), size(1, 20);
    for (Box2d& b : boxes) {
        const double x = pos(rng), y = pos(rng);
        b = Box2d(x, y, x + size(rng), y + size(rng));
    }
    if (layout == SortedX || layout == Balanced)
        std::sort(boxes.begin(), boxes.end(), [](const Box2d& a, const Box2d& b) { return a.minx < b.minx; });
    return boxes;
}

std::unique_ptr<GBoxTree2d> build(const std::vector<Box2d>& boxes, int layout)
{
    std::vector<std::uintptr_t> items(boxes.size());
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = i + 1;
    if (layout == ShuffledItems)
        std::shuffle(items.begin(), items.end(), std::mt19937_64(5));
    auto tree = std::make_unique<GBoxTree2d>();
    for (size_t i = 0; i < boxes.size(); ++i)
        tree->add(boxes[i], reinterpret_cast<void*>(items[i]));
    // The list is read (and any waiting nodes merged) as the first removal would.
    benchmark::DoNotOptimize(tree->contains(reinterpret_cast<void*>(items[0])));
    if (layout == Balanced)
        tree->rebuildBalanced();
    return tree;
}

void BM_Build(benchmark::State& state)
{
    const int layout = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const std::vector<Box2d> boxes = makeBoxes(layout, n);
    int depth = 0;
    for (auto _ : state) {
        auto tree = build(boxes, layout);
        depth = tree->depth();
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetLabel(layoutName(layout));
    state.counters["depth"] = depth;
    state.SetItemsProcessed(state.iterations() * n);
}

// The same trees built with insertMany (one thread, then all), entered into the list as a caller would.
void BM_BuildMany(benchmark::State& state)
{
    const int layout = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const int threads = state.range(2) > 0 ? static_cast<int>(state.range(2))
                                           : static_cast<int>(std::thread::hardware_concurrency());
    const std::vector<Box2d> boxes = makeBoxes(layout, n);
    std::vector<void*> items(boxes.size());
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i + 1));
    if (layout == ShuffledItems)
        std::shuffle(items.begin(), items.end(), std::mt19937_64(5));
    int depth = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<GBoxTree2d>();
        tree->setSortedList(false);
        for (GBoxTreeNode2d* node : tree->insertMany(boxes, items, threads))
            tree->addNode(node);
        tree->setSortedList(true);
        depth = tree->depth();
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetLabel(std::string(layoutName(layout)) + (threads > 1 ? " threads" : " one thread"));
    state.counters["depth"] = depth;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Search(benchmark::State& state)
{
    const int layout = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    // One tree per layout and size, shared by the repetitions.
    static std::map<std::pair<int, int>, std::unique_ptr<GBoxTree2d>> trees;
    auto& tree = trees[{layout, n}];
    if (!tree)
        tree = build(makeBoxes(layout, n), layout);

    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pos(0, extent(n));
    std::vector<Box2d> queries(1024);
    for (Box2d& q : queries) {
        const double x = pos(rng), y = pos(rng);
        q = Box2d(x, y, x + 15, y + 15);
    }
    // Searches before the timed ones: a tree whose walks prove wasteful builds its search
    // index during them (BM_SearchIndex times that build).
    for (int round = 0; round < 4; ++round)
        for (const Box2d& q : queries)
            benchmark::DoNotOptimize(tree->search(q).data());
    size_t found = 0, i = 0;
    for (auto _ : state) {
        const std::vector<void*> r = tree->search(queries[i++ & 1023]);
        found += r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.SetLabel(layoutName(layout));
    state.counters["depth"] = tree->depth();
    state.counters["hits"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
    state.counters["index"] = tree->hasSearchIndex();
}

// The search index that a tree builds once its walks prove wasteful.
void BM_SearchIndex(benchmark::State& state)
{
    const int layout = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    auto tree = build(makeBoxes(layout, n), layout);
    for (auto _ : state) {
        state.PauseTiming();
        tree->rebuild(); // drops the index
        state.ResumeTiming();
        tree->buildSearchIndex();
    }
    state.SetLabel(layoutName(layout));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int layout : {Random, SortedX, Grid, Balanced, ShuffledItems})
        for (int n : {100000, 1000000})
            b->Args({layout, n});
}

} // namespace

BENCHMARK(BM_Build)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildMany)
    ->ArgsProduct({{Random, SortedX, Grid}, {100000, 1000000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SearchIndex)
    ->ArgsProduct({{Random, SortedX, Grid}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Search)->Apply(sizes)->Unit(benchmark::kMicrosecond);

namespace {

// Seconds for a bulk build of a million boxes of a layout on every thread.
double bulkSeconds(int layout)
{
    const std::vector<Box2d> boxes = makeBoxes(layout, 1000000);
    std::vector<void*> items(boxes.size());
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i + 1));
    const auto t0 = std::chrono::steady_clock::now();
    GBoxTree2d tree;
    tree.addMany(boxes, items, static_cast<int>(std::thread::hardware_concurrency()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Rows of equal boxes must not cost much more than random boxes: target within 3x.
void printTargets()
{
    double random = 1e300, grid = 1e300;
    for (int round = 0; round < 2; ++round) {
        random = std::min(random, bulkSeconds(Random));
        grid = std::min(grid, bulkSeconds(Grid));
    }
    std::printf("\n");
    RatioReporter::printTarget("Box tree bulk build of 10^6 boxes:", RatioReporter::ratio(grid, random),
                               RatioReporter::atMost(3.0),
                               RatioReporter::format("grid_rows %.3f s, random %.3f s", grid, random), 0);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTargets();
    return 0;
}
