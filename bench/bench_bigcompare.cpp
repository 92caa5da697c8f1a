// A large comparison in the compare window, as the user runs it: the benches' generated drawings of 300,000
// and 310,000 entities written as DXF files (what bigdxf writes), opened in a compare frame offscreen and
// compared (HDCompareWidgets::compare(true): thread, progress dialog, difference list, views, compare log).
// Measures the time until the difference list is shown and the longest time the window thread answered
// nothing (a timer on it ticks every few milliseconds), until the views have been painted with the result;
// then how long closing the window with the result takes. Target: the longest stall <= 200 ms.
#include "CompareBenchApp.h"
#include "ComparePair.h"
#include "RatioReporter.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GDifferItemTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr long kEntities1 = 300000;
constexpr long kEntities2 = 310000;
constexpr double kStallLimitMs = 200.0;
// After the list shows, the window keeps being watched this long: the views paint the result meanwhile.
constexpr int kAfterMs = 3000;

// The longest gap between two ticks of a timer on the window thread.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double longestMs() const { return m_longest / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

bool openBoth(HDCompareWidgets* widgets, const QString& a, const QString& b)
{
    widgets->getView1()->open(a, false, QStringLiteral("Model"));
    widgets->getView2()->open(b, false, QStringLiteral("Model"));
    return widgets->getView1()->hasOpend() && widgets->getView2()->hasOpend();
}

} // namespace

int main(int argc, char** argv)
{
    CompareBenchApp app(argc, argv);

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("big-300k.dxf"));
    const QString b = dir.filePath(QStringLiteral("big-310k.dxf"));
    double listShownMs = -1;
    double stallMs = -1;
    int groups = 0;
    QString why;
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
    }

    std::printf("\nThe compare window on a comparison of %ld and %ld entities:\n", kEntities1, kEntities2);
    if (why.isEmpty())
        std::printf("  difference list shown after %.0f ms, %d groups\n", listShownMs, groups);
    RatioReporter::printTarget("  longest stall of the window thread", why.isEmpty() ? stallMs : -1,
                               RatioReporter::atMost(kStallLimitMs, "ms", 0),
                               RatioReporter::format("list shown after %.2f s", listShownMs / 1e3), 40,
                               why.toStdString());
    // Closing the window with the result: the list, the items, the scenes and the models go.
    QElapsedTimer closing;
    closing.start();
    delete window;
    if (why.isEmpty())
        std::printf("  the window closed with the result in %lld ms\n",
                    static_cast<long long>(closing.elapsed()));
    return 0;
}
