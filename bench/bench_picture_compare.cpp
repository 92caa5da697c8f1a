// A large picture comparison in the compare window, as the user runs it: two 12000 x 9000 grey pictures (an
// A0 sheet scanned at about 250 dpi; picture 2 has a few more lines and blocks) written as PNG, opened in a
// picture compare frame offscreen and compared (ImageCompareWidgets::compare(true): grey copies, comparison,
// compare log), the overlay painted with the result. Measured in the same run: the time to decode both
// PNGs (QImageReader, best of 3) as the reference; the whole Compare until the result is painted (target:
// at most 2x the decoding); the longest time the window's thread answered nothing meanwhile, by a timer on
// it that ticks every 2 ms (target: at most 200 ms); the longest such stall while the pair is opened, read
// and first painted (same target); a second Compare of the same pair; the memory the pair holds (resident
// memory after the Compare against before the pair was opened); the longest stall while a logged run of the
// pair with an offset and a render size of its own is chosen in the Compare List, its pictures read, placed
// and compared (target: at most 200 ms); and how long closing the window takes while a Compare runs, which
// cancels it (target: at most 200 ms, the window is not kept for the comparison).
// Then the pair's road from the viewer, as its Compare runs it: picture 1 opened in a viewer tab, the
// compare dialog with picture 1 on the left and picture 2 chosen in its right view, the compare window made
// and given the pair once the dialog is gone. From the choice of picture 2 until the window has painted both
// pictures: the time (target: at most 1.3x decoding the pair) and the window's longest stall (target: at
// most 200 ms); each file's reads on the whole road are counted (one each is what the road needs). A missed
// target is printed, not an error: the bench exits 0 when it ran to its end.
#include "CompareBenchApp.h"
#include "CompareSimpleDialog.h"
#include "RatioReporter.h"
#include "ResidentBytes.h"
#include "StallWatch.h"
#include "ViewerModuleGroupFrame.h"
#include "compare/GDWGCompareOptions.h"
#include "model/GMemoryRelease.h"
#include "raster/QMultiImage.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareRecord.h"
#include "viewers/tests/PictureReads.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/picture/ImageFileViewWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Width = 12000;
constexpr int Height = 9000;
constexpr double DecodeRatioTarget = 2.0;
constexpr double StallTargetMs = 200;
constexpr double RoadRatioTarget = 1.3;

// A drawing sheet in grey: white paper, a frame, a grid of thin lines, filled title blocks; picture 2 has a
// few more lines and blocks.
QImage sheet(bool revised)
{
    QImage image(Width, Height, QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    for (int y = 0; y < Height; ++y) {
        uchar* row = image.scanLine(y);
        const bool gridRow = y % 150 < 2 || y < 40 || y >= Height - 40;
        for (int x = 0; x < Width; ++x) {
            const bool ink = gridRow || x % 230 < 2 || x < 40 || x >= Width - 40 ||
                             (y > 8000 && y < 8800 && x > 9000 && x < 11800 && (x + y) % 7 < 3);
            const bool added = revised && ((y > 3000 && y < 3004 && x > 2000 && x < 9000) ||
                                           (x > 6000 && x < 6400 && y > 5000 && y < 5400));
            row[x] = ink || added ? 20 : 250;
        }
    }
    return image;
}

bool writeSheet(const QString& path, bool revised)
{
    QImageWriter writer(path, "png");
    // Light compression: written quickly; the decoding is what is measured.
    writer.setQuality(80);
    return writer.write(sheet(revised));
}

double decodeBothMs(const QString& a, const QString& b)
{
    double best = -1;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        QImageReader reader1(a), reader2(b);
        const QImage one = reader1.read();
        const QImage two = reader2.read();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (one.isNull() || two.isNull())
            return -1;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The program at rest: posted work done, the pool idle, freed memory handed back.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThreadPool::globalInstance()->waitForDone();
        GMemoryRelease::now();
    }
}

int markedPixels(const QMultiImage& image)
{
    int marked = 0;
    for (const QMultiImage::Tile& tile : image.tiles())
        for (int y = 0; y < tile.image.height(); y += 2) {
            const auto* row = reinterpret_cast<const QRgb*>(tile.image.constScanLine(y));
            for (int x = 0; x < tile.image.width(); x += 2)
                marked += qRed(row[x]) != qBlue(row[x]) ? 1 : 0;
        }
    return marked;
}

struct Times
{
    double wholeMs = -1;
    double stallMs = -1;
};

// The window's events run until the condition holds (false after two minutes without it).
bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Watched from the first call until the window has painted what it ended with.
Times watched(QWidget* window, const std::function<void()>& start, const std::function<bool()>& done)
{
    StallWatch watch;
    QElapsedTimer clock;
    watch.start();
    clock.start();
    start();
    Times times;
    if (!runUntil(done))
        return times;
    window->repaint();
    times.wholeMs = clock.nsecsElapsed() / 1e6;
    // What is posted for after the paint still belongs to it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    watch.stop();
    times.stallMs = watch.longestMs();
    return times;
}

