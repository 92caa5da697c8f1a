#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "results/HDDrawingStamp.h"
#include "scene/ISceneCameraListener.h"
#include "workspaces/drawing/CompareThread.h"
#include "workspaces/shared/CompareWidgetsBase.h"

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class CalcParamsThread;
class CompareThread;
class DWGViewer;
class GDiffItemForm;
class GDifferItems;
class GLayerForm;
class HDCombineViewWidget;
class HDCompareInfo;
class HDCompareLogWidget;
class HDCompareProgressDialog;
class HDCompareParameterWidget;
class HDCompareRecord;
class HDFileViewWidget;
class HDPropertyWidget;
class ICadEdo;
class ICadModel;
class ISceneCamera;
class QThread;
class QTimer;

// The central widget of the own-model compare frame: the two drawings side by side above an overlay of
// both. Aligns the drawings when the user opened both, compares them on a thread under a progress dialog,
// fills the overlay, the difference list and the compare log, replays logged comparisons and stores the
// check marks set in the difference list. The three views keep their cameras and selection shapes in step.
class HARLLIB_EXPORT HDCompareWidgets : public CompareWidgetsBase, public ISceneCameraListener
{
    Q_OBJECT
public:
    HDCompareWidgets(HDCompareLogWidget* logWidget, HDCompareParameterWidget* parameters,
                     HDPropertyWidget* properties, GDiffItemForm* differences, GLayerForm* layers,
                     QWidget* parent = nullptr);
    ~HDCompareWidgets() override;

    HDFileViewWidget* getView1() const { return m_view1; }
    HDFileViewWidget* getView2() const { return m_view2; }
    HDCombineViewWidget* getView3() const { return m_view3; }

    // One comparison of the two opened drawings; written into the compare log when needUpdateLog is set.
    // Waits for a running alignment first, and returns once the result is shown or the comparison was
    // cancelled. The window takes no input until then, but goes on painting and may be closed; one that
    // runs longer than progressDialogDelay() shows the progress dialog, whose Cancel (or Escape) stops it
    // without a result. While a view still reads its drawing, the views say that Compare waits, and the
    // comparison starts once both are read (or the views say why it cannot). Without a drawing in a view
    // nothing is compared, and the views say which drawing is missing.
    void compare(bool needUpdateLog) override;
    // True while a Compare waits for the views to read their drawings.
    bool isCompareWaiting() const { return m_compareWaiting; }
    QStringList openedFiles() const override;
    // How long a comparison runs before its progress dialog appears; a shorter one never shows it. 0 shows
    // it at once.
    int progressDialogDelay() const { return m_progressDelayMs; }
    void setProgressDialogDelay(int ms) { m_progressDelayMs = ms; }
    // From how many entities of both drawings the comparison's thread also makes the views' scenes
    // (CompareThread::setScenesFrom).
    void setThreadedScenesFrom(int entities) { m_scenesFromEntities = entities; }
    // Aligns drawing 2 onto drawing 1 on a thread, as when the user opened both drawings; the result goes
    // into the parameter panel and moves drawing 2. False (nothing started) unless both views are opened.
    bool alignDrawings();
    // Places the pair the views show as a comparison starts from: a pair compared before as its latest run
    // left it (its options in the panel, drawing 2 moved by them, its selection shape), any other aligned
    // as alignDrawings does. False when there is nothing to place.
    bool placeOpenedPair();
    // Stores the check marks of these entities in the current log record and saves the log.
    void checkedChanged(QList<ICadEdo*> edos);

    // ISceneCameraListener: the other views follow the camera that moved.
    void cameraChanged(ISceneCamera* camera) override;

    // The one fit of the views (AutoFit): the first drawing's content in its view while the two views are
    // shown (the second drawing's when the first view is empty), else the overlay's content; the other
    // views follow. The views then stay fitted, also when their sizes change, until the user zooms or pans.
    void zoomToFit();
    // True while the views keep their fit: a drawing was opened or AutoFit pressed, and the user has not
    // zoomed or panned since.
    bool keepsFit() const { return m_keepFit; }

