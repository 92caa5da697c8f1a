// Relayout of a ribbon page while the window is resized: 60 widths from 1920 down to 400 px and
// back, on a ribbon of 6 pages whose current page has 6 groups and 40 buttons. The floor is the
// same buttons in plain nested box layouts resized to the same widths in the same run.
// Targets: under 16 ms per relayout, and at most 4x the box layouts.
// Also a full repaint of the 1920 px ribbon into an image under the kit's RibbonStyle, against the
// same widgets under plain Fusion in the same run. Targets: under 16 ms, at most 2x Fusion.
#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonPage.h"
#include "RibbonStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace HarloRibbon;

namespace {

constexpr int kGroups = 6;
constexpr int kButtonsPerGroup[kGroups] = {7, 7, 7, 7, 6, 6}; // 40 on the page

double g_secondsPerRelayout[2] = {0.0, 0.0};
double g_secondsPerRepaint[2] = {0.0, 0.0}; // RibbonStyle, Fusion

std::vector<int> widths()
{
    std::vector<int> down;
    for (int i = 0; i < 60; ++i)
        down.push_back(1920 - i * (1920 - 400) / 59);
    std::vector<int> all = down;
    all.insert(all.end(), down.rbegin(), down.rend());
    return all;
}

QString label(int g, int b)
{
    return QStringLiteral("Command %1.%2").arg(g).arg(b);
}

// Both contestants are children of a shown window and are resized directly, so that every
// resize lays them out at once (a window's own resize would wait for the window system).
std::unique_ptr<QWidget> makeHost()
{
    auto host = std::make_unique<QWidget>();
    host->resize(1920, 400);
    host->show();
    QCoreApplication::processEvents();
    return host;
}

RibbonBar* makeRibbon(QWidget* host)
{
    auto* bar = new RibbonBar(host);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
    for (int p = 0; p < 6; ++p) {
        RibbonPage* page = bar->addPage(QStringLiteral("Page %1").arg(p));
        for (int g = 0; g < kGroups; ++g) {
            RibbonGroup* group = page->addGroup(QStringLiteral("Group %1").arg(g));
            for (int b = 0; b < kButtonsPerGroup[g]; ++b)
                group->addAction(icon, label(g, b),
                                 b == 0 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        }
    }
    bar->resize(1920, bar->sizeHint().height());
    bar->show();
    QCoreApplication::processEvents();
    return bar;
}

QWidget* makeBoxes(QWidget* host)
{
    auto* root = new QWidget(host);
    auto* row = new QHBoxLayout(root);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new QHBoxLayout;
        QVBoxLayout* column = nullptr;
        for (int b = 0; b < kButtonsPerGroup[g]; ++b) {
            auto* button = new QToolButton;
            button->setIcon(icon);
            button->setText(label(g, b));
            button->setToolButtonStyle(b == 0 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
            if (b == 0) {
                group->addWidget(button);
                continue;
            }
            if (!column || column->count() == 3) {
                column = new QVBoxLayout;
                group->addLayout(column);
            }
            column->addWidget(button);
        }
        row->addLayout(group);
    }
    root->resize(1920, 120);
    root->show();
    QCoreApplication::processEvents();
    return root;
}

void settleLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Painting and the rest of the event queue wait until a sweep is over, untimed, so that the
// queue does not grow over the run (both contestants alike).
void drainUntimed(benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void ribbonRelayout(benchmark::State& state)
{
    auto host = makeHost();
    RibbonBar* bar = makeRibbon(host.get());
    RibbonPage* page = bar->getPage(0);
    const int height = bar->height();
    // The sweep must really reduce and restore groups, or it measures nothing.
    auto reducedCount = [page] {
        int count = 0;
        for (int g = 0; g < kGroups; ++g)
            count += page->getGroup(g)->isReduced() ? 1 : 0;
        return count;
    };
    bar->resize(400, height);
    const int narrow = reducedCount();
    bar->resize(1920, height);
    const int wide = reducedCount();
    if (narrow <= wide) {
        state.SkipWithError("the ribbon reduced no more groups at 400 px than at 1920 px");
        return;
    }
    state.counters["reduced_at_400"] = narrow;
    state.counters["reduced_at_1920"] = wide;
    const std::vector<int> all = widths();
    int64_t relayouts = 0;
    for (auto _ : state) {
        for (int w : all) {
            bar->resize(w, height);
            settleLayouts();
            benchmark::DoNotOptimize(page->getGroup(kGroups - 1)->isReduced());
        }
        relayouts += static_cast<int64_t>(all.size());
        drainUntimed(state);
    }
    state.counters["relayouts"] = static_cast<double>(relayouts);
    state.SetItemsProcessed(relayouts);
}

void boxLayoutRelayout(benchmark::State& state)
{
    auto host = makeHost();
    QWidget* root = makeBoxes(host.get());
    const std::vector<int> all = widths();
    int64_t relayouts = 0;
    for (auto _ : state) {
        for (int w : all) {
            root->resize(w, 120);
            settleLayouts();
        }
        relayouts += static_cast<int64_t>(all.size());
        drainUntimed(state);
    }
    state.counters["relayouts"] = static_cast<double>(relayouts);
    state.SetItemsProcessed(relayouts);
}

// One full paint of the ribbon (bar, page, groups, buttons) into an image, under the
// application style the caller installed.
void repaintRibbon(benchmark::State& state)
{
    auto host = makeHost();
    RibbonBar* bar = makeRibbon(host.get());
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    int64_t paints = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        bar->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        ++paints;
    }
    state.counters["paints"] = static_cast<double>(paints);
}

void ribbonRepaintFusion(benchmark::State& state)
{
    repaintRibbon(state);
}

void ribbonRepaintRibbonStyle(benchmark::State& state)
{
    QPointer<QStyle> before = QApplication::style();
    QApplication::setStyle(new RibbonStyle);
    if (before && before->parent() != qApp)
        delete before.data(); // the Fusion set before the application existed has no owner
    repaintRibbon(state);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// Keeps the time per relayout of each run for the verdict printed at the end.
class VerdictReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (const auto paints = run.counters.find("paints");
                paints != run.counters.end() && paints->second.value > 0.0) {
                const double perPaint = run.real_accumulated_time / paints->second.value;
                g_secondsPerRepaint[name.rfind("ribbonRepaintRibbonStyle", 0) == 0 ? 0 : 1] = perPaint;
                continue;
            }
            const auto relayouts = run.counters.find("relayouts");
            if (relayouts == run.counters.end() || relayouts->second.value <= 0.0)
                continue;
            const double perRelayout = run.real_accumulated_time / relayouts->second.value;
            g_secondsPerRelayout[name.rfind("ribbonRelayout", 0) == 0 ? 0 : 1] = perRelayout;
        }
    }
};

} // namespace