// One Compare as the button runs it, until the overlay has painted the result.
Times compareAndPaint(QWidget* window, ImageCompareWidgets* widgets)
{
    return watched(
        window, [widgets] { widgets->compare(true); }, [widgets] { return !widgets->isBusy(); });
}

// The pair opened as the host opens it, until both pictures are read and painted.
Times openAndPaint(QWidget* window, ImageCompareWidgets* widgets, const QString& a, const QString& b)
{
    return watched(
        window,
        [&] {
            widgets->getView1()->open(a, false);
            widgets->getView2()->open(b, false);
        },
        [widgets] {
            return !widgets->isBusy() && widgets->getView1()->hasOpend() && widgets->getView2()->hasOpend();
        });
}

struct Road
{
    Times fromChoice;
    int reads1 = -1;
    int reads2 = -1;
    QString why;
};

// The pair's road from the viewer: picture 1 in a viewer tab, the compare dialog as the viewer's Compare runs
// it (picture 1 on the left, picture 2 chosen in the right view), the compare window made and given the pair
// as the compare host does once the dialog is gone. Timed from the choice of picture 2 until the window has
// painted both pictures.
Road viewerRoad(const QString& a, const QString& b)
{
    Road road;
    picturereads::Counter reads;
    ViewerModuleGroupFrame viewer;
    viewer.resize(1600, 1000);
    viewer.show();
    viewer.openFile(a);
    if (!runUntil([&viewer] { return viewer.drawingReadsRunning() == 0; })) {
        road.why = "the viewer did not read picture 1";
        return road;
    }
    StallWatch watch;
    QElapsedTimer clock;
    IVNLFrame* frame = nullptr;
    QWidget* window = nullptr;
    ImageCompareWidgets* widgets = nullptr;
    bool chosen = false;
    CompareSimpleDialog dialog(a, false, &viewer);
    // The user chooses picture 2 once the dialog shows picture 1 (and gives up after two minutes).
    QTimer chooser;
    chooser.setInterval(5);
    QElapsedTimer patience;
    patience.start();
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* left = qobject_cast<ImageFileViewWidget*>(dialog.leftView());
        if (!chosen && patience.elapsed() > 120000)
            dialog.reject();
        if (chosen || !dialog.isVisible() || !left || !left->hasOpend())
            return;
        chosen = true;
        chooser.stop();
        watch.start();
        clock.start();
        qobject_cast<ImageFileViewWidget*>(dialog.rightView())->open(b, true);
    });
    chooser.start();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFile() != b) {
        road.why = "the compare dialog did not take picture 2";
        return road;
    }
    // The host opens the window for the pair the viewer asked for, outside the viewer's signal.
    QTimer::singleShot(0, [&] {
        frame = createImageDifferFrame();
        window = imageDifferFrameWidget(frame);
        window->resize(1600, 1000);
        window->show();
        widgets = imageDifferFrameCompareWidgets(frame);
        widgets->getView1()->open(a, false);
        widgets->getView2()->open(b, false);
    });
    const bool shown = runUntil([&] {
        return widgets && !widgets->isBusy() && widgets->getView1()->hasOpend() &&
               widgets->getView2()->hasOpend();
    });
    if (shown) {
        window->repaint();
        road.fromChoice.wholeMs = clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        watch.stop();
        road.fromChoice.stallMs = watch.longestMs();
    } else {
        road.why = "the compare window did not show the pair";
    }
    road.reads1 = reads.of(QFileInfo(a).fileName());
    road.reads2 = reads.of(QFileInfo(b).fileName());
    delete window;
    return road;
}

// A run of the pair logged with an offset and a render size of its own, chosen in the Compare List while the
// views show nothing, until its pictures are read, placed by the run, compared and painted.
Times replayLoggedRun(QWidget* window, ImageCompareWidgets* widgets, const QString& a, const QString& b)
{
    HDCompareLogWidget* log = IKVXSingleton<HDCompareLogTreeNavigator>::getInstance()->getLogWidget();
    GDWGCompareOptions options;
    options.setOffset(HarlDiffer::Point2d(25, -12));
    options.setRenderSize(3000);
    log->add(log->runRecordName(QStringLiteral("img"), a, b), a, b, options, false);
    HDCompareInfo run = log->getCurrent();
    if (run.isNull() || !run.getCompareRecord())
        return Times();
    HDCompareRecord record = *run.getCompareRecord();
    log->cancelSelect();
    widgets->getView1()->close();
    widgets->getView2()->close();
    settle();
    return watched(
        window, [&] { widgets->onLogRecordChanged(record, run); },
        [widgets] {
            return !widgets->isBusy() && widgets->getView1()->hasOpend() && widgets->getView2()->hasOpend() &&
                   widgets->getView3()->showsResult();
        });
}

} // namespace

