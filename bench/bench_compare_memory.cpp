// The memory of a large comparison in the compare window, against the memory of one of its drawings in the
// viewer, as the user meets them in one program: drawing 1 is opened in the viewer frame (the baseline), then
// a compare frame is opened on drawing 1 and drawing 2 (the host's road: both views, overlay shown, each view
// painted at Fit) and compared (HDCompareWidgets::compare(true)). The program's resident memory (VmRSS) is
// read after each step, once the work it left on the thread pool has ended. Target: after Compare <= 3x the
// viewer's baseline, for three generated pairs:
//   texts   100,000 TEXTs on a grid, 1,000 of them changed in drawing 2;
//   mtexts  the same as MTEXTs;
//   lines   a 1000 x 1000 grid of lines 10 units apart, 10,000 random lines moved by 3 units.
// Each pair runs in a process of its own (forked before any thread starts), so that one pair's freed memory
// does not count for the next. The time of the Compare call is printed beside the figures (not a target).
// CONTRAVA_BENCH_MEMORY_PAIRS=texts,lines picks pairs; CONTRAVA_BENCH_MEMORY_INPROCESS=1 runs them in the
// bench's own process (for a heap profiler that does not follow forks); CONTRAVA_BENCH_GRAB_DIR saves the
// compare frame after Compare at Fit (compare_memory_<pair>.png) and close round the first difference
// (compare_memory_<pair>_zoom.png). A miss is printed, it does not fail the bench.

#include "CompareBenchApp.h"
#include "DxfR2000Writer.h"
#include "RatioReporter.h"
#include "ResidentBytes.h"

#include "ViewWidget.h"
#include "ViewerModuleGroupFrame.h"
#include "model/GMemoryRelease.h"
#include "model/ICadEdo.h"
#include "results/GDifferItems.h"
#include "results/IDifferItem.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "viewers/TCADViewer.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kLimit = 3.0;
constexpr int kTexts = 100000;
constexpr int kChangedTexts = 1000;
constexpr int kGridSide = 1000;
constexpr double kGridStep = 10.0;
constexpr int kMovedLines = 10000;
constexpr double kMove = 3.0;

enum Kind
{
    Texts,
    MTexts,
    Lines
};

struct PairSpec
{
    const char* name;
    Kind kind;
};
const PairSpec kPairs[] = {{"texts", Texts}, {"mtexts", MTexts}, {"lines", Lines}};

// The figures of one pair, in bytes and seconds; handed from the pair's process to the bench's.
struct Figures
{
    double viewer = 0;   // drawing 1 in the viewer
    double opened = 0;   // and the compare window open on the pair
    double compared = 0; // and the pair compared
    double compareSeconds = 0;
    int differences = 0;
    bool ok = false;
};

// --- the drawings ---

// Texts in cells of 40 x 10, rows of kSide; the numbers of drawing 2's changed texts are drawn once.
constexpr double kCellWidth = 40.0, kCellHeight = 10.0, kTextHeight = 2.5;

std::vector<bool> changedTexts()
{
    std::vector<bool> changed(kTexts, false);
    std::mt19937 rng(20260101u);
    std::vector<int> all(kTexts);
    for (int i = 0; i < kTexts; ++i)
        all[size_t(i)] = i;
    std::shuffle(all.begin(), all.end(), rng);
    for (int i = 0; i < kChangedTexts; ++i)
        changed[size_t(all[size_t(i)])] = true;
    return changed;
}

void writeTexts(std::ostream& out, bool second, bool mtext)
{
    const std::vector<bool> changed = changedTexts();
    const int side = int(std::ceil(std::sqrt(double(kTexts))));
    DxfR2000Writer dxf(out);
    dxf.begin(kTexts);
    char text[32];
    for (int i = 0; i < kTexts; ++i) {
        const double x = kCellWidth * (i % side), y = kCellHeight * (i / side);
        std::snprintf(text, sizeof text, "%s-%05d", second && changed[size_t(i)] ? "REV" : "TAG", i);
        if (mtext) {
            dxf.entity("MTEXT", "AcDbMText") << "10\n"
                                             << x << "\n20\n"
                                             << y << "\n30\n0\n40\n"
                                             << kTextHeight << "\n41\n"
                                             << kCellWidth << "\n71\n7\n1\n"
                                             << text << "\n";
        } else {
            dxf.entity("TEXT", "AcDbText") << "10\n"
                                           << x << "\n20\n"
                                           << y << "\n30\n0\n40\n"
                                           << kTextHeight << "\n1\n"
                                           << text << "\n100\nAcDbText\n";
        }
    }
    dxf.end();
}

