// A large comparison in the compare window, as the user runs it: the benches' generated drawings of 300,000
// and 310,000 entities written as DXF files (what bigdxf writes), opened in a compare frame offscreen and
// compared (HDCompareWidgets::compare(true): thread, progress dialog, difference list, views, compare log).
// Measures the time until the difference list is shown and the longest time the window thread answered
// nothing (a timer on it ticks every few milliseconds), until the views have been painted with the result;
// target: the longest stall <= 200 ms. Then the same comparison once more, cancelled as soon as its progress
// dialog shows: the longest stall from the press until the views show the drawings again (target <= 200 ms).
// Last, once more, and the window closed as soon as the dialog shows: how long the close takes while the
// comparison stops (target <= 1 s).
//
// Before the window: the grouping of one connected new region of 50,000 and of 200,000 short lines (1 to 21
// long, each starting where an earlier one ends) against a drawing of one line (targets <= 1 s and <= 4 s,
// with its ratio to the comparison without grouping), and how soon a cancel stops that grouping (<= 1 s).
#include "CompareBenchApp.h"
#include "ComparePair.h"
#include "ConnectedLines.h"
#include "RatioReporter.h"
#include "StallWatch.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "compare/GDifferGrouping.h"
#include "model/GCadModel.h"
#include "model/ICadEdoCreator.h"
#include "model/ICadLineEdo.h"
#include "results/GDifferItems.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

constexpr long kEntities1 = 300000;
constexpr long kEntities2 = 310000;
constexpr double kStallLimitMs = 200.0;
// After the list shows, the window keeps being watched this long: the views paint the result meanwhile.
constexpr int kAfterMs = 3000;

// One connected difference of n short lines in the model.
void addConnectedLines(GCadModel& model, long n)
{
    makeConnectedLines(n, 17u, Point2d(0, 0), [&model](const Point2d& from, const Point2d& to) {
        ICadEdo* edo = model.getCreator()->createEdo(EdoLine);
        auto* line = dynamic_cast<ICadLineEdo*>(edo);
        line->setStartPoint(from);
        line->setEndPoint(to);
        edo->normalize();
        model.addEdo(edo);
    });
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// One line against n connected new lines: the grouping alone, and the comparison without it.
void benchConnectedRegion(long n, double limitSeconds, RatioReporter::Tally& tally)
{
    GCadModel model1;
    GCadModel model2;
    ICadEdo* single = model1.getCreator()->createEdo(EdoLine);
    dynamic_cast<ICadLineEdo*>(single)->setStartPoint(Point2d(-5000, -5000));
    dynamic_cast<ICadLineEdo*>(single)->setEndPoint(Point2d(-4990, -5000));
    model1.addEdo(single);
    addConnectedLines(model2, n);
    GDWGCompareOptions options;
    HarlDiffer::Box2d none;
    QList<ICadEdo*> t1, t2;
    // Without a collection the comparer does not group.
    const double comparing =
        secondsOf([&]() { GDWGComparer(&model1, &model2, nullptr, &options, &none).compare(t1, t2); });
    GDifferItems items(0, 0, 1);
    GDWGComparer comparer(&model1, &model2, &items, &options, &none);
    comparer.compare(t1, t2);
    const size_t groups = static_cast<size_t>(items.size());
    GDifferGrouping grouping(&comparer);
    const double groupingSeconds = secondsOf([&]() { grouping.run(); });
    std::printf(
        "  %ld connected new lines: %zu group(s), %zu pair tests; comparison without grouping %.2f s, "
        "grouping %.2f x that\n",
        n, groups, grouping.pairTests(), comparing, groupingSeconds / comparing);
    tally.add(RatioReporter::printTarget(RatioReporter::format("  grouping of %ld connected new lines", n),
                                         groupingSeconds, RatioReporter::atMost(limitSeconds, "s"),
                                         std::string(), 44,
                                         groups == 2 ? std::string() : "not one group of the new lines"));

    // A cancel once the grouping is under way: how soon the comparison returns.
    GDWGComparer cancelled(&model1, &model2, &items, &options, &none);
    std::atomic<qint64> cancelledAt{-1};
    QElapsedTimer clock;
    clock.start();
    QObject::connect(
        &cancelled, &GDWGComparer::groupingProgress, &cancelled,
        [&](int done, int total) {
            if (done * 10 >= total * 4 && cancelledAt.load() < 0) {
                cancelledAt.store(clock.nsecsElapsed());
                cancelled.cancel();
            }
        },
        Qt::DirectConnection);
    cancelled.compare(t1, t2);
    const double stopMs = cancelledAt.load() >= 0 ? (clock.nsecsElapsed() - cancelledAt.load()) / 1e6 : -1;
    tally.add(RatioReporter::printTarget("  a cancel during that grouping stopped it in", stopMs,
                                         RatioReporter::atMost(1000, "ms", 0), std::string(), 44,
                                         "the grouping reported no progress"));
}

bool openBoth(HDCompareWidgets* widgets, const QString& a, const QString& b)
{
    widgets->getView1()->open(a, false, QStringLiteral("Model"));
    widgets->getView2()->open(b, false, QStringLiteral("Model"));
    return widgets->getView1()->hasOpend() && widgets->getView2()->hasOpend();
}

// Presses Cancel in the comparison's progress dialog as soon as it shows.
class CancelPress : public QObject
{
public:
    explicit CancelPress(QWidget* window) : m_window(window)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { look(); });
        m_timer.start();
    }
    bool pressed() const { return m_pressed; }
    std::function<void()> onPress;
    // False when onPress closes the window, and the dialog with it.
    bool rejects = true;

