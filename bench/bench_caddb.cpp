// Our CAD database against the own-model path, side by side on generated DXF drawings of 10^5 and 10^6
// entities (60 % lines, 15 % arcs, 10 % circles, 10 % texts, 5 % hatches):
// - opening into the database against GDwgFileImporter's import of the same file (target: at most 1.3x);
// - TCADComparer on two copies of a drawing against GDWGComparer on the same pair (at most 1.5x);
// - a cached TCADViewer frame against raw QPainter::drawLines of the same segments (at most 2x).
// CONTRAVA_BENCH_SMALL=1 leaves out the 10^6 drawing.

#include "RatioReporter.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/TCADComparer.h"
#include "geometry/Box2d.h"
#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "results/GDifferItems.h"
#include "viewers/TCADViewer.h"

#include "EntityGeometry.h"
#include "OdDbHostAppServices.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Both frame benches draw into an image of this size and size their viewer to it, so they cover
// the same pixels.
constexpr int kFrameWidth = 1024, kFrameHeight = 768;

QTemporaryDir& tempDir()
{
    // Made on the first call and removed with its drawings when the program ends.
    static QTemporaryDir s_dir;
    return s_dir;
}

// One entity in a cell of 20 x 20 units, so that neighbours never meet.
void writeEntity(std::ofstream& out, int kind, double x, double y, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    switch (kind) {
    case 0:
        // The start lies 2 to 6 units into the cell and the end 8 to 16, so a line is never
        // shorter than about 2.8 units and stays inside its cell.
        out << "0\nLINE\n8\nL" << (kind + 1) << "\n10\n"
            << x + 2 + 4 * u(rng) << "\n20\n"
            << y + 2 + 4 * u(rng) << "\n11\n"
            << x + 8 + 8 * u(rng) << "\n21\n"
            << y + 8 + 8 * u(rng) << "\n";
        break;
    case 1:
        // Centred in the cell with a radius of 2 to 8, so an arc keeps 2 units from the cell's
        // edge. The angles are whole degrees drawn independently; where the end is the smaller
        // one, the arc runs counterclockwise through 0.
        out << "0\nARC\n8\nL2\n10\n"
            << x + 10 << "\n20\n"
            << y + 10 << "\n40\n"
            << 2 + 6 * u(rng) << "\n50\n"
            << std::floor(360 * u(rng)) << "\n51\n"
            << std::floor(360 * u(rng)) << "\n";
        break;
    case 2:
        out << "0\nCIRCLE\n8\nL3\n10\n" << x + 10 << "\n20\n" << y + 10 << "\n40\n" << 1 + 5 * u(rng) << "\n";
        break;
    case 3:
        out << "0\nTEXT\n8\nL4\n10\n"
            << x + 2 << "\n20\n"
            << y + 2 << "\n40\n1.5\n1\nR" << static_cast<int>(100 * u(rng)) << "\n";
        break;
    default:
        // One solid-filled boundary path given as four separate edges; group 93 must match the
        // number of edges the loop below writes.
        out << "0\nHATCH\n8\nL5\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n4\n";
        const double cx[4] = {x + 2, x + 8, x + 8, x + 2}, cy[4] = {y + 2, y + 2, y + 8, y + 8};
        // Each edge runs from corner i to the next one. The modulo closes the square: for i = 3
        // the edge goes from (x + 2, y + 8) back to (x + 2, y + 2).
        for (int i = 0; i < 4; ++i)
            out << "72\n1\n10\n"
                << cx[i] << "\n20\n"
                << cy[i] << "\n11\n"
                << cx[(i + 1) % 4] << "\n21\n"
                << cy[(i + 1) % 4] << "\n";
        out << "97\n0\n75\n0\n76\n1\n98\n0\n";
        break;
    }
}

// Writes the drawing of n entities on the first call and hands out the same path afterwards, so
// that both sides of a ratio read one file. The reference stays valid because a std::map does not
// move its entries when others are added.
const std::string& drawingOf(long n)
{
    static std::map<long, std::string> s_paths;
    auto found = s_paths.find(n);
    if (found != s_paths.end())
        return found->second;
    const std::string path = tempDir().filePath(QStringLiteral("drawing-%1.dxf").arg(n)).toStdString();
    std::ofstream out(path);
    // 17 significant digits let each double be read back exactly; the default of 6 would round
    // coordinates that reach about 20,000 units in the large drawing.
    out.precision(17);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // The seed depends on n alone, so repeated runs of the program measure the same drawing.
    std::mt19937 rng(20261214u + static_cast<unsigned>(n));
    // Twelve lines, three arcs, two circles, two texts and one hatch in each 20 entities give the
    // 60, 15, 10, 10 and 5 percent.
    static const int kinds[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4};
    // Columns of a nearly square grid, rounded up so that the cells suffice: 100,000 entities give
    // 317 columns, and entity 317 starts the second row at (0, 20).
    const long side = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (long i = 0; i < n; ++i)
        writeEntity(out, kinds[i % 20], 20.0 * static_cast<double>(i % side),
                    20.0 * static_cast<double>(i / side), rng);
    out << "0\nENDSEC\n0\nEOF\n";
    // The stream's destructor flushes and closes the file on return, before the caller can open
    // it. The assignment yields the string inside the map, not the local one, so the returned
    // reference does not dangle.
    return s_paths[n] = path;
}