    // True while an automatic alignment runs.
    bool isAligning() const;
    // The error of the last comparison that compared nothing (empty after a normal one).
    QString lastCompareError() const { return m_lastError; }
    // What the last replay told the user about check marks it did not show (empty when it showed all).
    QString checkMarksNote() const { return m_checkMarksNote; }
    // Adjusts the options of each comparison after they were read from the parameter panel (for checks).
    void setOptionsAdjuster(std::function<void(GDWGCompareOptions&)> adjuster) { m_adjustOptions = adjuster; }
    // Runs on each comparison's thread before it compares (for checks; CompareThread::setBeforeComparing).
    void setBeforeComparing(std::function<void()> hook) { m_beforeComparing = std::move(hook); }
    // The difference items of the last comparison, kept until the next one or until the workspace goes.
    GDifferItems* differItems() const { return m_items.get(); }
    // The selection box of the next comparison: the shape drawn in view 1, else the null box.
    HarlDiffer::Box2d selectionBox() const;

public slots:
    // Shows a logged comparison again; the host binds the log panel's recordChanged to it.
    void onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info);

signals:
    // A comparison ended (with or without a result); for callers that wait on it.
    void compareFinished();
    // An automatic alignment's result was applied.
    void alignmentApplied();

protected:
    void viewsLayoutChanged() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onCompareClicked(bool checked);
    void onCompareClicked();
    void onView1Opened(QString file, bool isClicked);
    void onView2Opened(QString file, bool isClicked);
    void onCalcParamsDone(GDWGCompareOptions opts);
    void onCompareDone(GDifferItems* items, QList<ICadEdo*> model1Edos, QList<ICadEdo*> model2Edos,
                       bool needUpdateLog);
    void onSyncTempEdo(DWGViewer* view, ICadEdo* tempEdo);
    void selectTwoPoints(ICadEdo* pt1Edo, HarlDiffer::Point2d pt1, HarlDiffer::Point2d pt2);