int main(int argc, char** argv)
{
    CompareBenchApp app(argc, argv);
    RatioReporter::Tally tally;
    std::printf("\nA %d x %d grey picture pair compared in the compare window:\n", Width, Height);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("sheet-a.png"));
    const QString b = dir.filePath(QStringLiteral("sheet-b.png"));
    QString why;
    double decodeMs = -1;
    Times opening, first, second, replay;
    double heldMb = -1;
    double closingMs = -1;
    int marks = 0;
    // Dated as a user's files are, written well before they are compared: a picture read from a file
    // written a moment ago is kept for nobody else (the file may still be written).
    if (!writeSheet(a, false) || !writeSheet(b, true) || !picturereads::writtenAgo(a) ||
        !picturereads::writtenAgo(b)) {
        why = "the pictures could not be written";
    } else {
        decodeMs = decodeBothMs(a, b);
        IVNLFrame* frame = createImageDifferFrame();
        QWidget* window = imageDifferFrameWidget(frame);
        window->resize(1600, 1000);
        window->show();
        ImageCompareWidgets* widgets = imageDifferFrameCompareWidgets(frame);
        settle();
        const double before = residentBytes();
        opening = openAndPaint(window, widgets, a, b);
        if (!widgets->getView1()->hasOpend() || !widgets->getView2()->hasOpend()) {
            why = "the pictures did not open";
        } else {
            settle();
            first = compareAndPaint(window, widgets);
            marks = markedPixels(widgets->getView3()->shownImage2());
            second = compareAndPaint(window, widgets);
            settle();
            heldMb = (residentBytes() - before) / (1024.0 * 1024.0);
            if (marks == 0)
                why = "the comparison marked nothing";
            replay = replayLoggedRun(window, widgets, a, b);
            settle();
        }
        // A third Compare, the window closed while it runs: its progress shows at once, so the close comes
        // once the comparison is under way.
        widgets->getView3()->setProgressDialogDelay(0);
        widgets->compare(true);
        runUntil([widgets] {
            return widgets->getView3()->progressDialog() != nullptr || !widgets->getView3()->isComparing();
        });
        if (!widgets->getView3()->isComparing())
            std::printf("  (the third Compare ended before the close: the close below is not mid-compare)\n");
        QElapsedTimer clock;
        clock.start();
        delete window;
        closingMs = clock.nsecsElapsed() / 1e6;
    }
    if (!why.isEmpty()) {
        std::printf("  not measured (%s)\n", qPrintable(why));
        opening = first = second = replay = Times();
    }
    Road road;
    if (decodeMs > 0) {
        settle();
        road = viewerRoad(a, b);
        settle();
    }
    if (!road.why.isEmpty())
        std::printf("  the road from the viewer not measured (%s)\n", qPrintable(road.why));
    std::printf("  decoding both pictures (best of 3)          %.0f ms\n", decodeMs);
    std::printf("  opening the pair until it is painted        %.0f ms\n", opening.wholeMs);
    std::printf("  second Compare of the pair                  %.0f ms, longest stall %.0f ms\n",
                second.wholeMs, second.stallMs);
    std::printf("  memory the pair holds (resident, compared)  %.0f MB\n", heldMb);
    std::printf("  replaying a logged run until it is painted  %.0f ms\n", replay.wholeMs);
    tally.add(RatioReporter::printTarget(
        "  whole Compare against decoding both", RatioReporter::ratio(first.wholeMs, decodeMs),
        RatioReporter::atMost(DecodeRatioTarget),
        RatioReporter::format("Compare %.0f ms, decoding %.0f ms", first.wholeMs, decodeMs)));
    tally.add(RatioReporter::printTarget("  longest stall of the window during it", first.stallMs,
                                         RatioReporter::atMost(StallTargetMs, "ms", 0)));
    tally.add(RatioReporter::printTarget("  longest stall of the window while the pair is opened",
                                         opening.stallMs, RatioReporter::atMost(StallTargetMs, "ms", 0)));
    tally.add(RatioReporter::printTarget("  longest stall of the window while a logged run is replayed",
                                         replay.stallMs, RatioReporter::atMost(StallTargetMs, "ms", 0)));
    tally.add(RatioReporter::printTarget("  closing the window while a Compare runs", closingMs,
                                         RatioReporter::atMost(StallTargetMs, "ms", 0)));
    std::printf("  reads of picture 1 and 2 from the viewer to the window  %d and %d\n", road.reads1,
                road.reads2);
    tally.add(RatioReporter::printTarget(
        "  time from the choice of file 2 to both pictures shown in the window against one read of the pair",
        RatioReporter::ratio(road.fromChoice.wholeMs, decodeMs), RatioReporter::atMost(RoadRatioTarget),
        RatioReporter::format("%.0f ms, decoding %.0f ms", road.fromChoice.wholeMs, decodeMs)));
    tally.add(RatioReporter::printTarget("  longest stall of the window on that road",
                                         road.fromChoice.stallMs,
                                         RatioReporter::atMost(StallTargetMs, "ms", 0)));
    tally.print();
    return 0;
}
