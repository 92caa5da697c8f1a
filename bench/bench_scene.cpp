// Scene build and draw costs on generated drawings of lines and arcs, against the floor of one bare
// QPainter::drawLines of the same segments with the same pen into the same 1920 x 1080 image.
#include "RatioReporter.h"

#include "model/GCadModel.h"
#include "model/ICadArcEdo.h"
#include "model/ICadLayer.h"
#include "model/ICadLayers.h"
#include "model/ICadLineEdo.h"
#include "model/ICadTextEdo.h"
#include "scene/GEdoSceneNode.h"
#include "scene/GEdoSceneNodeRenderer.h"
#include "scene/GScene.h"
#include "scene/GSceneCamera.h"
#include "scene/GSceneService.h"
#include "scene/SceneGeometry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The extent grows with sqrt(n): the density of the drawing stays the same at every size.
double extent(int n)
{
    // With n = 10000 the side is 100 * 30 = 3000 units, and with n = 1000000 it is 30000: 900
    // square units per entity either way.
    return std::sqrt(double(n)) * 30.0;
}

// n entities, three in four lines and one in four arcs, over four layers and four colours.
std::unique_ptr<GCadModel> makeDrawing(int n)
{
    auto model = std::make_unique<GCadModel>();
    int layers[4];
    for (int i = 0; i < 4; ++i) {
        ICadLayer* layer = model->getLayers()->createLayer(QStringLiteral("L%1").arg(i));
        model->getLayers()->addLayer(layer);
        layers[i] = layer->getId();
    }
    const int colours[4] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0xFFFF00};
    // The fixed seed repeats the same sequence on each run, so timings of separate runs are of the
    // same drawing. Adding, dropping or reordering a draw from rng changes all entities after it.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> pos(0.0, extent(n)), len(1.0, 20.0), angle(0.0, 360.0);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int i = 0; i < n; ++i) {
        ICadEdo* e = nullptr;
        // Two declarators in one statement are evaluated in order, x before y. As two arguments of
        // one call their order would be unspecified, and the drawing could differ between
        // compilers.
        const double x = pos(rng), y = pos(rng);
        if (i % 4 == 3) {
            auto* arc = dynamic_cast<ICadArcEdo*>(model->createEdo(EdoArc));
            arc->getCenter() = Point2d(x, y);
            arc->setRadius(len(rng));
            const double a0 = angle(rng);
            arc->setStartAngle(a0);
            // The sweep is 30 degrees plus up to a third of a turn, so 30 to 150 degrees. The end
            // wraps at 360 and may be smaller than the start: a start of 300 with a draw of 180
            // gives 300 + 30 + 60 = 390, stored as 30.
            arc->setEndAngle(std::fmod(a0 + 30.0 + angle(rng) / 3.0, 360.0));
            e = arc;
        } else {
            auto* line = dynamic_cast<ICadLineEdo*>(model->createEdo(EdoLine));
            const double a = angle(rng) * M_PI / 180.0, l = len(rng);
            line->setStartPoint(Point2d(x, y));
            line->setEndPoint(Point2d(x + l * std::cos(a), y + l * std::sin(a)));
            e = line;
        }
        // Layer and colour are drawn independently, so entities of one layer have mixed colours,
        // with up to 16 combinations in all.
        e->setLayer(layers[pick(rng)]);
        e->setColor(colours[pick(rng)]);
        e->setLineType(0);
        model->addEdo(e);
    }
    return model;
}

// n texts in `heights` different heights.
std::unique_ptr<GCadModel> makeTexts(int n, int heights)
{
    auto model = std::make_unique<GCadModel>();
    ICadLayer* layer = model->getLayers()->createLayer(QStringLiteral("T"));
    model->getLayers()->addLayer(layer);
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> pos(0.0, extent(n));
    for (int i = 0; i < n; ++i) {
        auto* t = dynamic_cast<ICadTextEdo*>(model->createEdo(EdoText));
        // Heights repeat in steps of 0.01. With heights = 1 each text is 1.0 high; with 10000 they
        // run from 1.00 to 100.99, and each height is shared by ten of the 100000 texts.
        const double x = pos(rng), y = pos(rng), h = 1.0 + (i % heights) * 0.01;
        t->getText() = QStringLiteral("T%1").arg(i);
        t->getAlignPoint() = Point2d(x, y);
        t->setHeight(h);
        t->setTextWidth(3.0 * h);
        t->setTextBox(Box2d(x, y, x + 3.0 * h, y + h));
        t->setLayer(layer->getId());
        model->addEdo(t);
    }
    return model;
}

// Builds the drawing of a size on first request and hands out the same model afterwards. The
// library may call a benchmark function several times to settle its iteration count, and this
// keeps those calls from rebuilding a million entities. The cache owns the models until the
// program ends, so callers must neither delete nor change them.
GCadModel* drawing(int n)
{
    static std::map<int, std::unique_ptr<GCadModel>> cache;
    auto& slot = cache[n];
    if (!slot)
        slot = makeDrawing(n);
    return slot.get();
}