BENCHMARK(ribbonRelayout)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(boxLayoutRelayout)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ribbonRepaintFusion)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ribbonRepaintRibbonStyle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ribbon = g_secondsPerRelayout[0] * 1e3;
    const double boxes = g_secondsPerRelayout[1] * 1e3;
    if (ribbon > 0.0) {
        std::printf("ribbon relayout: %.3f ms per width (target under 16 ms): %s\n", ribbon,
                    ribbon < 16.0 ? "met" : "MISSED");
    }
    if (ribbon > 0.0 && boxes > 0.0) {
        const double ratio = ribbon / boxes;
        std::printf("ribbon / plain box layouts: %.2fx (box layouts %.3f ms; target at most 4x): %s\n", ratio,
                    boxes, ratio <= 4.0 ? "met" : "MISSED");
    }
    const double kit = g_secondsPerRepaint[0] * 1e3;
    const double fusion = g_secondsPerRepaint[1] * 1e3;
    if (kit > 0.0)
        std::printf("ribbon repaint under RibbonStyle: %.3f ms (target under 16 ms): %s\n", kit,
                    kit < 16.0 ? "met" : "MISSED");
    if (kit > 0.0 && fusion > 0.0) {
        const double ratio = kit / fusion;
        std::printf("RibbonStyle / Fusion repaint: %.2fx (Fusion %.3f ms; target at most 2x): %s\n", ratio,
                    fusion, ratio <= 2.0 ? "met" : "MISSED");
    }
    return 0;
}
