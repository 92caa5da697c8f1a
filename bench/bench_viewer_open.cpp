// Opening a 10^6-entity DXF (the comparison benches' generated drawing 1) in the viewer frame: a worker
// reads it into the CAD database while the tab shows the reader's progress, then the drawing viewer takes
// the ready database. A 20 ms heartbeat on the GUI thread watches the whole open, to the drawing's first
// frame: its longest wait must stay within 200 ms. The open's time is set beside the importer's read
// alone of the same file.
// After the timed runs, the memory of the open drawing is set beside that of its database alone (allocated
// bytes per entity, target at most 1.5x), and its tab is closed while the heartbeat watches: the
// drawing is freed off the window's thread, whose longest wait must stay within 50 ms.
// CONTRAVA_BENCH_VIEWER_ENTITIES sets another size; CONTRAVA_BENCH_GRAB_DIR saves the frame mid-read and
// when done (viewer_open_reading.png, viewer_open_done.png).

#include "BestOf.h"
#include "ComparePair.h"
#include "HeapBytes.h"
#include "RatioReporter.h"

#include "viewers/DrawingReadPage.h"
#include "ViewWidget.h"
#include "ViewerModuleGroupFrame.h"
#include "viewers/TCADViewer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kHeartbeatMs = 20;
constexpr double kMaxGapMs = 200.0;
constexpr double kMaxCloseGapMs = 50.0;
constexpr double kMaxMemoryRatio = 1.5;

long entityCount()
{
    const char* n = std::getenv("CONTRAVA_BENCH_VIEWER_ENTITIES");
    const long v = n ? std::atol(n) : 0;
    return v > 0 ? v : 1000000;
}

const QString& drawingFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("big.dxf"));
        return writeDrawing1(path, entityCount()) ? path : QString();
    }();
    return file;
}

// What the open runs showed, for the summary.
struct OpenFacts
{
    double longestGapMs = 0.0;
    const char* longestIn = ""; // the step of the open that the longest wait fell in
    int progressSteps = 0;
    bool opened = false;
};
OpenFacts g_facts;