// The grid's horizontal lines, each one step long; drawing 2 moves kMovedLines of them up by kMove.
void writeLines(std::ostream& out, bool second)
{
    const int n = kGridSide * kGridSide;
    std::vector<bool> moved(size_t(n), false);
    if (second) {
        std::mt19937 rng(20260102u);
        std::uniform_int_distribution<int> pick(0, n - 1);
        for (int m = 0; m < kMovedLines;) {
            const int i = pick(rng);
            if (!moved[size_t(i)]) {
                moved[size_t(i)] = true;
                ++m;
            }
        }
    }
    DxfR2000Writer dxf(out);
    dxf.begin(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double x = kGridStep * (i % kGridSide);
        const double y = kGridStep * (i / kGridSide) + (moved[size_t(i)] ? kMove : 0.0);
        dxf.entity("LINE", "AcDbLine") << "10\n"
                                       << x << "\n20\n"
                                       << y << "\n30\n0\n11\n"
                                       << x + kGridStep << "\n21\n"
                                       << y << "\n31\n0\n";
    }
    dxf.end();
}

// Written beside the target and renamed over it, so that no reader sees half a drawing.
bool writeDrawing(const QString& path, Kind kind, bool second)
{
    const std::string part = (path + ".part").toStdString();
    {
        std::ofstream out(part);
        out.precision(12);
        if (kind == Lines)
            writeLines(out, second);
        else
            writeTexts(out, second, kind == MTexts);
        out.close();
        if (!out)
            return false;
    }
    return std::rename(part.c_str(), path.toStdString().c_str()) == 0;
}

// --- one pair, in a process of its own ---

