// CAD importer against bare dxflib, side by side on one generated drawing of 10^6 entities:
// reading it with dxflib and empty callbacks, and opening it through the importer and enumerating
// every record. The importer should cost at most twice the bare parse.
// Also the open alone of a drawing of about 35 MB, read serially and on every core: the parallel read
// should reach 100 MB/s (on 8 cores), and its speed against the serial read and the bare parse is printed,
// with its scaling over 1, 2, 4 and all cores and what 8 cores give by Amdahl's law.

#include "CorpusData.h"
#include "RatioReporter.h"
#include "WQCADImporter.h"

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kEntities = 1000000;
constexpr int kEntities35 = 215000; // about 35 MB of DXF

std::string g_path;
std::string g_path35;

void pair(FILE* f, int code, const char* value)
{
    std::fprintf(f, "%3d\n%s\n", code, value);
}
void pair(FILE* f, int code, double value)
{
    std::fprintf(f, "%3d\n%.6f\n", code, value);
}

// A drawing as AutoCAD writes them: handles, subclass markers, a mix of the common entities.
std::string generate(int entities)
{
    char name[] = "/tmp/contrava-bench-XXXXXX.dxf";
    const int fd = mkstemps(name, 4);
    FILE* f = fdopen(fd, "w");
    pair(f, 0, "SECTION");
    pair(f, 2, "HEADER");
    pair(f, 9, "$ACADVER");
    pair(f, 1, "AC1015");
    pair(f, 0, "ENDSEC");
    pair(f, 0, "SECTION");
    pair(f, 2, "ENTITIES");
    char handle[32];
    for (int i = 0; i < entities; ++i) {
        const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
        std::snprintf(handle, sizeof handle, "%X", 0x100 + i);
        const int kind = i % 5;
        const char* type = kind < 2 ? "LINE" : kind == 2 ? "CIRCLE" : kind == 3 ? "ARC" : "LWPOLYLINE";
        pair(f, 0, type);
        pair(f, 5, handle);
        pair(f, 330, "1F");
        pair(f, 100, "AcDbEntity");
        pair(f, 8, i % 7 ? "WALLS" : "DOORS");
        if (kind < 2) {
            pair(f, 100, "AcDbLine");
            pair(f, 10, x);
            pair(f, 20, y);
            pair(f, 30, 0.0);
            pair(f, 11, x + 5.0);
            pair(f, 21, y + 3.0);
            pair(f, 31, 0.0);
        } else if (kind < 4) {
            pair(f, 100, "AcDbCircle");
            pair(f, 10, x);
            pair(f, 20, y);
            pair(f, 30, 0.0);
            pair(f, 40, 2.5);
            if (kind == 3) {
                pair(f, 100, "AcDbArc");
                pair(f, 50, 15.0);
                pair(f, 51, 200.0);
            }
        } else {
            pair(f, 100, "AcDbPolyline");
            pair(f, 90, "4");
            pair(f, 70, "1");
            for (int k = 0; k < 4; ++k) {
                pair(f, 10, x + (k == 1 || k == 2 ? 4.0 : 0.0));
                pair(f, 20, y + (k >= 2 ? 4.0 : 0.0));
                if (k == 1)
                    pair(f, 42, 0.5);
            }
        }
    }
    pair(f, 0, "ENDSEC");
    pair(f, 0, "EOF");
    std::fclose(f);
    return name;
}

void bareParse(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        DL_CreationAdapter empty;
        DL_Dxf dxf;
        if (!dxf.in(path, &empty))
            state.SkipWithError("dxflib cannot read the drawing");
    }
}

void BM_BareDxflib(benchmark::State& state)
{
    bareParse(state, g_path);
}

void BM_BareDxflib35(benchmark::State& state)
{
    bareParse(state, g_path35);
}

// Keeps the calling thread, and the threads it starts, on the first cores of those it may use (0: all of
// them) while it lives: the import reads on as many threads as its cores.
class OnCores
{
public:
    explicit OnCores(int cores)
    {
        sched_getaffinity(0, sizeof all_, &all_);
        if (cores <= 0)
            return;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int c = 0, n = 0; c < CPU_SETSIZE && n < cores; ++c) {
            if (CPU_ISSET(c, &all_)) {
                CPU_SET(c, &some);
                ++n;
            }
        }
        sched_setaffinity(0, sizeof some, &some);
    }
    ~OnCores() { sched_setaffinity(0, sizeof all_, &all_); }
    OnCores(const OnCores&) = delete;
    OnCores& operator=(const OnCores&) = delete;

private:
    cpu_set_t all_;
};

