// One move step of the picture overlay (picture 2 nudged by a pixel: the offset written into the panel, both
// pictures compared from grey copies, the overlay drawn into a 1920 x 1080 image) on the flange PDF revision
// pair (qcad_flange_pdf_2016.a/.b.pdf) rendered at 2000 and 7000 pixels, beside ImageComparer::compare of the
// same grey pictures alone. Target: a step takes at most 1.3x the bare comparison. Milliseconds per step.
#include "CorpusData.h"
#include "RatioReporter.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImageComparer.h"
#include "raster/QMultiImage.h"
#include "scene/ISceneCamera.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageFileViewWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>

#include <cstdio>
#include <memory>

namespace {

const QString PairA = corpusPath(QStringLiteral("pdf/qcad_flange_pdf_2016.a.pdf"));
const QString PairB = corpusPath(QStringLiteral("pdf/qcad_flange_pdf_2016.b.pdf"));
constexpr double Target = 1.3;

// Both pages rendered as the workspace renders them, in an overlay of screen size.
struct Overlay
{
    explicit Overlay(int renderSize)
    {
        view1.setRenderSize(renderSize);
        view2.setRenderSize(renderSize);
        view1.open(PairA, false);
        view2.open(PairB, false);
        view3.resize(1920, 1080);
        view3.camera()->setViewSize(1920, 1080);
        view3.setImages(view1.image(), view2.image());
        view3.zoomAll();
        view3.setMoveEnable(true);
        // The first steps fault in the memory of the grey copies and start the comparer's workers.
        for (int i = 0; i < 3; ++i)
            step();
    }
    // Picture 2 one pixel to the right or back, compared, and the overlay drawn on the screen image.
    void step()
    {
        move();
        draw();
    }
    void move()
    {
        QKeyEvent key(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        right = !right;
        QApplication::sendEvent(&view3, &key);
        // Compared on the overlay's own thread; the result is taken on the window's thread.
        while (view3.isComparing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    void draw() { view3.render(&screen); }
    bool ready() const { return !view1.image().tiles().isEmpty() && !view2.image().tiles().isEmpty(); }

    ImageCompareParameterWidget panel;
    ImageFileViewWidget view1{nullptr, false};
    ImageFileViewWidget view2{nullptr, false};
    ImageCombineViewWidget view3{&panel};
    QImage screen{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    // Back and forth, so that picture 2 stays where it is.
    bool right = true;
};

// Made on first use, gone before the application object.
std::unique_ptr<Overlay> g_small, g_large;

Overlay* overlay(int renderSize)
{
    std::unique_ptr<Overlay>& kept = renderSize <= 2000 ? g_small : g_large;
    if (!kept)
        kept = std::make_unique<Overlay>(renderSize);
    return kept.get();
}

// The overlay of the state's render size, or null (the run skipped) without the corpus's PDF pair.
Overlay* readyOverlay(benchmark::State& state)
{
    Overlay* o = overlay(int(state.range(0)));
    if (o->ready())
        return o;
    state.SkipWithError("the PDF pair is not in the corpus");
    return nullptr;
}

void BM_MoveStep(benchmark::State& state)
{
    Overlay* o = readyOverlay(state);
    if (!o)
        return;
    for (auto _ : state) {
        o->step();
        benchmark::DoNotOptimize(o->screen.constBits());
    }
}

// The two halves of a step apart, to show where its time goes.
void BM_MoveOnly(benchmark::State& state)
{
    Overlay* o = readyOverlay(state);
    if (!o)
        return;
    for (auto _ : state)
        o->move();
}

void BM_DrawOnly(benchmark::State& state)
{
    Overlay* o = readyOverlay(state);
    if (!o)
        return;
    for (auto _ : state) {
        o->draw();
        benchmark::DoNotOptimize(o->screen.constBits());
    }
}

void BM_CompareOnly(benchmark::State& state)
{
    Overlay* o = readyOverlay(state);
    if (!o)
        return;
    const QMultiImage grey1 = o->view1.image().toGray(), grey2 = o->view2.image().toGray();
    const GDWGCompareOptions options;
    for (auto _ : state) {
        state.PauseTiming();
        QMultiImage a = grey1.clone(), b = grey2.clone();
        state.ResumeTiming();
        ImageComparer comparer;
        comparer.compare(a, options, b, 3);
    }
}

BENCHMARK(BM_MoveStep)->Arg(2000)->Arg(7000)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_MoveOnly)->Arg(2000)->Arg(7000)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_DrawOnly)->Arg(2000)->Arg(7000)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CompareOnly)->Arg(2000)->Arg(7000)->Unit(benchmark::kMillisecond)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!QFile::exists(PairA) || !QFile::exists(PairB)) {
        std::printf("bench_raster_move: the PDF pair is not in %s: nothing measured\n",
                    qPrintable(corpusPath(QStringLiteral("pdf"))));
        return 0;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"2000", "7000"}) {
        const double step = RatioReporter::best(reporter.bestReal, std::string("BM_MoveStep/") + size);
        const double bare = RatioReporter::best(reporter.bestReal, std::string("BM_CompareOnly/") + size);
        // Both are in milliseconds, the unit of the two benchmarks.
        RatioReporter::printTarget(
            std::string("render size ") + size + ":", RatioReporter::ratio(step, bare),
            RatioReporter::atMost(Target),
            RatioReporter::format("move step %.1f ms, compare alone %.1f ms", step, bare), 0);
    }
    std::fflush(stdout);
    g_small.reset();
    g_large.reset();
    return 0;
}
