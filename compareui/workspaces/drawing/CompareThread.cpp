/*
 * Runs a comparison and prepares its result on a worker thread. run goes through comparing, rows
 * and scenes in that order, leaves each product in a member and emits done last; the receiver then
 * collects them with releaseItems, takeRows and takeScenes. The cancel flag is tested between the
 * steps and handed into them, and a mutex guards the pointer through which cancel reaches the
 * running comparer. Progress is thinned to percentage changes before it is emitted.
 */
#include "workspaces/drawing/CompareThread.h"

#include "compare/GDWGCompareOptions.h"
#include "compare/GDWGComparer.h"
#include "model/ICadModel.h"
#include "results/GDifferItems.h"

#include <QMutexLocker>

#include <memory>
#include <utility>

// options must not be null: it is copied here, so later changes to the caller's object do not
// reach this comparison.
CompareThread::CompareThread(const HarlDiffer::Box2d& selection, ICadModel* model1, ICadModel* model2,
                             GDWGCompareOptions* options, bool needUpdateLog)
    : m_model1(model1), m_model2(model2), m_options(*options), m_needUpdateLog(needUpdateLog),
      m_selection(selection)
{
}

CompareThread::~CompareThread()
{
    // Waits here, while the members run uses still exist; the base destructor would come too late.
    // It does not cancel, so without an earlier cancel it lasts as long as the comparison.
    wait();
}

void CompareThread::releaseItems(GDifferItems* items)
{
    // Gives up ownership without deleting. A pointer other than the held one changes nothing, so
    // the items cannot be dropped by mistake.
    if (m_items.get() == items)
        (void)m_items.release();
}

std::unique_ptr<GDiffItemForm::PreparedRows> CompareThread::takeRows()
{
    // Call after done: run fills the member without a lock. Moving leaves null, so a second call
    // returns null.
    return std::move(m_rows);
}

std::unique_ptr<CompareThread::Scenes> CompareThread::takeScenes()
{
    return std::move(m_scenes);
}

void CompareThread::cancel()
{
    // The flag is set before the lock is taken, and run publishes its comparer before it tests the
    // flag. Either this call finds the comparer or run sees the flag, so no cancel is lost between
    // the two.
    m_cancelled.store(true);
    QMutexLocker lock(&m_comparerMutex);
    if (m_comparer)
        m_comparer->cancel();
}

void CompareThread::reportProgress(int count, int total)
{
    // Each report crosses to the window as an event of its own: only what the dialog would show again.
    const bool last = total <= 0 || count >= total;
    // Widened to 64 bits because count * 100 passes the int range from about 21.5 million on. With
    // a total of 1000, counts 50 to 59 all give 5, and just the first of them is forwarded.
    const int percent = last ? 100 : static_cast<int>(static_cast<qint64>(count) * 100 / total);
    int previous = m_lastPercent.load();
    do {
        if (!last && percent <= previous)
            return;
    } while (!m_lastPercent.compare_exchange_weak(previous, percent));
    emit progress(count, total);
}

void CompareThread::run()
{
    if (m_beforeComparing)
        m_beforeComparing();
    const GDWGCompareOptions& options = m_options;
    m_items.reset(new GDifferItems(options.getOffset().x, options.getOffset().y, options.getScale()));
    QList<ICadEdo*> list1;
    QList<ICadEdo*> list2;
    {
        GDWGComparer comparer(m_model1, m_model2, m_items.get(), &m_options, &m_selection);
        {
            // Held just for publishing the pointer. Kept through compare, it would block cancel
            // until the end and deadlock with the second lock below.
            QMutexLocker lock(&m_comparerMutex);
            m_comparer = &comparer;
            if (m_cancelled.load())
                comparer.cancel();
        }
        // Reports come from the comparer's workers: filtered right there, on their own threads.
        connect(
            &comparer, &GDWGComparer::progress, &comparer,
            [this](int count, int total) { reportProgress(count, total); }, Qt::DirectConnection);
        connect(
            &comparer, &GDWGComparer::groupingProgress, &comparer,
            [this](int done, int total) { emit stepProgress(GroupingStep, done, total); },
            Qt::DirectConnection);
        comparer.compare(list1, list2);
        if (comparer.isRefused())
            m_error = comparer.errorString();
        // Declared after the comparer, so it is released before the comparer is destroyed; by then
        // the pointer is null and cancel cannot reach a dead object.
        QMutexLocker lock(&m_comparerMutex);
        m_comparer = nullptr;
    }
    if (m_cancelled.load())
        return;
    // Refused options skip rows and scenes, but done is still emitted, with errorString set.
    if (m_error.isEmpty())
        prepareRows();
    if (m_error.isEmpty() && !m_cancelled.load())
        prepareScenes();
    // Tested again because cancel may have come during the rows or scenes; the items then stay
    // with the thread, which frees them.
    if (m_cancelled.load())
        return;
    emit done(m_items.get(), list1, list2, m_needUpdateLog);
}