private:
    void connectView(HDFileViewWidget* view);
    // Fits again once the views have their sizes, while they keep their fit.
    void fitSoon();
    void fitIfKept();
    void viewOpened(bool isClicked);
    void onViewOpenStopped(QString file, bool failed);
    // A view let go of its drawing: no result stands.
    void onViewClosed();
    // Why Compare cannot start for want of a drawing (empty while both views have or read one).
    QString missingDrawing() const;
    // Compare pressed while a drawing is read: goes on once the views are done.
    void waitForTheDrawings(bool needUpdateLog);
    void goOnWithWaitingCompare();
    void stopWaitingCompare(const QString& why);
    void setNotes(const QString& text);
    // Where view 2 shows what view 1 shows at p: view2 = offset + factor x view1 (how its camera follows).
    void view2Following(HarlDiffer::Point2d& offset, double& factor) const;
    // View 2's camera after drawing 2 was placed anew.
    void followView1();
    // What AutoFit shows in view 1 while both views are shown: both drawings, drawing 2 as view 2 places it.
    HarlDiffer::Box2d sideBySideContent() const;
    // The drawing's extents where the views draw it (empty while the view shows none).
    static HarlDiffer::Box2d placedContent(HDFileViewWidget* view);
    void letGoOfPreviousDrawings();
    // A pair opened otherwise than from the compare list, or a view closed: the list selects no other pair.
    void forgetLogSelectionOfAnotherPair();
    void holdWhileRunning(QThread* thread, ICadModel* m1, ICadModel* m2);
    void supersedeAlignment();
    QList<CalcParamsThread*> runningAlignments() const;
    void applyAlignment(const GDWGCompareOptions& opts);
    struct CompareRun;
    void waitForAlignmentsThenStart(CompareRun* run);
    void startCompareThread(CompareRun* run);
    void waitForTheComparison(CompareRun* run);
    void cancelComparison(CompareRun* run);
    void finishComparison();
    void showComparisonResult(ICadModel* m1, ICadModel* m2, const GDWGCompareOptions& options,
                              CompareThread::Scenes* scenes);
    void refreshView1();
    void refreshView2();
    void refreshView3();
    void refreshAll();
    // After a cancel, a drawing that could not be read or another drawing shown: no result stands, and the
    // views show none. Once the comparison's thread has ended (it writes the states until then) every
    // entity is as before a comparison and each drawing is drawn in its own colours; a large pair's scenes
    // are then built on the pool, as a result's are.
    void showDrawingsAsLeft(CompareThread* worker);
    void showDrawingsUncompared();
    // The list, its items and the views' colours of the last result go.
    void dropResult();
    // The scenes of the uncompared drawings built on the pool: the overlay's, and those of the views asked.
    void rebuildScenesAway(bool view1Too, bool view2Too);
    // Stops a rebuild under way and waits for it: before the states change again, and when the views go.
    void stopRebuildingScenes();
    ICadModel* model1() const;
    ICadModel* model2() const;
    // What the list says when the drawings shown do not differ.
    QString noDifferencesText() const;
    void showSelectionShape(const HarlDiffer::Box2d& box);
    // A logged run's options in the panel, drawing 2 placed by them and their selection shape drawn.
    void showLoggedOptions(const GDWGCompareOptions& options);
    void clearAll();
    // False (nothing applied) when the marks were made on another version of the drawing.
    bool applyCheckMarks(HDCompareRecord& record, bool ofDrawing1, ICadModel* model);
    void tellCheckMarksSetAside(bool drawing1, bool drawing2);
    // The check marks of the logged record that a comparison of the two drawings goes on in.
    void showLoggedCheckMarks();
    // The logged record of the two drawings shown (null when they were never compared).
    HDCompareRecord loggedRecordOfShownPair() const;
    // Only the record's marks on the drawings (none for a null record); tells which it set aside.
    void showCheckMarksOf(HDCompareRecord* record, bool& setAside1, bool& setAside2);
    // True while a drawing is read: a replay's, or one the user or the host opened.
    bool isReading() const;
    // A compare list choice made while a drawing was read is taken once no drawing is read any more.
    void takeChoiceSoon();
    void takeChoiceMadeWhileReading();
    // The pair changed: the drawing that stays shows no mark of the old pair. Once no comparison's thread
    // reads the marks any more.
    void forgetCheckMarks();
    void takeCheckMarksOffNow();

    HDFileViewWidget* m_view1 = nullptr;
    HDFileViewWidget* m_view2 = nullptr;
    HDCombineViewWidget* m_view3 = nullptr;
    HDCompareLogWidget* m_logWidget = nullptr;
    HDCompareParameterWidget* m_parameters = nullptr;
    HDPropertyWidget* m_properties = nullptr;
    GDiffItemForm* m_differences = nullptr;
    GLayerForm* m_layers = nullptr;

    // The running alignment; a result of an earlier (superseded) one is dropped.
    QPointer<CalcParamsThread> m_alignThread;
    QList<QPointer<CalcParamsThread>> m_alignThreads;
    // Counts the times the alignment in force was superseded: a result that waits for a thread to end
    // applies only while this stays as it was.
    int m_alignmentsSuperseded = 0;
    QPointer<CompareThread> m_compareThread;
    std::function<void(GDWGCompareOptions&)> m_adjustOptions;
    std::function<void()> m_beforeComparing;
    std::unique_ptr<GDifferItems> m_items;
    QString m_lastError;
    QString m_checkMarksNote;
    // The drawings as the views read them: check marks belong to these versions.
    HDDrawingStamp m_loaded1;
    HDDrawingStamp m_loaded2;
    // Coalesces the fits asked for by one change of sizes; fires after the layout has placed the views.
    QTimer* m_fitTimer = nullptr;
    bool m_keepFit = false;
    bool m_fitting = false;
    int m_progressDelayMs = 500;
    int m_scenesFromEntities = CompareThread::kScenesFromEntities;
    bool m_comparing = false;
    bool m_compareWaiting = false;
    bool m_replaying = false; // a logged pair is being opened
    // The last entry of the compare list chosen while a drawing was read.
    std::unique_ptr<std::pair<HDCompareRecord, HDCompareInfo>> m_choiceWhileReading;
    bool m_waitingNeedsLog = false;
    QString m_unreadFile;        // the drawing that failed to read while a Compare waited
    CompareRun* m_run = nullptr; // the comparison under way
    QFuture<void> m_sceneRebuild;
    CompareThread::SceneChoice m_rebuildChoice; // the scenes it builds
    std::shared_ptr<std::atomic<bool>> m_sceneRebuildStop;
    bool m_fontsHeld = false;
    // Counts the times a pair's logged marks were put on the drawings: a later one outranks a forget
    // still waiting for a thread.
    int m_marksShown = 0;
};