caddb::OdDbDatabasePtr readDatabase(const std::string& path)
{
    return caddb::OdDbHostAppServices().readFile(
        caddb::OdString(QString::fromStdString(path).toStdWString()));
}

std::unique_ptr<GCadModel> importModel(const std::string& path)
{
    auto model = std::make_unique<GCadModel>();
    GDwgFileImporter importer(QString::fromStdString(path));
    if (!importer.importLayout(QString(), model.get()))
        return nullptr;
    // Part of the measured import, since importOwnModel times this whole function.
    model->notifyListeners(4);
    return model;
}

void importOwnModel(benchmark::State& state, long n)
{
    // Called ahead of the loop, where the clock is not running yet, so writing the drawing never
    // counts as import time. The other benches do the same.
    const std::string& path = drawingOf(n);
    for (auto _ : state) {
        std::unique_ptr<GCadModel> model = importModel(path);
        if (!model) {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        model.reset(); // freeing is no part of the import
        state.ResumeTiming();
    }
}

void openDatabase(benchmark::State& state, long n)
{
    const std::string& path = drawingOf(n);
    for (auto _ : state) {
        caddb::OdDbDatabasePtr db = readDatabase(path);
        state.PauseTiming();
        // Let go while the clock stands, as importOwnModel does with its model; otherwise the
        // pointer's destructor would do it inside the timed part.
        db.release();
        state.ResumeTiming();
    }
}

void compareOwnModels(benchmark::State& state, long n)
{
    const std::string& path = drawingOf(n);
    // Imported once and shared by the iterations, so only the comparison is timed.
    std::unique_ptr<GCadModel> model1 = importModel(path), model2 = importModel(path);
    GDWGCompareOptions options;
    const HarlDiffer::Box2d none;
    for (auto _ : state) {
        // The collection, the comparer and the lists are new in each iteration, so no round starts
        // with the results of the one before.
        GDifferItems items(0.0, 0.0, 1.0);
        GDWGComparer comparer(model1.get(), model2.get(), &items, &options, &none);
        QList<ICadEdo*> taken1, taken2;
        comparer.compare(taken1, taken2);
    }
}

void compareDatabases(benchmark::State& state, long n)
{
    const std::string& path = drawingOf(n);
    caddb::OdDbDatabasePtr db1 = readDatabase(path), db2 = readDatabase(path);
    bool ok = true;
    for (auto _ : state) {
        TCADComparer comparer(db1, db2);
        // The call stands to the left of && on purpose: with ok first, one failure would
        // short-circuit the later rounds and they would time an empty loop.
        ok = comparer.compare() && ok;
    }
    if (!ok)
        state.SkipWithError("the comparison failed");
}

// The segments the viewer draws, gathered from the same database.
std::vector<QLineF> segmentsOf(const caddb::OdDbDatabasePtr& db)
{
    std::vector<QLineF> out;
    caddb::OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (caddb::OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
        const caddb::OdDbEntityPtr e = it->entity();
        // The parts are resolved against their entity's own vertices, so the two are passed
        // together; the chords are added to the end of out.
        for (const caddb::EntityPart& p : e->parts())
            caddb::EntityGeometry::appendChords(p, e->vertices(), out);
    }
    return out;
}

// A viewer of the frame's size showing the drawing; false (the bench skipped) when it does not open.
bool openViewer(benchmark::State& state, TCADViewer& viewer, long n)
{
    viewer.resize(kFrameWidth, kFrameHeight);
    if (viewer.open(QString::fromStdString(drawingOf(n))))
        return true;
    state.SkipWithError("the drawing did not open");
    return false;
}

void frameOfViewer(benchmark::State& state, long n)
{
    TCADViewer viewer;
    if (!openViewer(state, viewer, n))
        return;
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    viewer.render(&image); // the first frame tessellates
    for (auto _ : state)
        viewer.render(&image);
}

void frameOfRawLines(benchmark::State& state, long n)
{
    TCADViewer viewer;
    // This viewer is never rendered here; it supplies the database for the segments and the matrix
    // that puts them where the viewer would show them.
    if (!openViewer(state, viewer, n))
        return;
    const std::vector<QLineF> lines = segmentsOf(viewer.getDatabase());
    const caddb::OdGeMatrix3d m = viewer.getActiveTopGsView()->worldToDeviceMatrix();
    // QTransform takes its factors in row-vector order, so the matrix goes in transposed: m(1, 0),
    // the share of x in the device y, comes second. The z column is left out, which suits these
    // flat drawings.
    const QTransform t(m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3));
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    QPen pen(Qt::white, 0);
    // Keeps the lines one pixel wide whatever the scale of t, so the cost does not change with the
    // zoom.
    pen.setCosmetic(true);
    for (auto _ : state) {
        // The painter is set up and torn down within each timed frame, and the background is
        // filled again, so an iteration is a complete frame.
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(25, 30, 36));
        painter.setTransform(t);
        painter.setPen(pen);
        // One call for the whole array, the cheapest way QPainter offers for separate lines. The
        // count is an int, so the number of segments has to fit in one.
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    state.counters["segments"] = static_cast<double>(lines.size());
}

