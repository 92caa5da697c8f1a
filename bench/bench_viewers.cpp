// One wheel step and one pan step in the side-by-side difference form, painted offscreen, against the floor
// of the same two frames (the same camera moves, the scenes already built) drawn into QImages of the
// viewers' size in the same run. Counters: paints of each viewer and of the aerial views per step, and the
// services' own draw time per step.
#include "RatioReporter.h"

#include "model/GCadModel.h"
#include "model/ICadEdo.h"
#include "model/ICadLineEdo.h"
#include "scene/GSceneService.h"
#include "scene/ISceneCamera.h"
#include "viewers/DWGViewer.h"
#include "viewers/GAerialViewForm.h"
#include "viewers/GDiffViewerForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

using HarlDiffer::Point2d;

namespace {

constexpr int kSizes[] = {100000, 1000000};
constexpr double kLimit = 1.2;

// n short lines over an extent that grows with sqrt(n); states as a comparison leaves them.
std::unique_ptr<GCadModel> makeDrawing(int n, unsigned seed)
{
    auto model = std::make_unique<GCadModel>();
    std::mt19937_64 rng(seed);
    const double extent = std::sqrt(double(n)) * 30.0;
    std::uniform_real_distribution<double> pos(0.0, extent), len(1.0, 20.0), angle(0.0, 2 * M_PI);
    const int states[4] = {EdoSame, EdoSame, EdoAdded, EdoDeleted};
    for (int i = 0; i < n; ++i) {
        auto* line = dynamic_cast<ICadLineEdo*>(model->createEdo(EdoLine));
        const double x = pos(rng), y = pos(rng), a = angle(rng), l = len(rng);
        line->setStartPoint(Point2d(x, y));
        line->setEndPoint(Point2d(x + l * std::cos(a), y + l * std::sin(a)));
        line->setState(states[i % 4]);
        model->addEdo(line);
    }
    return model;
}

void waitExposed(QWidget* w)
{
    QElapsedTimer timer;
    timer.start();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Counts the paints a widget receives, to show how often each viewer paints per step.
class PaintCounter : public QObject
{
public:
    using QObject::QObject;
    long count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Both drawings of one size, their services and a shown form; built once per size.
struct Setup
{
    std::unique_ptr<GCadModel> model1, model2;
    GSceneService service1{true}, service2{true};
    std::unique_ptr<GDiffViewerForm> form;
    PaintCounter paints1, paints2, aerialPaints;

    explicit Setup(int n) : model1(makeDrawing(n, 7)), model2(makeDrawing(n, 7))
    {
        service1.setModel(model1.get());
        service2.setModel(model2.get());
        form = std::make_unique<GDiffViewerForm>();
        form->resize(1602, 600);
        form->show();
        waitExposed(form.get());
        form->setSceneServices(&service1, &service2);
        form->setAerialViewVisible(true);
        form->dwgViewer1()->zoomAll();
        QCoreApplication::processEvents();
        form->dwgViewer1()->installEventFilter(&paints1);
        form->dwgViewer2()->installEventFilter(&paints2);
        for (DWGViewer* v : {form->dwgViewer1(), form->dwgViewer2()})
            if (v->aerialView())
                v->aerialView()->installEventFilter(&aerialPaints);
    }

    double drawSeconds = 0.0; // the services' own draw times, summed over the steps
    void resetView()
    {
        form->dwgViewer1()->zoomAll();
        QCoreApplication::processEvents();
    }
    void resetPaints()
    {
        paints1.count = paints2.count = aerialPaints.count = 0;
        drawSeconds = 0.0;
    }
    void addDrawTimes() { drawSeconds += service1.getLastDrawTime() + service2.getLastDrawTime(); }
    // Paints per step of each viewer and of both aerial views together.
    void reportPaints(benchmark::State& state)
    {
        const double steps = double(qMax<int64_t>(1, state.iterations()));
        state.counters["paints1"] = double(paints1.count) / steps;
        state.counters["paints2"] = double(paints2.count) / steps;
        state.counters["aerial"] = double(aerialPaints.count) / steps;
        state.counters["draw_ms"] = drawSeconds * 1000.0 / steps;
    }
};

// Both setups: one size in memory at a time, and all gone before the application object.
std::unique_ptr<Setup> g_small, g_large;

Setup& setupFor(int n)
{
    std::unique_ptr<Setup>& s = n == kSizes[0] ? g_small : g_large;
    if (!s) {
        (n == kSizes[0] ? g_large : g_small).reset();
        s = std::make_unique<Setup>(n);
    }
    return *s;
}

constexpr QPoint kCursor(400, 300);
constexpr int kPanPixels = 5;

void wheelAt(QWidget* w, const QPointF& pos, int delta)
{
    QWheelEvent event(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

void mouseAt(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The user's steps in the form: the wheel zooms in and out in turn about the cursor, the drag pans left and
// right in turn.
void wheelStep(Setup& s, int i)
{
    wheelAt(s.form->dwgViewer1(), QPointF(kCursor), i % 2 ? -120 : 120);
    QCoreApplication::processEvents();
}

void panStep(Setup& s, int i)
{
    DWGViewer* viewer = s.form->dwgViewer1();
    const QPoint to = kCursor + QPoint(i % 2 ? -kPanPixels : kPanPixels, 0);
    mouseAt(viewer, QEvent::MouseButtonPress, kCursor);
    mouseAt(viewer, QEvent::MouseMove, to);
    mouseAt(viewer, QEvent::MouseButtonRelease, to);
    QCoreApplication::processEvents();
}

// The floor of each step: the same camera moves made quietly (camera 2 follows as the form makes it), and
// the two services drawn into two images of the viewers' size, the scenes already built.
struct Floor
{
    Setup& s;
    QImage image1, image2;
    explicit Floor(Setup& setup)
        : s(setup), image1(s.form->dwgViewer1()->size(), QImage::Format_RGB32),
          image2(s.form->dwgViewer2()->size(), QImage::Format_RGB32)
    {
    }

    template <typename Move> void frames(Move move)
    {
        ISceneCamera* c1 = s.service1.getCamera();
        ISceneCamera* c2 = s.service2.getCamera();
        c1->blockNotify(true);
        c2->blockNotify(true);
        move(c1);
        c2->followCamera(c1, Point2d(0, 0), 1.0, 0);
        c1->blockNotify(false);
        c2->blockNotify(false);
        for (auto [service, image] :
             {std::make_pair(&s.service1, &image1), std::make_pair(&s.service2, &image2)}) {
            image->fill(QColor(25, 30, 36));
            QPainter painter(image);
            service->draw(&painter);
        }
    }
};

void wheelFloor(Floor& f, int i)
{
    f.frames([i](ISceneCamera* c) {
        const Point2d p = c->screenToWorld(Point2d(kCursor.x(), kCursor.y()));
        c->zoomAt(i % 2 ? DWGViewer::kZoomOut : DWGViewer::kZoomIn, p.x, p.y);
    });
}

void panFloor(Floor& f, int i)
{
    f.frames([i](ISceneCamera* c) {
        const Point2d p0 = c->screenToWorld(Point2d(kCursor.x(), kCursor.y()));
        const Point2d p1 =
            c->screenToWorld(Point2d(kCursor.x() + (i % 2 ? -kPanPixels : kPanPixels), kCursor.y()));
        c->pan(p1.x - p0.x, p1.y - p0.y);
    });
}

// Each run starts from the whole drawing in view and warms the zoom levels' cached points with one step
// there and back, so every run shows the same frames.
void runSteps(benchmark::State& state, void (*step)(Setup&, int))
{
    Setup& s = setupFor(int(state.range(0)));
    s.resetView();
    step(s, 0);
    step(s, 1);
    s.resetPaints();
    int i = 0;
    for (auto _ : state) {
        step(s, i++);
        s.addDrawTimes();
    }
    s.reportPaints(state);
}

void runFloor(benchmark::State& state, void (*frames)(Floor&, int))
{
    Setup& s = setupFor(int(state.range(0)));
    s.resetView();
    Floor floor(s);
    frames(floor, 0);
    frames(floor, 1);
    int i = 0;
    for (auto _ : state)
        frames(floor, i++);
}

void registerAll()
{
    for (int n : kSizes) {
        const auto add = [n](const char* name, auto run, auto step) {
            auto* b = benchmark::RegisterBenchmark(name, run, step);
            b->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
            // An even count, so a run ends where it began.
            b->Iterations(n == kSizes[0] ? 40 : 6);
        };
        add("BM_WheelFloor", runFloor, wheelFloor);
        add("BM_WheelStep", runSteps, wheelStep);
        add("BM_PanFloor", runFloor, panFloor);
        add("BM_PanStep", runSteps, panStep);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_small.reset();
    g_large.reset();
    std::printf(
        "\nbench_viewers targets (a step in the form at most %.1fx the same two frames into images)\n",
        kLimit);
    for (int n : kSizes) {
        const std::string size = "/" + std::to_string(n) + "/";
        for (const char* step : {"Wheel", "Pan"}) {
            const double t = reporter.find(std::string("BM_") + step + "Step" + size);
            const double floor = reporter.find(std::string("BM_") + step + "Floor" + size);
            const double ratio = RatioReporter::ratio(t, floor);
            if (!RatioReporter::measured(ratio))
                continue;
            RatioReporter::printTarget(RatioReporter::format("%-5s step, %7d entities a drawing:", step, n),
                                       ratio, RatioReporter::atMost(kLimit), "", 0);
        }
    }
    return 0;
}