// The open alone (read, tokenize, convert into the document), serially or on every core.
void openOnly(benchmark::State& state, int64_t parallelFrom, int cores = 0)
{
    const OnCores on(cores);
    WQInitTeigha();
    WQDXFSetParallelImport(parallelFrom);
    const std::u16string wide(g_path35.begin(), g_path35.end());
    for (auto _ : state) {
        const int32_t h = WQDXFOpen(reinterpret_cast<const WQChar*>(wide.c_str()), nullptr);
        if (!h) {
            state.SkipWithError(WQDXFLastError());
            break;
        }
        WQDXFClose(h);
    }
    WQDXFSetParallelImport(0);
    WQUnInitTeigha();
}

void BM_OpenSerial35(benchmark::State& state)
{
    openOnly(state, -1);
}

// On the first n cores (0: all).
void BM_OpenParallel35(benchmark::State& state)
{
    openOnly(state, 1, static_cast<int>(state.range(0)));
}

// On one core, timed by the process's CPU time: the work the parallel open does on all its threads.
void BM_OpenParallel35Work(benchmark::State& state)
{
    openOnly(state, 1, 1);
}

struct Sink
{
    double sum = 0.0;
    int64_t records = 0;
};

int32_t consume(WQDXFRecord* r, void* user)
{
    auto* s = static_cast<Sink*>(user);
    ++s->records;
    if (r->point0)
        s->sum += r->point0->x;
    if (r->vertices)
        s->sum += r->vertices[0].y;
    return 0;
}

// A DWG through the bundled converter (Node start-up included) against the same drawing's reference DXF.
const std::string kDwgSample = corpusPath(QStringLiteral("dwg/libredwg_example_2000")).toStdString();

// Opens a drawing and enumerates every model-space record; expected < 0 takes any count.
void importAll(benchmark::State& state, const std::string& path, int64_t expected = -1)
{
    WQInitTeigha();
    for (auto _ : state) {
        const std::u16string wide(path.begin(), path.end());
        const int32_t h = WQDXFOpen(reinterpret_cast<const WQChar*>(wide.c_str()), nullptr);
        if (!h) {
            state.SkipWithError(WQDXFLastError());
            break;
        }
        Sink sink;
        WQDXFRecord buffer;
        WQDXFEnum(h, 0, &buffer, consume, &sink, u"Model", 0, nullptr);
        WQDXFClose(h);
        if (expected >= 0 && sink.records != expected)
            state.SkipWithError("records missing");
        benchmark::DoNotOptimize(sink.sum);
    }
    WQUnInitTeigha();
}

void BM_ImporterRecords(benchmark::State& state)
{
    importAll(state, g_path, kEntities);
}

void BM_DwgReferenceDxf(benchmark::State& state)
{
    importAll(state, kDwgSample + ".ref.dxf");
}

void BM_DwgConvertAndImport(benchmark::State& state)
{
    const std::u16string script(u"" CONTRAVA_SOURCE_DIR "/tools/dwgconvert/dwgconvert.mjs");
    WQDXFSetDwgConverter(reinterpret_cast<const WQChar*>(script.c_str()), 120);
    importAll(state, kDwgSample + ".dwg");
    WQDXFSetDwgConverter(nullptr, 120);
}

BENCHMARK(BM_BareDxflib)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareDxflib35)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OpenSerial35)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OpenParallel35)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_OpenParallel35Work)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_ImporterRecords)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DwgReferenceDxf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DwgConvertAndImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cores this process may run on.
unsigned affinityCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set))
                                                       : std::thread::hardware_concurrency();
}

// The parallel open's time on n cores as serial + parallel / n (Amdahl), fitted by least squares to the
// fastest runs on 1, 2, 4 and all cores.
struct Amdahl
{
    double serial = 0.0, parallel = 0.0;
    double at(double cores) const { return serial + parallel / cores; }
    double share() const { return serial / (serial + parallel); }
};

Amdahl fitAmdahl(const std::vector<std::pair<double, double>>& coresAndSeconds)
{
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    const double n = static_cast<double>(coresAndSeconds.size());
    for (const auto& p : coresAndSeconds) {
        const double x = 1.0 / p.first;
        sx += x;
        sy += p.second;
        sxx += x * x;
        sxy += x * p.second;
    }
    Amdahl a;
    const double d = n * sxx - sx * sx;
    if (coresAndSeconds.size() < 2 || d <= 0.0)
        return a;
    a.parallel = (n * sxy - sx * sy) / d;
    a.serial = std::max(0.0, (sy - a.parallel * sx) / n);
    return a;
}