void CompareThread::prepareRows()
{
    // The rows report at each whole per cent at most: each report is an event for the window.
    int reported = -1;
    m_rows = GDiffItemForm::prepareRows(m_items.get(), [this, &reported](int done, int total) {
        if (m_cancelled.load())
            return false;
        const int percent = total > 0 ? static_cast<int>(static_cast<qint64>(done) * 100 / total) : 100;
        if (percent > reported) {
            reported = percent;
            emit stepProgress(RowsStep, done, total);
        }
        return true;
    });
}

void CompareThread::prepareScenes()
{
    // With the default of 20000, drawings of 12000 and 7999 entities get no scenes and takeScenes
    // returns null; 12000 and 8000 do.
    if (m_model1->getEdoCount() + m_model2->getEdoCount() < m_scenesFrom)
        return;
    // The models are still the thread's: the window takes no input until the result is shown.
    m_scenes = buildScenes(
        m_model1, m_model2, [this]() { return m_cancelled.load(); },
        [this](int done, int total) { reportScenes(done, total); });
}

std::unique_ptr<CompareThread::Scenes>
CompareThread::buildScenes(ICadModel* model1, ICadModel* model2, const std::function<bool()>& cancelled,
                           const std::function<void(int, int)>& progress)
{
    return buildScenes(model1, model2, cancelled, progress, SceneChoice());
}

std::unique_ptr<CompareThread::Scenes>
CompareThread::buildScenes(ICadModel* model1, ICadModel* model2, const std::function<bool()>& cancelled,
                           const std::function<void(int, int)>& progress, const SceneChoice& choice)
{
    auto scenes = std::make_unique<Scenes>();
    scenes->model1 = model1;
    scenes->model2 = model2;
    // A null scene marks a view that was not chosen; the loop skips it.
    const std::pair<GScene*, ICadModel*> views[] = {{choice.view1 ? &scenes->view1 : nullptr, model1},
                                                    {choice.view2 ? &scenes->view2 : nullptr, model2}};
    for (const auto& [scene, model] : views) {
        if (scene && choice.byState)
            scene->buildByState(model);
        else if (scene)
            scene->buildByEntityColour(model);
    }
    scenes->overlay.buildTwoModels(model1, model2);
    // cancelled must be callable, while progress may be empty. The node building above is not
    // interrupted; the geometry below is.
    if (cancelled())
        return nullptr;
    GScene* const all[] = {&scenes->view1, &scenes->view2, &scenes->overlay};
    int total = 0;
    // One total for the three scenes: with 300, 200 and 500 nodes, the overlay's 100th is reported
    // as 600 of 1000.
    for (GScene* scene : all)
        total += int(scene->nodes1.size() + scene->nodes2.size());
    int before = 0;
    for (GScene* scene : all) {
        scene->prepareRenderers(cancelled, [&progress, before, total](int done, int) {
            if (progress)
                progress(before + done, total);
        });
        before += int(scene->nodes1.size() + scene->nodes2.size());
    }
    if (progress)
        progress(total, total);
    if (cancelled())
        return nullptr;
    return scenes;
}

void CompareThread::reportScenes(int done, int total)
{
    const int percent = total > 0 ? static_cast<int>(static_cast<qint64>(done) * 100 / total) : 100;
    int previous = m_scenesPercent.load();
    do {
        // No exception for the last report is needed: 100 is above every earlier percentage and
        // goes out once.
        if (percent <= previous)
            return;
    } while (!m_scenesPercent.compare_exchange_weak(previous, percent));
    emit stepProgress(ScenesStep, done, total);
}
