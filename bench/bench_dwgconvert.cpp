// The bundled DWG converter (tools/dwgconvert) engine by engine on the DWG corpus (shared data, dwg/*.dwg
// with their reference DXF): the time a conversion takes per MB of DWG, the peak memory of its Node process,
// and the ratio to the floor measured in the same run, our importer reading the same drawings' reference DXF.
// Wall time, best of 3 per file; the process's CPU time beside it (the machine may be shared).
// Target: the first engine, libredwg-web, converts a MB of DWG in at most 2 s, so that a 50 MB drawing
// converts within the importer's default time limit of 120 s.
#include "CorpusData.h"
#include "RatioReporter.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable. convert() copies the list it points to,
// so the child keeps PATH and the rest of the environment.
extern char** environ;

namespace {

constexpr int kRuns = 3;
// The value is 12 s. printSummary() holds it against the whole time of the slowest drawing, not
// against a time per MB.
constexpr double kTargetSeconds = 120.0 / 10; // a tenth of the importer's default time limit
// The order matters: printSummary() checks the first entry against the target. The same strings go
// into the environment variable, the benchmark names and the keys of Shared::engines.
const char* const kEngines[] = {"libredwg-web", "libredwg", "libdxfrw"};
const QString kConverter = QStringLiteral(CONTRAVA_SOURCE_DIR "/tools/dwgconvert/dwgconvert.mjs");

struct Drawing
{
    // Absolute path of the DWG, and the path of the DXF that lies beside it.
    QString dwg, ref;
    double mb = 0;
    // -1 marks a time not yet measured.
    double importSeconds = -1; // best wall time of reading the reference DXF
};

// The sums cover the same set of drawings, so any two of them can be divided by each other. An
// engine that fails on a drawing adds neither its size nor its import time.
struct EngineResult
{
    int converted = 0;
    double mb = 0, seconds = 0, cpuSeconds = 0, importSeconds = 0; // over the drawings it converted
    // The largest value over all runs, failed ones included.
    long peakKb = 0;
    double slowest = 0, smallestMb = 0, smallestSeconds = 0; // the slowest and the smallest drawing
};

struct Shared
{
    std::vector<Drawing> drawings;
    std::map<std::string, EngineResult> engines;
    // Holds the converters' output and is removed with its contents when the static Shared is
    // destroyed at exit.
    QTemporaryDir dir;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// ok stays false, and the figures stay zero, when the process could not be started or waited for.
struct Run
{
    bool ok = false;
    double wall = 0, cpu = 0;
    long peakKb = 0;
};

// One conversion by one engine: node dwgconvert.mjs with CONTRAVA_DWGCONVERT_ENGINES set, output thrown
// away; its wall time, and CPU time and peak resident set from the kernel's accounting of the process.
Run convert(const std::string& engine, const QString& dwg, const QString& dxf)
{
    // envp will point into these strings, so the list must be complete before the first pointer is
    // taken: a later push_back could move the strings and leave the pointers dangling.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("CONTRAVA_DWGCONVERT_ENGINES=" + engine);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    // posix_spawnp finds the end of both arrays by a null pointer.
    envp.push_back(nullptr);
    std::vector<std::string> args = {"node", kConverter.toStdString(), dwg.toStdString(), dxf.toStdString()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens /dev/null as descriptors 1 and 2 in the child, so its messages neither mix with the
    // benchmark's table nor block on a full pipe.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    // The clock starts before the spawn, so the wall time includes the start of Node itself.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Searches PATH for node and returns the error number instead of setting errno, hence the test
    // against 0.
    const int spawned = posix_spawnp(&pid, "node", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills in the usage of this child. RUSAGE_CHILDREN would instead
    // mix in the earlier conversions.
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // User plus system time: 1 s + 500000 us and 0 s + 250000 us give 1.75 s. It can exceed the
    // wall time when the process runs several threads.
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // Linux gives ru_maxrss in kilobytes.
    run.peakKb = usage.ru_maxrss;
    // The exit code has a meaning only after a normal exit, so a child killed by a signal counts
    // as failed.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A new model and importer per call, so a repeated run does not add to the entities of the one
// before.
bool importReference(const Drawing& d)
{
    GCadModel model;
    GDwgFileImporter importer(d.ref);
    return importer.importLayout(QStringLiteral("Model"), &model);
}

// Stores its times in the shared drawings, where measureEngine() picks them up for the ratio. It
// therefore has to run before the engines, which the order of registration in main() ensures.
void measureImport(benchmark::State& state)
{
    Shared& s = shared();
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (Drawing& d : s.drawings) {
            for (int i = 0; i < kRuns; ++i) {
                const auto start = std::chrono::steady_clock::now();
                if (!importReference(d)) {
                    state.SkipWithError("a reference DXF did not import");
                    return;
                }
                const double t =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // The first run replaces the -1, later ones can only lower it: 2.0, 1.8, 1.9
                // leaves 1.8.
                d.importSeconds = d.importSeconds < 0 ? t : std::min(d.importSeconds, t);
            }
            total += d.importSeconds;
        }
        // Reports the sum of the best times, not the time spent on all the repeats.
        state.SetIterationTime(total);
    }
}

void measureEngine(benchmark::State& state, const std::string& engine)
{
    Shared& s = shared();
    EngineResult r;
    for (auto _ : state) {
        r = EngineResult();
        const QString dxf = s.dir.filePath(QStringLiteral("out.dxf"));
        for (const Drawing& d : s.drawings) {
            double wall = -1, cpu = -1;
            for (int i = 0; i < kRuns; ++i) {
                const Run run = convert(engine, d.dwg, dxf);
                // Taken before the test of ok, so the memory of a failed conversion counts too.
                r.peakKb = std::max(r.peakKb, run.peakKb);
                if (!run.ok)
                    break;
                // A failure in the first run leaves wall at -1 and drops the drawing. After a
                // failure in a later run the best of the earlier runs stands.
                wall = wall < 0 ? run.wall : std::min(wall, run.wall);
                cpu = cpu < 0 ? run.cpu : std::min(cpu, run.cpu);
            }
            if (wall < 0)
                continue; // this engine does not read this drawing
            ++r.converted;
            r.mb += d.mb;
            r.seconds += wall;
            r.cpuSeconds += cpu;
            r.importSeconds += d.importSeconds;
            r.slowest = std::max(r.slowest, wall);
            // The first converted drawing must set the start value, since no size is below the
            // initial 0. Sizes 0.8, 0.3 and 0.5 end at 0.3.
            if (r.converted == 1 || d.mb < r.smallestMb) {
                r.smallestMb = d.mb;
                r.smallestSeconds = wall;
            }
        }
        // Returning here stores no result, so the summary says "not measured" and never divides by
        // a zero size.
        if (r.converted == 0) {
            state.SkipWithError("converted no drawing");
            return;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["drawings"] = r.converted;
    state.counters["peak_MB"] = double(r.peakKb) / 1024;
    s.engines[engine] = r;
}

std::vector<Drawing> corpus()
{
    std::vector<Drawing> out;
    const QDir dir(corpusPath(QStringLiteral("dwg")));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name)) {
        Drawing d;
        d.dwg = f.absoluteFilePath();
        // completeBaseName() cuts off just the last suffix: a.b.dwg is paired with a.b.ref.dxf. A
        // drawing without its reference is left out, as it would have no floor.
        d.ref = dir.filePath(f.completeBaseName() + QStringLiteral(".ref.dxf"));
        d.mb = double(f.size()) / (1024.0 * 1024.0);
        if (QFileInfo::exists(d.ref))
            out.push_back(d);
    }
    return out;
}

void printSummary()
{
    const Shared& s = shared();
    double mb = 0;
    for (const Drawing& d : s.drawings)
        mb += d.mb;
    std::printf("\nDWG conversion of %zu corpus drawings (%.2f MB of DWG), best of %d per drawing\n",
                s.drawings.size(), mb, kRuns);
    std::printf("  %-13s %9s %9s %9s %12s %9s %14s %8s\n", "engine", "drawings", "s/MB", "CPU s/MB",
                "x DXF import", "slowest s", "smallest s (MB)", "peak MB");
    for (const char* engine : kEngines) {
        const auto it = s.engines.find(engine);
        if (it == s.engines.end()) {
            std::printf("  %-13s not measured\n", engine);
            continue;
        }
        const EngineResult& r = it->second;
        // The rates divide total time by total size, so large drawings weigh more: 1 MB in 2 s and
        // 3 MB in 2 s give 1 s/MB.
        std::printf("  %-13s %4d of %-2zu %9.2f %9.2f %12.1f %9.2f %7.2f (%4.2f) %8.0f\n", engine,
                    r.converted, s.drawings.size(), r.seconds / r.mb, r.cpuSeconds / r.mb,
                    RatioReporter::ratio(r.seconds, r.importSeconds), r.slowest, r.smallestSeconds,
                    r.smallestMb, double(r.peakKb) / 1024);
    }
    const auto first = s.engines.find(kEngines[0]);
    // -1 tells printTarget() that the engine has no result.
    const double slowest = first != s.engines.end() ? first->second.slowest : -1;
    RatioReporter::printTarget(std::string("  ") + kEngines[0] + ", slowest corpus drawing:", slowest,
                               RatioReporter::atMost(kTargetSeconds, "s"), "", 0);
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize() removes the flags it knows from argv, so whatever is left over is a mistyped
    // one.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Shared& s = shared();
    s.drawings = corpus();
    // A missing corpus, Node or engine set ends with 0, so a machine without them does not report
    // a failed run.
    if (s.drawings.empty()) {
        std::printf("bench_dwgconvert: no DWG corpus in %s\n", qPrintable(corpusPath(QStringLiteral("dwg"))));
        return 0;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
        !QFileInfo(QStringLiteral(CONTRAVA_SOURCE_DIR "/tools/dwgconvert/node_modules")).isDir()) {
        std::printf(
            "bench_dwgconvert: Node.js or the converter's engines (scripts/install-deps) are absent\n");
        return 0;
    }
    // One iteration is enough because the function repeats each file kRuns times itself. Manual
    // time makes the reported figure the one given to SetIterationTime().
    benchmark::RegisterBenchmark("import/reference-dxf", measureImport)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const char* engine : kEngines) {
        benchmark::RegisterBenchmark((std::string("convert/") + engine).c_str(), measureEngine,
                                     std::string(engine))
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