// The key is the number of different heights, not of texts: the count stays at 100000, so two of
// these models differ in their heights and the sizes derived from them, not in the amount of text.
GCadModel* texts(int heights)
{
    static std::map<int, std::unique_ptr<GCadModel>> cache;
    auto& slot = cache[heights];
    if (!slot)
        slot = makeTexts(100000, heights);
    return slot.get();
}

// A service over the drawing, fitted (zoom 1) or ten times closer at the centre (zoom 10).
struct View
{
    GSceneService service{false};
    QImage image{kWidth, kHeight, QImage::Format_RGB32};

    // The model is set first, because the box the camera is fitted to is asked of the service
    // afterwards.
    View(int n, int zoom)
    {
        service.setModel(drawing(n));
        ISceneCamera* cam = service.getCamera();
        cam->setViewSize(kWidth, kHeight);
        const Box2d box = service.getBoundingBox();
        cam->zoomToBox(box);
        // The factor is the inverse of the zoom, 0.1 for zoom 10, applied about the middle of the
        // drawing's box.
        if (zoom != 1)
            cam->zoomAt(1.0 / zoom, (box.minx + box.maxx) / 2, (box.miny + box.maxy) / 2);
        image.fill(Qt::black);
    }
    void draw()
    {
        // The painter begins and ends within each call, so its set-up is part of the measured
        // frame, as it is in BM_Floor. The image is not cleared here: each frame paints over the
        // one before.
        QPainter p(&image);
        service.draw(&p);
    }
    void dropRenderers()
    {
        GScene& scene = service.getScene();
        // The loop takes each slot by reference so that it can null the slot itself. A slot left
        // with its old value would point to a deleted renderer at the next draw.
        for (GSceneNodeRenderer*& r : scene.renderers1) {
            delete r;
            r = nullptr;
        }
    }
};

// The segments a renderer draws: its lines, and its curves' chords at the frame's pixel size.
QVector<QLineF> segmentsOf(const GEdoSceneNodeRenderer* r, double pixelSize)
{
    // The chords depend on pixelSize, so the result fits only the camera scale it was asked for.
    return r->lines() + r->curves().chords(pixelSize);
}

void BM_Build(benchmark::State& state)
{
    GCadModel* model = drawing(int(state.range(0)));
    for (auto _ : state) {
        // The scene lives for one iteration, so the time covers its destruction as well as its
        // build. The model comes from the cache before the loop and is not timed.
        GScene scene;
        scene.buildByEntityColour(model);
        benchmark::DoNotOptimize(scene.nodes1.size());
    }
}

void BM_BuildTexts(benchmark::State& state)
{
    GCadModel* model = texts(int(state.range(0)));
    size_t nodes = 0;
    for (auto _ : state) {
        GScene scene;
        scene.buildByEntityColour(model);
        // The model does not change between iterations, so the count of the last one stands for
        // the run.
        nodes = scene.nodes1.size();
    }
    state.counters["nodes"] = double(nodes);
}

void BM_DrawFirst(benchmark::State& state)
{
    View view(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // Deleting the old renderers is kept out of the time; the timed draw then starts without
        // them and has to make them again.
        state.PauseTiming();
        view.dropRenderers();
        state.ResumeTiming();
        view.draw();
    }
}

void BM_DrawCached(benchmark::State& state)
{
    View view(int(state.range(0)), int(state.range(1)));
    // This untimed draw makes the renderers, so the loop measures frames that find them ready.
    view.draw();
    for (auto _ : state)
        view.draw();
}

// One drawLines of every cached segment of the scene, with the first node's pen, under the same transform.
void BM_Floor(benchmark::State& state)
{
    View view(int(state.range(0)), int(state.range(1)));
    // The segments below are read from the renderers, so a draw must have made them first.
    view.draw();
    GScene& scene = view.service.getScene();
    ISceneCamera* cam = view.service.getCamera();
    QVector<QLineF> all;
    for (GSceneNodeRenderer* r : scene.renderers1)
        all += segmentsOf(static_cast<GEdoSceneNodeRenderer*>(r), cam->getScale());
    QPen pen(QColor(QRgb(0xFFFFFF)));
    // Under the camera's transform a pen width counts in drawing units, so it is derived from the
    // scale. Qt draws a width of 0 as one pixel at any scale.
    pen.setWidth(SceneGeometry::truncatedPenWidth(cam->getScale()));
    for (auto _ : state) {
        QPainter p(&view.image);
        cam->applyToPainter(&p);
        p.setPen(pen);
        p.drawLines(all);
    }
    state.counters["segments"] = double(all.size());
}