// Speeds of the open of the 35 MB drawing: serial and parallel, the scaling, the parallel open against
// the bare dxflib parse of the same file, and what 8 cores would give.
void printParallelOpen(const RatioReporter& reporter, double mb)
{
    // The fastest run of each, in seconds (the benchmarks count in milliseconds).
    auto best = [&](const std::string& name) {
        return RatioReporter::best(reporter.bestReal, name) / 1000.0;
    };
    const double bare = best("BM_BareDxflib35");
    const double serial = best("BM_OpenSerial35");
    const double parallel = best("BM_OpenParallel35/0/");
    const unsigned cores = affinityCores();
    if (!RatioReporter::measured(parallel) || !RatioReporter::measured(serial) || mb <= 0.0) {
        RatioReporter::printTarget("parallel DXF import:", 0.0, RatioReporter::atLeast(100.0, "MB/s"), "", 0);
        return;
    }
    const double speed = mb / parallel;
    std::printf(
        "parallel DXF import (%.1f MB, %u threads on %u cores): %.0f MB/s, serial %.0f MB/s, bare dxflib "
        "%.0f MB/s; parallel %.2fx faster than serial, parallel / bare dxflib parse %.2f\n",
        mb, cores, cores, speed, mb / serial, mb / bare, serial / parallel, parallel / bare);
    std::vector<std::pair<double, double>> points;
    std::printf("parallel DXF import scaling:");
    for (int n : {1, 2, 4}) {
        const double t = best("BM_OpenParallel35/" + std::to_string(n) + "/");
        if (RatioReporter::measured(t) && static_cast<unsigned>(n) < cores) {
            points.emplace_back(n, t);
            std::printf(" %d cores %.0f MB/s,", n, mb / t);
        }
    }
    points.emplace_back(cores, parallel);
    std::printf(" %u cores %.0f MB/s\n", cores, speed);
    const auto target = RatioReporter::atLeast(100.0, "MB/s", 0);
    RatioReporter::printTarget(RatioReporter::format("parallel DXF import on %u cores (target on 8):", cores),
                               cores >= 8 ? speed : 0.0, target, "", 0, "fewer than 8 cores");
    const Amdahl fit = fitAmdahl(points);
    if (RatioReporter::measured(fit.parallel))
        RatioReporter::printTarget(
            "parallel DXF import on 8 cores, estimated from the wall times above:", mb / fit.at(8.0), target,
            RatioReporter::format("Amdahl fit: %.0f ms serial, %.0f%% of one core's time; other work on the "
                                  "machine counts as serial",
                                  1000.0 * fit.serial, 100.0 * fit.share()),
            0);
    // The same from CPU times, which a busy machine disturbs less: the opening thread's time on all cores
    // is at most the serial share (its share of the parallel steps included), the rest of the work on one
    // core spreads over the cores.
    const double onOpener = RatioReporter::best(reporter.bestCpu, "BM_OpenParallel35/0/") / 1000.0;
    const double work = RatioReporter::best(reporter.bestCpu, "BM_OpenParallel35Work") / 1000.0;
    if (RatioReporter::measured(onOpener) && RatioReporter::measured(work)) {
        const Amdahl cpu{std::min(onOpener, work), std::max(0.0, work - onOpener)};
        RatioReporter::printTarget(
            "parallel DXF import on 8 cores, estimated from CPU times:", mb / cpu.at(8.0), target,
            RatioReporter::format("work %.0f ms, at most %.0f ms of it serial, %.0f%%", 1000.0 * work,
                                  1000.0 * cpu.serial, 100.0 * cpu.share()),
            0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_path = generate(kEntities);
    g_path35 = generate(kEntities35);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::remove(g_path.c_str());
    struct stat st
    {
    };
    const double mb = stat(g_path35.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1e6 : 0.0;
    std::remove(g_path35.c_str());
    printParallelOpen(reporter, mb);
    const double dxf = reporter.seconds["BM_DwgReferenceDxf/iterations:5"];
    const double dwg = reporter.seconds["BM_DwgConvertAndImport/iterations:3"];
    if (dxf > 0.0 && dwg > 0.0)
        std::printf(
            "DWG conversion + import / reference DXF import = %.1f (no target; Node start-up included)\n",
            dwg / dxf);
    const double bare = reporter.seconds["BM_BareDxflib/iterations:2"];
    const double importer = reporter.seconds["BM_ImporterRecords/iterations:2"];
    // A miss is reported, not failed: a busy machine can miss it without anything being wrong.
    RatioReporter::printRatio("importer / bare dxflib", importer, bare, 2.0);
    return 0;
}