private:
    void look()
    {
        auto* dialog = m_window->findChild<HDCompareProgressDialog*>();
        if (m_pressed || !dialog || !dialog->isVisible())
            return;
        m_pressed = true;
        m_timer.stop();
        if (onPress)
            onPress();
        if (rejects)
            dialog->reject();
    }

    QWidget* m_window;
    QTimer m_timer;
    bool m_pressed = false;
};

} // namespace

int main(int argc, char** argv)
{
    CompareBenchApp app(argc, argv);
    RatioReporter::Tally tally;

    std::printf("\nGrouping one connected new region against a drawing of one line:\n");
    benchConnectedRegion(50000, 1.0, tally);
    benchConnectedRegion(200000, 4.0, tally);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("big-300k.dxf"));
    const QString b = dir.filePath(QStringLiteral("big-310k.dxf"));
    double listShownMs = -1;
    double stallMs = -1;
    double cancelStallMs = -1;
    double cancelReturnMs = -1;
    double closeMs = -1;
    int groups = 0;
    QString why;
    QString whyCancel;
    IVNLFrame* frame = createHDDifferFrame();
    QWidget* window = hdDifferFrameWidget(frame);
    window->resize(1600, 1000);
    window->show();
    HDCompareWidgets* widgets = hdDifferFrameCompareWidgets(frame);
    if (!writeDrawing1(a, kEntities1) || !writeDrawing1(b, kEntities2)) {
        why = "the drawings could not be written";
    } else if (!openBoth(widgets, a, b)) {
        why = "the drawings did not load";
    } else {
        auto* list = window->findChild<GDiffItemForm*>();
        StallWatch watch;
        QElapsedTimer clock;
        watch.start();
        clock.start();
        widgets->compare(true);
        listShownMs = clock.nsecsElapsed() / 1e6;
        groups = list ? list->tree()->topLevelItemCount() : 0;
        while (clock.elapsed() < listShownMs + kAfterMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        watch.stop();
        stallMs = watch.longestMs();
        if (!widgets->lastCompareError().isEmpty() || groups == 0)
            why = "the comparison gave no result";

        // The same comparison again, cancelled as soon as its dialog shows: the watch runs from the press.
        CancelPress press(window);
        QElapsedTimer sincePress;
        press.onPress = [&]() {
            watch.start();
            sincePress.start();
        };
        widgets->compare(false);
        if (press.pressed()) {
            cancelReturnMs = sincePress.nsecsElapsed() / 1e6;
            while (sincePress.elapsed() < cancelReturnMs + kAfterMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            watch.stop();
            cancelStallMs = watch.longestMs();
        } else {
            whyCancel = "the comparison ended before its dialog showed";
        }

        // Once more, and the window closed as the dialog shows: the close waits for the comparison to stop.
        CancelPress close(window);
        close.rejects = false;
        close.onPress = [&]() {
            QElapsedTimer closing;
            closing.start();
            delete window;
            window = nullptr;
            closeMs = closing.nsecsElapsed() / 1e6;
        };
        widgets->compare(false);
    }

    std::printf("\nThe compare window on a comparison of %ld and %ld entities:\n", kEntities1, kEntities2);
    if (why.isEmpty())
        std::printf("  difference list shown after %.0f ms, %d groups\n", listShownMs, groups);
    tally.add(RatioReporter::printTarget("  longest stall of the window thread", why.isEmpty() ? stallMs : -1,
                                         RatioReporter::atMost(kStallLimitMs, "ms", 0),
                                         RatioReporter::format("list shown after %.2f s", listShownMs / 1e3),
                                         40, why.toStdString()));
    if (!whyCancel.isEmpty() || !why.isEmpty())
        whyCancel = why.isEmpty() ? whyCancel : why;
    tally.add(RatioReporter::printTarget(
        "  longest stall after Cancel", whyCancel.isEmpty() ? cancelStallMs : -1,
        RatioReporter::atMost(kStallLimitMs, "ms", 0),
        RatioReporter::format("Compare returned %.0f ms after the press", cancelReturnMs), 40,
        whyCancel.toStdString()));
    // The list, the items, the scenes and the models go; the comparison under way stops first.
    tally.add(RatioReporter::printTarget("  closing the window during a comparison", closeMs,
                                         RatioReporter::atMost(1000, "ms", 0), std::string(), 40,
                                         closeMs < 0 ? "the comparison ended before its dialog showed" : ""));
    delete window;
    tally.print();
    return 0;
}