const int kSizes[] = {10000, 100000, 1000000};

// The argument order, entities then zoom, is what the benchmarks read as range(0) and range(1). It
// also forms the run names, such as BM_DrawCached/10000/1, that main looks up.
void drawArgs(benchmark::internal::Benchmark* b)
{
    for (int n : kSizes) {
        b->Args({n, 1});
        b->Args({n, 10});
    }
}

// Options such as MinTime would add a suffix to the run names, and the lookups in main would no
// longer find them.
BENCHMARK(BM_Build)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTexts)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFirst)->Apply(drawArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCached)->Apply(drawArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Apply(drawArgs)->Unit(benchmark::kMillisecond);

// The 10^6 drawing at fit-all as the scene draws it and as the bare segments draw it, for the eye.
void savePictures(const QString& dir)
{
    View view(1000000, 1);
    // The draw fills the image saved next and also makes the renderers whose segments the second
    // picture uses.
    view.draw();
    view.image.save(dir + QStringLiteral("/bench_scene_fit.png"));
    QImage bare(kWidth, kHeight, QImage::Format_RGB32);
    bare.fill(Qt::black);
    QPainter p(&bare);
    view.service.getCamera()->applyToPainter(&p);
    for (GSceneNodeRenderer* r : view.service.getScene().renderers1) {
        auto* edo = static_cast<GEdoSceneNodeRenderer*>(r);
        // Width 0 makes the pen cosmetic: one pixel wide whatever the camera's scale.
        p.setPen(QPen(QColor(QRgb(0xFF000000u | unsigned(GEdoSceneNodeRenderer::penColour(
                                                    view.service.getScene().nodes1[0], false)))),
                      0));
        p.drawLines(segmentsOf(edo, view.service.getCamera()->getScale()));
    }
    p.end();
    bare.save(dir + QStringLiteral("/bench_scene_fit_lines.png"));
}

// Keeps the CPU time of each run beside its wall time: the drawing runs on one thread, and on a shared
// machine its CPU time is what one core of its own would take.
class SceneReporter : public RatioReporter
{
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The adjusted time is per iteration and in the benchmark's own unit. The limits in main
        // are in milliseconds, so the benchmarks must stay registered with kMillisecond. Failed
        // runs leave no entry.
        for (const Run& r : runs)
            if (!r.error_occurred)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        RatioReporter::ReportRuns(runs);
    }
};

// Prints one target line and counts its outcome in the tally behind the closing verdict.
void report(RatioReporter::Tally& tally, const std::string& what, double value, double limit,
            const char* unit)
{
    tally.add(RatioReporter::printTarget(what, value, RatioReporter::atMost(limit, unit, 3), "", 52));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is constructed, so this must come before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SceneReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nbench_scene targets (release build, one thread; CPU times, wall times in the table above)\n");
    // Gives 0.0 for a benchmark that was filtered out or failed. The callers test for that and
    // leave the target out.
    auto find = [&](const std::string& name) {
        auto it = reporter.cpu.find(name);
        return it == reporter.cpu.end() ? 0.0 : it->second;
    };
    RatioReporter::Tally tally;
    for (int n : kSizes) {
        const std::string size = std::to_string(n);
        const double cached = find("BM_DrawCached/" + size + "/1");
        const double floor = find("BM_Floor/" + size + "/1");
        // Both runs are needed, and the test also keeps the division from a zero floor. For
        // example, 45 ms cached over a 30 ms floor reports 1.5 x.
        if (cached > 0.0 && floor > 0.0) {
            report(tally, "cached fit-all draw / floor, " + size + " entities", cached / floor, 2.0, "x");
        }
    }
    const double fit = find("BM_DrawCached/1000000/1"), zoom = find("BM_DrawCached/1000000/10");
    if (fit > 0.0) {
        report(tally, "cached frame at fit-all, 10^6 entities", fit, 120.0, "ms");
    }
    if (zoom > 0.0) {
        report(tally, "cached frame at x10 zoom, 10^6 entities", zoom, 30.0, "ms");
    }
    const double one = find("BM_BuildTexts/1"), many = find("BM_BuildTexts/10000");
    if (one > 0.0 && many > 0.0) {
        report(tally, "build of 10^4 text heights / one height", many / one, 2.0, "x");
    }
    // With a filter that leaves no target to judge, no verdict is printed.
    if (tally.met + tally.missed > 0)
        std::printf("bench_scene: %s\n", tally.allMet() ? "every target met" : "some targets MISSED");
    // The pictures are made only on request through this variable, and after the measurements, so
    // they cannot disturb them.
    const QByteArray pngDir = qgetenv("CONTRAVA_SCENE_PNG_DIR");
    if (!pngDir.isEmpty())
        savePictures(QString::fromLocal8Bit(pngDir));
    return 0;
}