void grab(ViewerModuleGroupFrame& frame, const char* name)
{
    const QByteArray dir = qgetenv("CONTRAVA_BENCH_GRAB_DIR");
    if (!dir.isEmpty())
        frame.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// One open in a new frame, to the end of the drawing's first frame. False when it failed.
bool openOnce(OpenFacts& facts)
{
    ViewerModuleGroupFrame frame;
    frame.resize(1600, 1000);
    frame.centralWidget()->setGeometry(0, 40, 1600, 960);
    frame.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastBeat = 0;
    double longest = 0.0;
    const char* step = "the open call";
    const char* longestIn = step;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(kHeartbeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = double(now - lastBeat) / 1e6;
        if (gap > longest) {
            longest = gap;
            longestIn = step;
        }
        lastBeat = now;
    });
    int steps = 0;
    bool grabbed = false;
    QObject::connect(&frame, &ViewerModuleGroupFrame::drawingReadProgress, [&](const QString&, int percent) {
        ++steps;
        if (!grabbed && percent >= 30) {
            grabbed = true;
            grab(frame, "viewer_open_reading.png");
        }
    });
    bool ok = false;
    QObject::connect(&frame, &ViewerModuleGroupFrame::fileOpened,
                     [&](const QString&, bool shown) { ok = shown; });

    clock.start();
    heartbeat.start();
    frame.openFile(drawingFile());
    step = "the read on the worker, up to the hand-over";
    while (frame.drawingReadsRunning() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // To the end of the drawing's first frame, which the viewer draws in pieces between events.
    step = "the first frame";
    TCADViewer* cad = frame.currentCadViewer();
    QElapsedTimer patience;
    patience.start();
    while (ok && cad && !cad->isFrameComplete() && patience.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    heartbeat.stop();
    grab(frame, "viewer_open_done.png");

    if (longest > facts.longestGapMs) {
        facts.longestGapMs = longest;
        facts.longestIn = longestIn;
    }
    facts.progressSteps = steps;
    facts.opened = ok && cad && cad->isFrameComplete();
    return facts.opened;
}

void viewerOpen(benchmark::State& state)
{
    if (drawingFile().isEmpty()) {
        state.SkipWithError("the drawing cannot be written");
        return;
    }
    for (auto _ : state)
        if (!openOnce(g_facts)) {
            state.SkipWithError("the drawing did not open");
            return;
        }
}

void importerRead(benchmark::State& state)
{
    if (drawingFile().isEmpty()) {
        state.SkipWithError("the drawing cannot be written");
        return;
    }
    for (auto _ : state) {
        QString error;
        caddb::OdDbDatabasePtr db = TCADViewer::readDatabase(drawingFile(), &error);
        if (!db) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(db.get());
    }
}

struct MemoryFacts
{
    double modelBytes = 0.0;  // the database alone
    double openBytes = 0.0;   // the drawing open in the viewer, first frame drawn
    double closeGapMs = 0.0;  // the longest wait of the window's thread while its tab closes
    double closeCallMs = 0.0; // of which the tab's close call itself
    double idleGapMs = 0.0;   // the longest wait of the idle thread, for comparison
    double leftBytes = 0.0;   // what the closed tab still held
    bool measured = false;
};

// Waits for done while a 20 ms heartbeat runs; the longest gap between beats in ms.
double longestGapWhile(const std::function<void()>& start, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    qint64 lastBeat = 0;
    double longest = 0.0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(kHeartbeatMs);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - lastBeat) / 1e6);
        lastBeat = now;
    });
    clock.start();
    heartbeat.start();
    QCoreApplication::processEvents();
    start();
    QElapsedTimer patience;
    patience.start();
    while (!done() && patience.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // One beat more, so that a stall at the very end counts.
    const qint64 end = clock.nsecsElapsed() + 2 * kHeartbeatMs * 1000000LL;
    while (clock.nsecsElapsed() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return longest;
}

MemoryFacts measureMemory()
{
    MemoryFacts m;
    // The drawings of the timed runs go first (their viewers free them on workers).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (TCADViewer::releasesRunning() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const double base = testheap::heldBytes();
    {
        // Read on a worker, as the viewer reads it, so that both leave the same allocator behind.
        caddb::OdDbDatabasePtr db;
        std::thread reader([&db] { db = TCADViewer::readDatabase(drawingFile()); });
        reader.join();
        if (!db)
            return m;
        m.modelBytes = testheap::heldBytes() - base;
    }
    ViewerModuleGroupFrame frame;
    frame.resize(1600, 1000);
    frame.centralWidget()->setGeometry(0, 40, 1600, 960);
    frame.show();
    QCoreApplication::processEvents();
    const double before = testheap::heldBytes();
    frame.openFile(drawingFile());
    while (frame.drawingReadsRunning() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QPointer<TCADViewer> cad = frame.currentCadViewer();
    while (cad && !cad->isFrameComplete())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!cad)
        return m;
    m.openBytes = testheap::heldBytes() - before;
    // The same watch over an idle second first: what the machine's load alone holds the thread up.
    QElapsedTimer idle;
    m.idleGapMs = longestGapWhile([&] { idle.start(); }, [&] { return idle.elapsed() >= 1000; });
    m.closeGapMs = longestGapWhile(
        [&] {
            QElapsedTimer call;
            call.start();
            frame.onTabClosed(frame.tabBar()->currentIndex());
            m.closeCallMs = double(call.nsecsElapsed()) / 1e6;
        },
        [&] { return !cad && TCADViewer::releasesRunning() == 0; });
    m.leftBytes = testheap::heldBytes() - before;
    m.measured = true;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string n = std::to_string(entityCount());
    for (auto b :
         {std::make_pair("importer_read/", &importerRead), std::make_pair("viewer_open/", &viewerOpen)})
        benchmark::RegisterBenchmark((b.first + n).c_str(), b.second)
            ->Iterations(1)
            ->Repetitions(2)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    RatioReporter::printRatio("open in the viewer / importer read, " + n,
                              RatioReporter::best(reporter.bestReal, "viewer_open/"),
                              RatioReporter::best(reporter.bestReal, "importer_read/"), 1.5, 52);
    RatioReporter::printTarget("longest GUI heartbeat wait during the open",
                               g_facts.opened ? g_facts.longestGapMs : 0.0,
                               RatioReporter::atMost(kMaxGapMs, "ms", 0), "", 52);
    std::printf("%-52s %s\n", "  the longest wait fell in", g_facts.longestIn);
    std::printf("%-52s %6d\n", "progress steps shown on the tab", g_facts.progressSteps);
    const MemoryFacts m = measureMemory();
    const double n0 = double(entityCount());
    std::printf("%-52s %6.0f B/entity\n", "the database alone", m.modelBytes / n0);
    std::printf("%-52s %6.0f B/entity\n", "the drawing open in the viewer", m.openBytes / n0);
    RatioReporter::printRatio("open drawing / its database, bytes per entity", m.measured ? m.openBytes : 0.0,
                              m.modelBytes, kMaxMemoryRatio, 52);
    RatioReporter::printTarget("longest GUI heartbeat wait closing its tab", m.measured ? m.closeGapMs : 0.0,
                               RatioReporter::atMost(kMaxCloseGapMs, "ms", 0), "", 52);
    std::printf("%-52s %6.0f ms\n", "  the tab's close call itself", m.closeCallMs);
    std::printf("%-52s %6.0f ms\n", "  the longest wait of the idle thread just before", m.idleGapMs);
    std::printf("%-52s %6.0f B/entity\n", "  still held once the tab closed", m.leftBytes / n0);
    return 0;
}
