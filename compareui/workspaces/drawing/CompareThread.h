#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "geometry/Box2d.h"
#include "scene/GScene.h"
#include "workspaces/shared/GDiffItemForm.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class GDWGComparer;
class GDifferItems;
class ICadEdo;
class ICadModel;

// One drawing comparison away from the window. Reads the two models and the live compare options while
// it runs (the window takes no input meanwhile) and writes the entities' compare states; then groups the
// differences, makes the difference list's rows and builds the views' scenes of the result (each drawing
// by state, and both overlaid) with their geometry, so that the window only has to show them. progress
// carries only changed percentages and the last report of the comparison proper; stepProgress the steps
// after it. done hands over the difference items (the receiver owns them) and, through takeRows, the rows.
// A comparer that refuses its options reports no progress: errorString says why. A cancelled comparison
// stops within a moment and hands over nothing.
class HARLLIB_EXPORT CompareThread : public QThread
{
    Q_OBJECT
public:
    // What the thread does after the comparison proper, in this order.
    enum Step
    {
        GroupingStep,
        RowsStep,
        ScenesStep
    };

    // The scenes of the result: drawing 1 and drawing 2 coloured by state, and both in one.
    struct Scenes
    {
        GScene view1;
        GScene view2;
        GScene overlay;
        // The drawings they were built from: a view that shows another one by now must not take them.
        ICadModel* model1 = nullptr;
        ICadModel* model2 = nullptr;
    };

    CompareThread(const HarlDiffer::Box2d& selection, ICadModel* model1, ICadModel* model2,
                  GDWGCompareOptions* options, bool needUpdateLog);
    ~CompareThread() override;

    // Set before done is emitted; empty when the comparison ran.
    QString errorString() const { return m_error; }
    const HarlDiffer::Box2d& selection() const { return m_selection; }

    // The receiver of done takes the items over; until then (and when nobody received them) the thread
    // frees them.
    void releaseItems(GDifferItems* items);
    // The rows of the difference list for the items of done; null when none were made (cancelled, or the
    // receiver took them already).
    std::unique_ptr<GDiffItemForm::PreparedRows> takeRows();
    // The scenes of the result of done; null when none were made.
    std::unique_ptr<Scenes> takeScenes();
    // The scenes are made when the two drawings hold at least this many entities together: smaller ones
    // take the views' first paint a moment, less than making them here adds to the comparison.
    static constexpr int kScenesFromEntities = 20000;
    void setScenesFrom(int entities) { m_scenesFrom = entities; }
    // Runs on the thread before the comparison (for checks that hold the thread there).
    void setBeforeComparing(std::function<void()> hook) { m_beforeComparing = std::move(hook); }
    // Which scenes buildScenes makes besides the overlay, and how the two drawings' views colour them.
    struct SceneChoice
    {
        bool byState = true; // else each entity in its own colour, as when no comparison is shown
        bool view1 = true;
        bool view2 = true;
    };
    // The scenes of the two drawings as their entities' states stand, on any thread that may read the
    // models; null when cancelled said stop. progress gets (done, total) of the geometry made. A view's
    // scene that was not chosen is left empty.
    static std::unique_ptr<Scenes> buildScenes(ICadModel* model1, ICadModel* model2,
                                               const std::function<bool()>& cancelled,
                                               const std::function<void(int, int)>& progress,
                                               const SceneChoice& choice);
    // All three, the views by state: the scenes of a result.
    static std::unique_ptr<Scenes> buildScenes(ICadModel* model1, ICadModel* model2,
                                               const std::function<bool()>& cancelled,
                                               const std::function<void(int, int)>& progress = {});

    // Any thread: the comparison stops as soon as it can; done is then not emitted.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // The percentage of the last report forwarded by progress (-1 before the first); any thread.
    int lastPercent() const { return m_lastPercent.load(); }

    // Forwards one report of the comparer when its percentage changed or it is the last one. Any thread.
    void reportProgress(int count, int total);

signals:
    void progress(int count, int total);
    // A step (Step) after the comparison proper has done `done` of `total`.
    void stepProgress(int step, int done, int total);
    void done(GDifferItems* items, QList<ICadEdo*> model1Edos, QList<ICadEdo*> model2Edos,
              bool needUpdateLog);

protected:
    void run() override;

private:
    void prepareRows();
    void prepareScenes();
    // Forwards the scenes' progress at each whole per cent; any thread.
    void reportScenes(int done, int total);

    ICadModel* m_model1;
    ICadModel* m_model2;
    // A copy: the options panel may go (its dock closes with the window) while the thread stops.
    GDWGCompareOptions m_options;
    bool m_needUpdateLog;
    HarlDiffer::Box2d m_selection;
    QString m_error;
    std::unique_ptr<GDifferItems> m_items;
    std::unique_ptr<GDiffItemForm::PreparedRows> m_rows;
    std::unique_ptr<Scenes> m_scenes;
    int m_scenesFrom = kScenesFromEntities;
    std::function<void()> m_beforeComparing;
    std::atomic<int> m_scenesPercent{-1};
    std::atomic<int> m_lastPercent{-1};
    std::atomic<bool> m_cancelled{false};
    // The comparer while it runs, for cancel.
    QMutex m_comparerMutex;
    GDWGComparer* m_comparer = nullptr;
};
