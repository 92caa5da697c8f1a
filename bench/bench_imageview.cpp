// The raster viewers against their floors, side by side in one run; wall time, best of 7.
// (a) One Ctrl+wheel zoom step of PDFViewer on pdf/qcad_flange.pdf landing at 1x, 2x and 4x (72 dpi
//     each x): the page rendered anew at the new scale and the viewer repainted, against `mutool draw -r`
//     of the page at the same resolution (no output). Target: at most 1.2x mutool.
// (b) One QMultiImageViewer frame of a 20000 x 20000 picture in 3000-pixel tiles into 1920 x 1080, at
//     fit-all, at 0.38 (two wheel notches out from 1:1, where the tiles themselves are reduced to the
//     screen) and at 1:1, against the floor: the background filled and every tile drawn with raw
//     QPainter::drawImage under the same camera transform and render hints. Targets: at most 1.2x the floor
//     at each, and the 1:1 frame at most 0.2x the fit-all floor (only the visible tiles are drawn; the
//     fit-all frame itself reads small reductions of the tiles).
// (c) The picture's reductions, made once when it is first shown at a quarter of its size or less, against
//     the floor of the same reduction by 4 of every tile with OpenCV's area resampling (cv::resize,
//     INTER_AREA) on the same cores. Target: at most 2x the floor. Also the memory the reductions hold,
//     against the picture's.
#include "BestOf.h"
#include "CorpusData.h"
#include "RatioReporter.h"
#include "RunQuietly.h"
#include "raster/InkPyramid.h"
#include "scene/GSceneCamera.h"
#include "viewers/PDFViewer.h"
#include "viewers/QMultiImageViewer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentMap>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kRuns = 7;
// A frame at 1:1 takes well under a millisecond: more runs keep a busy machine's noise out of its best.
constexpr int kFrameRuns = 40;
constexpr double kZoomIn = 1.0 / 0.618;
const double kScales[] = {1, 2, 4};
constexpr int kPicture = 20000;
constexpr int kTile = 3000;
const QSize kFrame(1920, 1080);
const QColor kBackground(160, 160, 164, 255);

std::map<std::string, double>& best()
{
    static std::map<std::string, double> table;
    return table;
}

// Best of kRuns of run, each after an untimed before(); kept under key.
void record(benchmark::State& state, const std::string& key, const std::function<bool()>& run,
            const std::function<void()>& before = {}, int runs = kRuns)
{
    double s = -1;
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            if (before)
                before();
            const double one = bestOf(1, run);
            if (one < 0) {
                state.SkipWithError("the run failed (is mutool installed?)");
                return;
            }
            s = s < 0 ? one : std::min(s, one);
        }
        state.SetIterationTime(s);
    }
    state.counters["best_ms"] = s * 1000;
    best()[key] = s;
}

void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A viewer on the page whose next zoom-in step lands at `target` times 72 dpi: fitted in a window the
// size of the page at target * 0.618, then shown in a 1280 x 1024 window.
std::unique_ptr<PDFViewer> viewerBelow(const QString& path, double target)
{
    auto viewer = std::make_unique<PDFViewer>();
    if (!viewer->open(path, QString()))
        return nullptr;
    viewer->showPage(1);
    const QSizeF points(1191, 842);
    viewer->resize(int(points.width() * target / kZoomIn) + 5, int(points.height() * target / kZoomIn) + 50);
    viewer->zoom();
    viewer->resize(1280, 1024);
    viewer->show();
    return viewer;
}

void measureZoomStep(benchmark::State& state, const QString& path, double target)
{
    std::unique_ptr<PDFViewer> viewer = viewerBelow(path, target);
    if (!viewer) {
        state.SkipWithError("the PDF does not open");
        return;
    }
    // Each step in starts from the same lower scale; the step back out is not timed.
    const double low = viewer->scale();
    const std::string t = std::to_string(int(target));
    record(
        state, "zoom " + t,
        [&] {
            wheel(viewer.get(), 120, Qt::ControlModifier);
            viewer->repaint();
            return !viewer->getImage().isNull();
        },
        [&] {
            while (viewer->scale() > low * 1.0001)
                wheel(viewer.get(), -120, Qt::ControlModifier);
        });
    best()["scale " + t] = viewer->scale();
    state.counters["scale"] = viewer->scale();
}

