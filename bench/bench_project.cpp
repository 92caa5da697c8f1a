// Save and load of a comparison project of 10^6 entities per drawing (the generated pair of the
// comparison benches, its states as a comparison leaves them, one item per difference), against
// the floor: qCompress / qUncompress of the same row bytes with writing and reading them.
#include "ComparePair.h"
#include "RatioReporter.h"

#include "results/GBlockReader.h"
#include "results/GDifferItems.h"
#include "results/GDifferProject.h"
#include "results/GProjectFile.h"
#include "results/GTableCodec.h"
#include "results/IDifferItem.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstdio>

namespace {

// A long, since pairOf takes it as the size of the pair and the summary prints it with %ld.
const long kEntities = 1000000;

// State shared by the four benchmarks. setup fills the project and the path, while rowBlocks stays
// empty until the first save has written a file to read the rows from.
struct ProjectSetup
{
    std::unique_ptr<GDifferProject> project;
    QString path;
    std::vector<QByteArray> rowBlocks; // the plain bytes of every block of the entity table
};

// Builds the pair, states and items on the first call. Later calls find the project set and return
// at once, so calling this ahead of a timed loop keeps the building out of the measurement.
ProjectSetup& setup()
{
    static ProjectSetup s;
    if (s.project)
        return s;
    // A reference, not a copy: the project is given the addresses of these models, and the side of
    // an item is chosen by comparing them with getModel().
    Pair& pair = pairOf(kEntities);
    pair.model1.getFileName() = pair.dxf1;
    pair.model2.getFileName() = pair.dxf2;
    pair.model1.getLayoutName() = pair.model2.getLayoutName() = QStringLiteral("Model");
    for (const auto& e : pair.expected)
        e.first->setState(e.second);
    s.project = std::make_unique<GDifferProject>(&pair.model1, &pair.model2);
    GDifferItems* items = s.project->getDifferItems();
    for (const auto& e : pair.expected) {
        // Equal entities keep the state set above but get no item.
        if (e.second == EdoSame)
            continue;
        IDifferItem* item = items->createItem();
        item->setType(e.second);
        // An item gets a single entity, on the side of the drawing that owns it.
        if (e.first->getModel() == &pair.model1)
            item->addEdo1(e.first);
        else
            item->addEdo2(e.first);
        items->addItem(item);
    }
    s.path = tempDir().filePath(QStringLiteral("bench.hdif"));
    return s;
}

// The row bytes of the saved file's entity table, block by block.
void collectRowBlocks(ProjectSetup& s)
{
    QFile f(s.path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    // Skips 16 bytes, then three sections. The length at offset 4 of a section leaves out 12 of
    // its bytes, so a length of 100 at position 16 leads to 128.
    qint64 pos = 16;
    for (int t = 0; t < 3; ++t)
        pos += 12 + qFromLittleEndian<qint32>(bytes.constData() + pos + 4);
    // The fourth section's content starts behind its first 8 bytes, the last four of which are the
    // length.
    f.seek(pos + 8);
    // The rows come in two parts, each a run of blocks led by a row count. A count of -1 has no
    // block behind it and ends the part.
    for (int part = 0; part < 2;) {
        int rows = 0;
        TableCodec::readInt32(&f, rows);
        if (rows == -1) {
            ++part;
            continue;
        }
        auto r = TableCodec::readCompressedBlock(&f);
        QByteArray plain(r->size(), Qt::Uninitialized);
        for (int i = 0; i < r->size(); ++i) {
            int b = 0;
            r->readByte(b);
            plain[i] = char(b);
        }
        s.rowBlocks.push_back(plain);
    }
}

void save(benchmark::State& state)
{
    ProjectSetup& s = setup();
    for (auto _ : state) {
        if (s.project->save(s.path) != 0)
            state.SkipWithError("save failed");
    }
    // Needs the file just saved, so it follows the timed loop. The check keeps later repetitions
    // from appending the same blocks again.
    if (s.rowBlocks.empty())
        collectRowBlocks(s);
    state.counters["MB"] = double(QFileInfo(s.path).size()) / 1e6;
}

void load(benchmark::State& state)
{
    ProjectSetup& s = setup();
    for (auto _ : state) {
        // A new object for each iteration, so its construction and destruction are timed with the
        // load.
        GProjectFile file(s.path);
        if (file.open() != 0 || file.load() != 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(file.context().loadedModel1->getEdoCount());
    }
}

void floorWrite(benchmark::State& state)
{
    ProjectSetup& s = setup();
    const QString path = tempDir().filePath(QStringLiteral("floor.bin"));
    for (auto _ : state) {
        // The file closes at the end of each iteration, so flushing Qt's buffer counts towards the
        // floor.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const QByteArray& b : s.rowBlocks)
            f.write(qCompress(b, -1));
    }
}

void floorRead(benchmark::State& state)
{
    ProjectSetup& s = setup();
    // Packed blocks lie back to back in the file with nothing between them, so their sizes are
    // kept here to cut them apart when reading.
    std::vector<int> sizes;
    {
        QFile f(tempDir().filePath(QStringLiteral("floor.bin")));
        f.open(QIODevice::WriteOnly);
        for (const QByteArray& b : s.rowBlocks) {
            const QByteArray packed = qCompress(b, -1);
            sizes.push_back(packed.size());
            f.write(packed);
        }
    }
    for (auto _ : state) {
        QFile f(tempDir().filePath(QStringLiteral("floor.bin")));
        f.open(QIODevice::ReadOnly);
        for (int n : sizes)
            benchmark::DoNotOptimize(qUncompress(f.read(n)).size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Order matters: project_save writes the file project_load opens and collects the rows both
    // floors work on.
    for (auto b : {std::make_pair("project_save", &save), std::make_pair("project_load", &load),
                   std::make_pair("floor_compress_write", &floorWrite),
                   std::make_pair("floor_read_uncompress", &floorRead)})
        benchmark::RegisterBenchmark(b.first, b.second)
            ->Iterations(1)
            ->Repetitions(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double mb = double(QFileInfo(setup().path).size()) / 1e6;
    double raw = 0;
    for (const QByteArray& b : setup().rowBlocks)
        raw += double(b.size()) / 1e6;
    std::printf("\nProject file of %ld entities per drawing: %.1f MB on disk, %.1f MB of entity rows\n",
                kEntities, mb, raw);
    // The fastest of the repetitions, by wall time (the target) and by CPU time (less disturbed by a busy
    // machine; the save's wall time also holds QSaveFile's sync to disk).
    const auto line = [&](const char* what, const char* name, const char* floorName) {
        const double ms = RatioReporter::best(reporter.bestReal, name);
        const double floorMs = RatioReporter::best(reporter.bestReal, floorName);
        const double cpu = RatioReporter::best(reporter.bestCpu, name);
        const double floorCpu = RatioReporter::best(reporter.bestCpu, floorName);
        // Rows count uncompressed: 200 MB in 500 ms gives 400 MB/s. A save of 600 ms over a floor
        // of 400 ms is a ratio of 1.5, right at the limit.
        RatioReporter::printTarget(
            std::string("  ") + what, RatioReporter::ratio(ms, floorMs), RatioReporter::atMost(1.5),
            RatioReporter::format("%.0f ms (%.1f MB/s of rows), floor %.0f ms, CPU ratio %.2f", ms,
                                  raw / (ms / 1000), floorMs, RatioReporter::ratio(cpu, floorCpu)),
            0);
    };
    line("save", "project_save", "floor_compress_write");
    line("load", "project_load", "floor_read_uncompress");
    return 0;
}