// The names are those registered in main, without the suffixes such as the iteration count that
// the library appends. Wall times are compared, matching UseRealTime there.
void report(const RatioReporter& r, const std::string& what, const std::string& ours, const std::string& peer,
            double target)
{
    RatioReporter::printRatio(what, RatioReporter::best(r.bestReal, ours),
                              RatioReporter::best(r.bestReal, peer), target);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, which picks the platform plugin. A
    // value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<long> sizes{100000};
    const char* small = std::getenv("CONTRAVA_BENCH_SMALL");
    // Unset, 0 or text that is no number keeps the large drawing, because atoi gives 0 for such
    // text.
    if (!(small && std::atoi(small) != 0))
        sizes.push_back(1000000);
    for (long n : sizes) {
        // A single run of the large drawing meets whatever the shared machine does at that moment; the best
        // of a few, taken for ours and the peer alike, is what the code can do.
        const int runs = n >= 1000000 ? 1 : 3;
        // The small drawing runs once with 3 iterations, which the library averages; the large one
        // runs 3 times with a single iteration each.
        const int repeats = n >= 1000000 ? 3 : 1;
        const std::string s = std::to_string(n);
        // The lambdas capture n by value because they run only in RunSpecifiedBenchmarks, long
        // after this loop has ended.
        benchmark::RegisterBenchmark(("import_own_model/" + s).c_str(),
                                     [n](benchmark::State& st) { importOwnModel(st, n); })
            ->Iterations(runs)
            ->Repetitions(repeats)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("open_database/" + s).c_str(),
                                     [n](benchmark::State& st) { openDatabase(st, n); })
            ->Iterations(runs)
            ->Repetitions(repeats)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("compare_own_models/" + s).c_str(),
                                     [n](benchmark::State& st) { compareOwnModels(st, n); })
            ->Iterations(runs)
            ->Repetitions(repeats)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("compare_databases/" + s).c_str(),
                                     [n](benchmark::State& st) { compareDatabases(st, n); })
            ->Iterations(runs)
            ->Repetitions(repeats)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // The frame benches take 15 iterations on the small drawing and 5 on the large one, in one
        // run without repetitions.
        benchmark::RegisterBenchmark(("frame_raw_lines/" + s).c_str(),
                                     [n](benchmark::State& st) { frameOfRawLines(st, n); })
            ->Iterations(5 * runs)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("frame_viewer/" + s).c_str(),
                                     [n](benchmark::State& st) { frameOfViewer(st, n); })
            ->Iterations(5 * runs)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Reads the library's own options, such as the filter, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The ratios need both sides measured, so they are printed only after all the benchmarks have
    // run.
    for (long n : sizes) {
        const std::string s = std::to_string(n);
        report(reporter, "open into the database / import, " + s, "open_database/" + s,
               "import_own_model/" + s, 1.3);
        report(reporter, "TCADComparer / GDWGComparer, " + s, "compare_databases/" + s,
               "compare_own_models/" + s, 1.5);
        report(reporter, "cached viewer frame / raw drawLines, " + s, "frame_viewer/" + s,
               "frame_raw_lines/" + s, 2.0);
    }
    // A missed target shows in the printed ratios only; the exit code does not depend on them.
    return 0;
}