// The program at rest: posted deletions done, the work it left on the pool ended and the memory it freed
// handed back.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThreadPool::globalInstance()->waitForDone();
        while (TCADViewer::releasesRunning() > 0 || GMemoryRelease::isPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

bool waitFor(const std::function<bool()>& done, int ms = 600000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

void grab(QWidget* window, const QString& name)
{
    const QByteArray dir = qgetenv("CONTRAVA_BENCH_GRAB_DIR");
    if (!dir.isEmpty())
        window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

// The views close round the first difference, large enough to read its texts.
void zoomToFirstDifference(HDCompareWidgets* widgets)
{
    IDifferItem* item = widgets->differItems() && widgets->differItems()->size() > 0
                            ? widgets->differItems()->get(0)
                            : nullptr;
    ICadEdo* edo = !item ? nullptr : item->getEdo1Count() > 0 ? item->getEdo1(0) : item->getEdo2(0);
    if (!edo)
        return;
    const HarlDiffer::Box2d box = edo->getBox();
    const HarlDiffer::Point2d c = box.centerPt();
    const double r = std::max({box.maxx - box.minx, box.maxy - box.miny, 10.0}) * 2.0;
    widgets->getView1()->sceneService()->getCamera()->zoomToBox(
        HarlDiffer::Box2d(c.x - r, c.y - r, c.x + r, c.y + r));
}

Figures measurePair(int argc, char** argv, const char* name, const QString& file1, const QString& file2)
{
    Figures f;
    CompareBenchApp app(argc, argv);
    // The baseline: drawing 1 in the viewer, its first frame drawn.
    ViewerModuleGroupFrame viewer;
    viewer.resize(1600, 1000);
    viewer.centralWidget()->setGeometry(0, 40, 1600, 960);
    viewer.show();
    viewer.openFile(file1);
    waitFor([&] { return viewer.drawingReadsRunning() == 0; });
    QPointer<TCADViewer> cad = viewer.currentCadViewer();
    if (!cad || !waitFor([&] { return !cad || cad->isFrameComplete(); }))
        return f;
    settle();
    f.viewer = residentBytes();

    // The compare window on the pair, as the host opens it, every view shown and painted at Fit.
    IVNLFrame* frame = createHDDifferFrame();
    QWidget* window = hdDifferFrameWidget(frame);
    HDCompareWidgets* widgets = hdDifferFrameCompareWidgets(frame);
    widgets->setOverlayVisible(true);
    window->resize(1600, 1000);
    window->show();
    widgets->getView1()->open(file1, false, QStringLiteral("Model"));
    widgets->getView2()->open(file2, false, QStringLiteral("Model"));
    if (!widgets->getView1()->hasOpend() || !widgets->getView2()->hasOpend()) {
        delete window;
        return f;
    }
    widgets->zoomToFit();
    window->grab();
    settle();
    f.opened = residentBytes();

    QElapsedTimer clock;
    clock.start();
    widgets->compare(true);
    f.compareSeconds = clock.nsecsElapsed() / 1e9;
    widgets->zoomToFit();
    settle();
    grab(window, QStringLiteral("compare_memory_%1").arg(name));
    settle();
    f.compared = residentBytes();
    zoomToFirstDifference(widgets);
    grab(window, QStringLiteral("compare_memory_%1_zoom").arg(name));
    f.differences = widgets->differItems() ? widgets->differItems()->size() : 0;
    f.ok = widgets->differItems() && widgets->lastCompareError().isEmpty();
    delete window;
    return f;
}

double mb(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

bool wanted(const char* name)
{
    const QByteArray pick = qgetenv("CONTRAVA_BENCH_MEMORY_PAIRS");
    return pick.isEmpty() || pick.split(',').contains(QByteArray(name));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    std::printf(
        "Resident memory of the program: drawing 1 in the viewer, then the compare window open on the "
        "pair, then compared (target: after Compare <= %.0fx the viewer's)\n",
        kLimit);
    std::printf("  %-7s %10s %10s %10s %7s %9s %6s\n", "pair", "viewer", "opened", "compared", "ratio",
                "compare", "items");
    RatioReporter::Tally tally;
    for (const PairSpec& pair : kPairs) {
        if (!wanted(pair.name))
            continue;
        const QString file1 = dir.filePath(QStringLiteral("%1-1.dxf").arg(pair.name));
        const QString file2 = dir.filePath(QStringLiteral("%1-2.dxf").arg(pair.name));
        Figures f;
        int channel[2];
        const bool written = writeDrawing(file1, pair.kind, false) && writeDrawing(file2, pair.kind, true);
        if (written && qEnvironmentVariableIntValue("CONTRAVA_BENCH_MEMORY_INPROCESS") != 0) {
            f = measurePair(argc, argv, pair.name, file1, file2);
        } else if (written && pipe(channel) == 0) {
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                close(channel[0]);
                const Figures measured = measurePair(argc, argv, pair.name, file1, file2);
                const ssize_t written = write(channel[1], &measured, sizeof measured);
                _exit(written == ssize_t(sizeof measured) ? 0 : 1);
            }
            close(channel[1]);
            if (child > 0 && read(channel[0], &f, sizeof f) != ssize_t(sizeof f))
                f = Figures();
            close(channel[0]);
            if (child > 0)
                waitpid(child, nullptr, 0);
        }
        QFile::remove(file1);
        QFile::remove(file2);
        const double ratio = f.ok ? f.compared / f.viewer : 0.0;
        std::printf("  %-7s %7.0f MB %7.0f MB %7.0f MB %6.2fx %7.2f s %6d\n", pair.name, mb(f.viewer),
                    mb(f.opened), mb(f.compared), ratio, f.compareSeconds, f.differences);
        tally.add(RatioReporter::printTarget(std::string("  after Compare / viewer, ") + pair.name, ratio,
                                             RatioReporter::atMost(kLimit), std::string(), 44,
                                             "the pair did not open or compare"));
    }
    tally.print();
    return 0;
}