void measureMutool(benchmark::State& state, const QString& path, double target)
{
    const std::string dpi = std::to_string(72.0 * target);
    record(state, "mutool " + std::to_string(int(target)), [&] {
        return runQuietly({"mutool", "draw", "-q", "-r", dpi, path.toStdString(), "1"});
    });
}

// The test picture: every tile white with a grid of dark lines, so no tile is trivially uniform.
QMultiImage bigPicture()
{
    QMultiImage picture(QSize(kPicture, kPicture), QSize(kTile, kTile));
    for (int r = 0; r < picture.rows(); ++r) {
        for (int c = 0; c < picture.columns(); ++c) {
            QImage tile(std::min(kTile, kPicture - c * kTile), std::min(kTile, kPicture - r * kTile),
                        QImage::Format_RGB32);
            tile.fill(Qt::white);
            QPainter p(&tile);
            p.setPen(QColor(40, 40, 40));
            for (int x = 0; x < tile.width(); x += 97)
                p.drawLine(x, 0, x, tile.height());
            for (int y = 0; y < tile.height(); y += 89)
                p.drawLine(0, y, tile.width(), y);
            p.end();
            picture.setTile(r, c, tile);
        }
    }
    return picture;
}

const QMultiImage& picture()
{
    static const QMultiImage p = bigPicture();
    return p;
}

// The views of part (b): fitted, at 0.38 and at 1:1, each with the picture's middle in the middle of the
// frame.
const char* const kViews[] = {"fit", "0.38", "1:1"};

std::unique_ptr<QMultiImageViewer> pictureViewer(const std::string& view)
{
    auto viewer = std::make_unique<QMultiImageViewer>();
    viewer->resize(kFrame);
    viewer->setImage(picture());
    if (view == "fit") {
        viewer->zoomAll();
        return viewer;
    }
    viewer->camera()->pan(-kPicture / 2, kPicture / 2);
    if (view == "0.38")
        viewer->camera()->zoomAt(1.0 / 0.382, kPicture / 2, -kPicture / 2);
    return viewer;
}

void measureFrame(benchmark::State& state, const std::string& view)
{
    std::unique_ptr<QMultiImageViewer> viewer = pictureViewer(view);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    record(
        state, "frame " + view,
        [&] {
            viewer->render(&frame);
            return true;
        },
        {}, kFrameRuns);
}

void measureFloor(benchmark::State& state, const std::string& view)
{
    std::unique_ptr<QMultiImageViewer> viewer = pictureViewer(view);
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    record(
        state, "floor " + view,
        [&] {
            QPainter p(&frame);
            p.fillRect(frame.rect(), kBackground);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            viewer->camera()->applyToPainter(&p);
            for (const QMultiImage::Tile& tile : picture().tiles())
                p.drawImage(QPointF(tile.originX, tile.originY), tile.image);
            return true;
        },
        {}, kFrameRuns);
}

// The reductions of the picture at fit-all, made anew each run.
void measureReductions(benchmark::State& state)
{
    const QTransform fit =
        QTransform::fromScale(double(kFrame.height()) / kPicture, double(kFrame.height()) / kPicture);
    qint64 held = 0;
    record(state, "reductions", [&] {
        InkPyramid ink;
        ink.prepare(picture(), fit);
        held = ink.bytes();
        return held > 0;
    });
    best()["reductions held"] = double(held);
}

void measureReductionFloor(benchmark::State& state)
{
    QVector<const QImage*> tiles;
    for (const QMultiImage::Tile& tile : picture().tiles())
        tiles.append(&tile.image);
    record(state, "reduction floor", [&] {
        QtConcurrent::blockingMap(tiles, [](const QImage* tile) {
            const cv::Mat pixels(tile->height(), tile->width(), CV_8UC4,
                                 const_cast<uchar*>(tile->constBits()), size_t(tile->bytesPerLine()));
            cv::Mat reduced;
            cv::resize(pixels, reduced, cv::Size(), 0.25, 0.25, cv::INTER_AREA);
            benchmark::DoNotOptimize(reduced.data);
        });
        return true;
    });
}

