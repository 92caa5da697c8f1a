// Import of a large DXF drawing (parse, record conversion, model) against the bare dxflib parse of the same
// file with empty callbacks, plus the memory the import costs per entity.
//
// CONTRAVA_BENCH_ENTITIES overrides the entity count (default 1000000).

#include "io/GCadRecordConverter.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"

#include "RatioReporter.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

// atol() gives 0 for text that is no number, so an unset, unreadable, zero or negative value falls
// back to the default. The result is thus above 0 and can be divided by.
long entityCount()
{
    const char* env = std::getenv("CONTRAVA_BENCH_ENTITIES");
    const long n = env ? std::atol(env) : 0;
    return n > 0 ? n : 1000000;
}

// Kilobytes of a /proc/self/status field (VmRSS, VmHWM).
long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        // Matches the start of the word, colon included in the callers' names. For a line "VmRSS:
        // 1234 kB" the next read gives 1234.
        if (key.rfind(field, 0) == 0) {
            long kb = 0;
            in >> kb;
            return kb;
        }
        // Skips the rest of the line, so the words compared are the first ones of the lines and
        // never a value.
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// Starts a new peak of the resident set.
void resetPeak()
{
    // On Linux, writing 5 here sets VmHWM back to the present resident size. The temporary stream
    // is closed, and so flushed, at the end of the statement.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// DXF is a sequence of line pairs, a group code and then its value, so each piece written must
// keep the pairs whole. The ENTITIES section is left open for writeDrawing() to fill and close.
void writeHeader(std::ofstream& out)
{
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n"
        << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n";
    // The three layers match the count of 3 given in the table's head, and they cover the layers
    // the entities name.
    for (const char* layer : {"0", "Walls", "Text"})
        out << "0\nLAYER\n2\n" << layer << "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
}

// A grid of entities: only lines, or lines, arcs, circles, bulged polylines and texts in turn.
bool writeDrawing(const QString& path, long n, bool mixed)
{
    std::ofstream out(path.toStdString());
    writeHeader(out);
    for (long i = 0; i < n; ++i) {
        // 1000 entities to a row, 10 units apart both ways: i = 2345 lies at x = 3450, y = 20.
        const double x = static_cast<double>(i % 1000) * 10.0;
        const double y = static_cast<double>(i / 1000) * 10.0;
        const char* layer = (i % 3 == 0) ? "Walls" : "0";
        // Without mixed the selector is constantly 0, so the file holds lines alone.
        switch (mixed ? i % 5 : 0) {
        case 0:
            // The colour runs through 1 to 7 with i.
            out << "0\nLINE\n8\n"
                << layer << "\n62\n"
                << (1 + i % 7) << "\n10\n"
                << x << "\n20\n"
                << y << "\n30\n0\n11\n"
                << x + 7.5 << "\n21\n"
                << y + 3.25 << "\n31\n0\n";
            break;
        case 1:
            out << "0\nARC\n8\n"
                << layer << "\n10\n"
                << x << "\n20\n"
                << y << "\n30\n0\n40\n4\n50\n15\n51\n250\n";
            break;
        case 2:
            out << "0\nCIRCLE\n8\n" << layer << "\n10\n" << x << "\n20\n" << y << "\n30\n0\n40\n2.5\n";
            break;
        case 3:
            // A closed polyline of three vertices. The bulge of 0.5 belongs to the first segment
            // and is the tangent of a quarter of the arc's angle, so it spans about 106 degrees.
            out << "0\nLWPOLYLINE\n8\n"
                << layer << "\n90\n3\n70\n1\n10\n"
                << x << "\n20\n"
                << y << "\n42\n0.5\n10\n"
                << x + 5 << "\n20\n"
                << y << "\n10\n"
                << x + 5 << "\n20\n"
                << y + 5 << "\n";
            break;
        default:
            out << "0\nTEXT\n8\nText\n10\n"
                << x << "\n20\n"
                << y << "\n30\n0\n40\n2.5\n1\nRoom " << i << "\n";
            break;
        }
    }
    out << "0\nENDSEC\n0\nEOF\n";
    // A stream stays in its failed state, so one test here also reports a failed open or a failed
    // write during the loop.
    return static_cast<bool>(out);
}

// An empty path means that the drawing could not be written; the benchmarks test for it before
// they start.
struct Drawing
{
    QString path;
    long entities = 0;
};

QTemporaryDir& tempDir()
{
    static QTemporaryDir s_dir;
    return s_dir;
}

// Writes the file on the first request for its kind and returns the same one afterwards, so the
// parse and the import read identical input. A failure is remembered too. The reference stays
// valid because a std::map does not move its elements.
const Drawing& drawing(bool mixed)
{
    static std::map<bool, Drawing> s_drawings;
    auto found = s_drawings.find(mixed);
    if (found != s_drawings.end())
        return found->second;
    Drawing d;
    d.entities = entityCount();
    d.path = tempDir().filePath(mixed ? "mixed.dxf" : "lines.dxf");
    if (!writeDrawing(d.path, d.entities, mixed))
        d.path.clear();
    return s_drawings[mixed] = d;
}

// Seconds per iteration of each benchmark, for the ratio printed at the end.
std::map<std::string, double>& seconds()
{
    static std::map<std::string, double> s_seconds;
    return s_seconds;
}

// Gives the floor of the ratio: dxflib reads the whole file, while the adapter's callbacks do
// nothing. The drawing is written before the loop and is not part of the time.
void bareParse(benchmark::State& state, bool mixed)
{
    const Drawing& d = drawing(mixed);
    if (d.path.isEmpty()) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    double total = 0.0;
    long done = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        DL_Dxf dxf;
        DL_CreationAdapter adapter;
        if (!dxf.in(d.path.toStdString(), &adapter)) {
            state.SkipWithError("dxflib cannot read the drawing");
            break;
        }
        // Counts completed passes, so one that fails does not lower the average.
        ++done;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Leaving no entry in seconds() makes main() omit the ratio for this kind.
    if (done == 0)
        return;
    seconds()[std::string("parse/") + (mixed ? "mixed" : "lines")] = total / static_cast<double>(done);
    state.SetItemsProcessed(done * d.entities);
}

void import(benchmark::State& state, bool mixed)
{
    const Drawing& d = drawing(mixed);
    if (d.path.isEmpty()) {
        state.SkipWithError("cannot write the drawing");
        return;
    }
    double total = 0.0;
    long done = 0;
    double peakPerEntity = 0.0;
    double keptPerEntity = 0.0;
    double modelEntities = 0.0;
    for (auto _ : state) {
        // The base is read before the model exists, and then the peak is reset. In the other
        // order, or without the reset, an earlier benchmark's peak could count as this import's.
        const long baseKb = statusKb("VmRSS:");
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        // Kept on the heap so that it can be deleted at a chosen point, after the memory is read
        // and while the timing is paused.
        auto* model = new GCadModel;
        bool imported = false;
        {
            // The block destroys the importer before the clock and the resident size are read.
            // What it held thus counts in the peak but, once given back, not in the kept memory.
            GDwgFileImporter importer(d.path);
            imported = importer.importLayout("Model", model);
        }
        if (!imported) {
            delete model;
            state.SkipWithError("the import failed");
            break;
        }
        ++done;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const long peakKb = statusKb("VmHWM:");
        const long keptKb = statusKb("VmRSS:");
        modelEntities = model->getEdoCount();
        // Kilobytes to bytes per entity: a growth of 500000 kB over 1000000 entities is 512 bytes
        // each. The largest value over the iterations is kept.
        peakPerEntity = std::max(peakPerEntity, (peakKb - baseKb) * 1024.0 / static_cast<double>(d.entities));
        keptPerEntity = std::max(keptPerEntity, (keptKb - baseKb) * 1024.0 / static_cast<double>(d.entities));
        state.PauseTiming();
        delete model;
        // Hands the freed model back, so that the next iteration starts from the same resident set.
        malloc_trim(0);
        state.ResumeTiming();
    }
    if (done == 0)
        return;
    seconds()[std::string("import/") + (mixed ? "mixed" : "lines")] = total / static_cast<double>(done);
    // Counts the entities written to the file; model_entities gives what the model holds, which
    // need not be the same number.
    state.SetItemsProcessed(done * d.entities);
    state.counters["model_entities"] = modelEntities;
    state.counters["peak_bytes_per_entity"] = peakPerEntity;
    state.counters["model_bytes_per_entity"] = keptPerEntity;
}

// The conversion alone: line records built in memory, as the library would deliver them, into a model.
void convertLines(benchmark::State& state)
{
    const long n = entityCount();
    // The record points at these two vertices, so the loop changes their coordinates in place and
    // one record serves for all n lines.
    WQDXFVertex v0{};
    WQDXFVertex v1{};
    WQDXFRecord r{};
    r.kind = WQ_KIND_LINE;
    r.layerName = u"Walls";
    r.point0 = &v0;
    r.point1 = &v1;
    double keptPerEntity = 0.0;
    for (auto _ : state) {
        const long baseKb = statusKb("VmRSS:");
        auto* model = new GCadModel;
        GCadRecordConverter converter(model, nullptr);
        for (long i = 0; i < n; ++i) {
            // The same grid and the same line offsets as in writeDrawing(), so the geometry
            // matches that of lines.dxf.
            v0.x = static_cast<double>(i % 1000) * 10.0;
            v0.y = static_cast<double>(i / 1000) * 10.0;
            v1.x = v0.x + 7.5;
            v1.y = v0.y + 3.25;
            r.color = 0x000000FF;
            converter.convert(r);
        }
        // Read while the converter still exists, so memory it holds is included.
        keptPerEntity =
            std::max(keptPerEntity, (statusKb("VmRSS:") - baseKb) * 1024.0 / static_cast<double>(n));
        state.PauseTiming();
        delete model;
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["model_bytes_per_line"] = keptPerEntity;
}

} // namespace

// One iteration each, since a pass already covers a million entities by default.
BENCHMARK(convertLines)->Unit(benchmark::kMillisecond)->Iterations(1);
// The second argument becomes the part of the name after the slash, the third is passed on as
// mixed.
BENCHMARK_CAPTURE(bareParse, lines, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(import, lines, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(bareParse, mixed, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(import, mixed, true)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* kind : {"lines", "mixed"}) {
        // These keys must match the ones bareParse() and import() build. If a filter or a failure
        // left one of the two out, the pair is passed over.
        const auto parse = seconds().find(std::string("parse/") + kind);
        const auto imp = seconds().find(std::string("import/") + kind);
        if (parse != seconds().end() && imp != seconds().end())
            RatioReporter::printRatio(std::string("import / bare dxflib parse (") + kind + "):", imp->second,
                                      parse->second, 2.5, 0);
    }
    return 0;
}
