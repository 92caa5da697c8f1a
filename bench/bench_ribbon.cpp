// Relayout of a ribbon page while the window is resized: 60 widths from 1920 down to 400 px and
// back, on a ribbon of 6 pages whose current page has 6 groups and 40 buttons. The floor is the
// same buttons in plain nested box layouts resized to the same widths in the same run.
// Targets: under 16 ms per relayout, and at most 4x the box layouts.
// Also a full repaint of the 1920 px ribbon into an image under the kit's RibbonStyle, against the
// same widgets under plain Fusion in the same run. Targets: under 16 ms, at most 2x Fusion.
// Also a document switch: a frame tool bar with 10 pages of 8 groups of 10 actions takes everything off
// the ribbon through the builder and puts it back (hideItems, showItems), against deleting and building
// the same pages with direct kit calls in the same run. Targets: under 100 ms, at most 2x the kit calls.
#include "RibbonBar.h"
#include "RibbonGroup.h"
#include "RibbonPage.h"
#include "RibbonStyle.h"
#include "VNLAction.h"
#include "VNLActionContainer.h"
#include "VNLMainToolBar.h"
#include "VNLRibbonBarBuilder.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include "RatioReporter.h"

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
double g_secondsPerSwitch[2] = {0.0, 0.0};  // tool bar through the builder, direct kit calls

constexpr int kSwitchPages = 10;
constexpr int kSwitchGroups = 8;
constexpr int kSwitchActions = 10;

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

QString switchName(const char* kind, int p, int g = -1, int a = -1)
{
    QString name = QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(p);
    if (g >= 0)
        name += QStringLiteral(".%1").arg(g);
    if (a >= 0)
        name += QStringLiteral(".%1").arg(a);
    return name;
}

Qt::ToolButtonStyle switchStyle(int a)
{
    return a % 5 == 0 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
}

// The frame's commands: one per button of the switched ribbon.
std::unique_ptr<VNLActionContainer> makeSwitchContainer()
{
    auto container = std::make_unique<VNLActionContainer>();
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton);
    for (int p = 0; p < kSwitchPages; ++p)
        for (int g = 0; g < kSwitchGroups; ++g)
            for (int a = 0; a < kSwitchActions; ++a) {
                const QString name = switchName("Action", p, g, a);
                auto* action = new VNLAction(name, name, QString());
                action->setIcon(icon);
                container->addAction(action);
            }
    return container;
}

RibbonBar* makeEmptyRibbon(QWidget* host)
{
    auto* bar = new RibbonBar(host);
    bar->resize(1920, bar->sizeHint().height());
    bar->show();
    return bar;
}

void documentSwitchToolBar(benchmark::State& state)
{
    auto host = makeHost();
    RibbonBar* bar = makeEmptyRibbon(host.get());
    auto container = makeSwitchContainer();
    VNLRibbonBarBuilder builder(bar);
    VNLMainToolBar toolBar(container.get(), &builder);
    for (int p = 0; p < kSwitchPages; ++p) {
        const QString page = switchName("Page", p);
        toolBar.addPage(page, QString());
        for (int g = 0; g < kSwitchGroups; ++g) {
            const QString group = switchName("Group", p, g);
            toolBar.addGroup(page, group, QString(), false, false);
            for (int a = 0; a < kSwitchActions; ++a)
                toolBar.addAction(page, group, switchName("Action", p, g, a), QString(), switchStyle(a), 0,
                                  QString(), false);
        }
    }
    if (bar->getPageCount() != kSwitchPages ||
        bar->getPage(kSwitchPages - 1)->getGroup(kSwitchGroups - 1)->actions().size() != kSwitchActions) {
        state.SkipWithError("the tool bar did not build the ribbon");
        return;
    }
    QCoreApplication::processEvents();
    int64_t switches = 0;
    for (auto _ : state) {
        toolBar.hideItems(true);
        toolBar.showItems();
        settleLayouts();
        ++switches;
        drainUntimed(state);
    }
    if (bar->getPageCount() != kSwitchPages)
        state.SkipWithError("the ribbon differs after the switches");
    state.counters["switches"] = static_cast<double>(switches);
}

void documentSwitchKit(benchmark::State& state)
{
    auto host = makeHost();
    RibbonBar* bar = makeEmptyRibbon(host.get());
    auto container = makeSwitchContainer();
    auto build = [&] {
        int index = 0;
        for (int p = 0; p < kSwitchPages; ++p) {
            RibbonPage* page = bar->addPage(switchName("Page", p));
            for (int g = 0; g < kSwitchGroups; ++g) {
                RibbonGroup* group = page->addGroup(switchName("Group", p, g));
                for (int a = 0; a < kSwitchActions; ++a)
                    group->addAction(container->qAction(index++), switchStyle(a));
            }
        }
    };
    build();
    QCoreApplication::processEvents();
    int64_t switches = 0;
    for (auto _ : state) {
        while (bar->getPageCount() > 0)
            delete bar->getPage(bar->getPageCount() - 1);
        build();
        settleLayouts();
        ++switches;
        drainUntimed(state);
    }
    state.counters["switches"] = static_cast<double>(switches);
}

// Keeps the time per relayout of each run for the verdict printed at the end.
class VerdictReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            if (const auto switches = run.counters.find("switches");
                switches != run.counters.end() && switches->second.value > 0.0) {
                const double perSwitch = run.real_accumulated_time / switches->second.value;
                g_secondsPerSwitch[name.rfind("documentSwitchToolBar", 0) == 0 ? 0 : 1] = perSwitch;
                continue;
            }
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
BENCHMARK(documentSwitchToolBar)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(documentSwitchKit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    using R = RatioReporter;
    R::printTarget("ribbon relayout, per width:", ribbon, R::atMost(16.0, "ms", 3), "", 0);
    R::printTarget("ribbon / plain box layouts:", R::ratio(ribbon, boxes), R::atMost(4.0),
                   R::format("box layouts %.3f ms", boxes), 0);
    const double kit = g_secondsPerRepaint[0] * 1e3;
    const double fusion = g_secondsPerRepaint[1] * 1e3;
    R::printTarget("ribbon repaint under RibbonStyle:", kit, R::atMost(16.0, "ms", 3), "", 0);
    R::printTarget("RibbonStyle / Fusion repaint:", R::ratio(kit, fusion), R::atMost(2.0),
                   R::format("Fusion %.3f ms", fusion), 0);
    const double toolBar = g_secondsPerSwitch[0] * 1e3;
    const double kitCalls = g_secondsPerSwitch[1] * 1e3;
    R::printTarget("document switch (hideItems + showItems, 800 actions):", toolBar,
                   R::atMost(100.0, "ms", 3), "", 0);
    R::printTarget("document switch / direct kit calls:", R::ratio(toolBar, kitCalls), R::atMost(2.0),
                   R::format("kit calls %.3f ms", kitCalls), 0);
    return 0;
}