int printTargets()
{
    RatioReporter::Tally tally;
    std::printf("\n(a) PDFViewer Ctrl+wheel zoom step (render + repaint) vs mutool draw -r, best of %d "
                "(target <= 1.2x)\n",
                kRuns);
    for (double target : kScales) {
        const std::string t = std::to_string(int(target));
        if (!best().count("zoom " + t) || !best().count("mutool " + t))
            continue;
        tally.add(RatioReporter::printTarget(
            RatioReporter::format("  %gx (scale %.4f):", target, best()["scale " + t]),
            RatioReporter::ratio(best()["zoom " + t], best()["mutool " + t]), RatioReporter::atMost(1.2),
            RatioReporter::format("viewer %7.1f ms, mutool %7.1f ms", best()["zoom " + t] * 1000,
                                  best()["mutool " + t] * 1000),
            22));
    }
    std::printf("\n(b) QMultiImageViewer frame, %dx%d picture in %d-px tiles into %dx%d, best of %d\n",
                kPicture, kPicture, kTile, kFrame.width(), kFrame.height(), kFrameRuns);
    for (const char* view : kViews) {
        const std::string v = view;
        if (!best().count("frame " + v) || !best().count("floor " + v))
            continue;
        tally.add(RatioReporter::printTarget(
            RatioReporter::format("  %-3s:", view),
            RatioReporter::ratio(best()["frame " + v], best()["floor " + v]), RatioReporter::atMost(1.2),
            RatioReporter::format("viewer %7.2f ms, raw drawImage floor %7.2f ms",
                                  best()["frame " + v] * 1000, best()["floor " + v] * 1000),
            0));
    }
    if (best().count("floor fit") && best().count("frame 1:1")) {
        tally.add(RatioReporter::printTarget(
            "  1:1 frame / fit-all floor:", RatioReporter::ratio(best()["frame 1:1"], best()["floor fit"]),
            RatioReporter::atMost(0.2, "x", 3), "", 0));
    }
    std::printf(
        "\n(c) The picture's reductions, made once, against OpenCV's area reduction by 4 of every tile\n");
    if (best().count("reductions") && best().count("reduction floor")) {
        tally.add(RatioReporter::printTarget(
            "  made:", RatioReporter::ratio(best()["reductions"], best()["reduction floor"]),
            RatioReporter::atMost(2.0),
            RatioReporter::format("reductions %7.1f ms, cv::resize INTER_AREA %7.1f ms",
                                  best()["reductions"] * 1000, best()["reduction floor"] * 1000),
            0));
        std::printf("  held: %.1f MB beside the picture's %.1f MB\n", best()["reductions held"] / 1e6,
                    4.0 * kPicture * kPicture / 1e6);
    }
    tally.print();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString pdf = corpusPath(QStringLiteral("pdf/qcad_flange.pdf"));
    if (QFile::exists(pdf)) {
        for (double target : kScales) {
            const std::string t = std::to_string(int(target));
            benchmark::RegisterBenchmark(("pdf_zoom_step/" + t + "x").c_str(), measureZoomStep, pdf, target)
                ->Iterations(1)
                ->UseManualTime();
            benchmark::RegisterBenchmark(("mutool_draw/" + t + "x").c_str(), measureMutool, pdf, target)
                ->Iterations(1)
                ->UseManualTime();
        }
    } else {
        std::printf("bench_imageview: %s is absent; part (a) skipped\n", qPrintable(pdf));
    }
    for (const std::string view : kViews) {
        const std::string v = view == "fit" ? "fit_all" : view == "1:1" ? "one_to_one" : "two_notches_out";
        benchmark::RegisterBenchmark(("multiimage_frame/" + v).c_str(), measureFrame, view)
            ->Iterations(1)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("drawimage_floor/" + v).c_str(), measureFloor, view)
            ->Iterations(1)
            ->UseManualTime();
    }
    benchmark::RegisterBenchmark("ink_reductions/made", measureReductions)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("opencv_floor/area_by_4", measureReductionFloor)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    return printTargets();
}
