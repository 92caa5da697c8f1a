#pragma once

#include "HarlLibExport.h"
#include "compare/GDWGCompareOptions.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"
#include "raster/QMultiImage.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareRecord.h"
#include "scene/ISceneCameraListener.h"
#include "workspaces/shared/CompareWidgetsBase.h"

#include <QFutureWatcher>
#include <QList>
#include <QPointer>

#include <memory>
#include <utility>

class FileViewNote;
class GDiffItemForm;
class GLayerForm;
class HDCompareLogWidget;
class ICadEdo;
class ICadModel;
class ImageCombineViewWidget;
class ImageCompareParameterWidget;
class ImageFileViewWidget;
class ImagePropertyWidget;
class ImageReadCover;
class QMultiImageViewer;
class QTimer;

// The workspace of a picture comparison: two file views side by side above the overlay. Keeps the three
// views in step (cameras, selection box, place of picture 2), turns changes of the parameter panel into
// new renderings and comparisons, logs each comparison and replays a logged one. Comparisons run in the
// overlay, off the window's thread, with progress and Cancel when they take long; a new render size from the
// panel renders the pages on a worker thread, and the pictures shown stay until both new ones are in.
class HARLLIB_EXPORT ImageCompareWidgets : public CompareWidgetsBase, public ISceneCameraListener
{
    Q_OBJECT
public:
    static constexpr int RemarkSaveDelayMs = 500;

    ImageCompareWidgets(HDCompareLogWidget* logWidget, ImageCompareParameterWidget* panel,
                        ImagePropertyWidget* propertyPanel, GDiffItemForm* diffList, GLayerForm* layerPanel,
                        QWidget* parent = nullptr);
    ~ImageCompareWidgets() override;

    ImageFileViewWidget* getView1() const { return m_view1; }
    ImageFileViewWidget* getView2() const { return m_view2; }
    ImageCombineViewWidget* getView3() const { return m_view3; }
    // Over the overlay: the reads of the file views, and the note the file views show.
    ImageReadCover* overlayReads() const { return m_overlayReads; }
    QString overlayNote() const;

    // One comparison of the two shown files; logged when asked.
    void compare(bool addLog) override;
    QStringList openedFiles() const override;
    // Replays a logged comparison (bound to the log panel's recordChanged by the host).
    void onLogRecordChanged(HDCompareRecord& record, HDCompareInfo& info);
    // Pictures have no entities: accepted and ignored.
    void checkedChanged(QList<ICadEdo*> edos);

    // ISceneCameraListener
    void cameraChanged(ISceneCamera* camera) override;

    // Selection box (minimum, maximum corners) <-> the options' rectangle (left, top = maximum y,
    // width, height), through whole pixels on the way back.
    static HarlDiffer::Box2d boxToRect(const HarlDiffer::Box2d& box);
    static HarlDiffer::Box2d rectToBox(const HarlDiffer::Box2d& rect);

    // Writes a remark still waiting for its save.
    void flushRemark();
    bool isRemarkSavePending() const;
    // AutoFit: both pictures, picture 2 at its offset, wholly in every view shown.
    void zoomToFit();
    // True from a new render size until its pages are shown (or the request is dropped).
    bool isRenderPending() const { return m_wantedRenderSize != 0; }
    // A picture read, a chosen compare-list entry waiting for its pictures, a Compare waiting for them, or a
    // comparison under way: the window answers meanwhile, and each goes on by itself.
    bool isBusy() const;

signals:
    void selectionBoxChanged(HarlDiffer::Box2d& selectionBox);

public slots:
    void onCompareClicked(bool checked);
    void onCompareClicked();
    void onResetButtonClicked(bool checked);
    void onResetButtonClicked();
    // Renders the PDF pages at the size off the window's thread; the latest size asked for wins.
    void onImageSizeChanged(int size);
    void onXChanged(int v);
    void onYChanged(int v);
    void onView1Opened(QString file, bool isClicked);
    void onView2Opened(QString file, bool isClicked);
    void onSyncTempEdo(QMultiImageViewer* view, HarlDiffer::Box2d& selectionBox);
    void onImageTransformed(HarlDiffer::Point2d mv, double scale);
    void onRemarkChanged();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct RenderedPages
    {
        int generation = 0;
        int size = 0;
        QMultiImage page1;
        QMultiImage page2;
    };

    void updateByOption(bool reload);
    void renderWantedSize();
    void onPagesRendered();
    // Renders the pages at the size here and now; a render on the way is dropped.
    void renderPagesNow(int size);
    void showRenderedPages(const RenderedPages& pages);
    // A PDF page is shown in either view.
    bool showsPage() const;
    // The view shows a PDF page rendered at another size.
    static bool needsRender(const ImageFileViewWidget* view, int size);
    // The files shown changed: a render on the way is of pages no longer shown.
    void pagesChanged();
    void beginUpdate() { ++m_updateDepth; }
    void endUpdate() { --m_updateDepth; }
    bool isUpdating() const { return m_updateDepth != 0; }
    void getDifferEdoCount(ICadModel* model, int& changed, int& same);
    bool bothOpened() const;
    // Why Compare cannot start while a view shows no picture.
    QString missingPicture() const;
    // The note both file views show; empty hides it.
    void setNotes(const QString& text);
    // What a comparison of the files shown left out: of a PDF only the page shown is compared. Empty when
    // no PDF shown has other pages.
    QString pagesNote() const;
    void setSelectionBoxes(const HarlDiffer::Box2d& box);
    // No selection: in the three views and in the panel's options.
    void forgetSelection();
    // A logged run's options in the panel, and the views rendered and placed by them.
    void showLoggedOptions(GDWGCompareOptions options);
    // The overlay shows the view's picture as loaded, with the reductions the view made of it.
    void showAsLoaded(ImageFileViewWidget* view);
    // A comparison's result stays in the overlay only at the offset the panel shows.
    void keepResultOnlyWhereItStands();
    // The pair the user opened takes its own options: its latest run's, or the defaults.
    void startFromOwnOptions();
    // A Compare List choice: a Compare pressed before it is dropped.
    void dropCompareAskedBefore();
    void onOffsetChanged(bool xAxis, int v);
    // What both views do when they opened a file.
    void viewOpened(bool isClicked);
    // The remark of the run shown, in the panel (not written back).
    void showRemark(const QString& remark);
    // A remark typed while the pair had no run shown goes into the run just logged.
    void keepTypedRemark(HDCompareInfo& run);
    // A run of the two pictures the views show.
    bool showsRunOf(const HDCompareInfo& info) const;
    void onViewClosed();
    void onViewOpenStopped(QString file, bool failed);
    // Compare pressed while a picture is read: it starts once both are read.
    void waitForThePictures(bool addLog);
    // Both views' reads are over: a replay and a Compare that waited for them go on.
    void readsEnded();
    void goOnWithReplay();
    void onComparisonEnded(int end);
    void logComparison(GDWGCompareOptions options);
    void tellComparisonFailed(const QString& why);
    bool isReplaying() const { return isUpdating() || m_replay != nullptr; }
    // The compare list keeps its entry only when it is of the pair the views show.
    void forgetLogSelectionOfAnotherPair();
    // Two PDF pages are rendered at one scale.
    void renderPagesAtOneScale();
    void clearAll();
    // What view 1's camera takes in so that both pictures show whole side by side (and in the overlay
    // when it shows too).
    HarlDiffer::Box2d sideBySideContent();
    // A file view fits its own camera even while it is hidden or not laid out, and the overlay follows
    // it: the views fit again once the workspace is on screen.
    void requestFit();
    void fitIfPending();
    // Fits and paints the views at once (a fit was asked for), with what they show now.
    void showFittedNow();
    void saveRemark();

    ImageFileViewWidget* m_view1 = nullptr;
    ImageFileViewWidget* m_view2 = nullptr;
    ImageCombineViewWidget* m_view3 = nullptr;
    QPointer<HDCompareLogWidget> m_logWidget;
    ImageCompareParameterWidget* m_panel = nullptr;
    ImagePropertyWidget* m_propertyPanel = nullptr;
    GDiffItemForm* m_diffList = nullptr;
    GLayerForm* m_layerPanel = nullptr;
    // Over the overlay, where the result shows: the pages a comparison left out.
    FileViewNote* m_pagesNote = nullptr;
    // Over the overlay, whichever views are on screen: the reads under way, and above them what the file
    // views say.
    ImageReadCover* m_overlayReads = nullptr;
    FileViewNote* m_overlayNote = nullptr;
    int m_updateDepth = 0;
    QTimer* m_remarkTimer = nullptr;
    bool m_fitPending = false;
    // The panel holds a remark typed while no run of the shown pair was current.
    bool m_remarkTyped = false;
    QFutureWatcher<RenderedPages>* m_renderWatcher = nullptr;
    // The render size asked for and not shown yet (0: none), and the count of changes of the files shown.
    int m_wantedRenderSize = 0;
    int m_renderGeneration = 0;
    // A Compare pressed while a picture was read, and whether it logs its run; a comparison asked for whose
    // run is logged once it ends with a result.
    bool m_compareWaiting = false;
    bool m_waitingNeedsLog = false;
    bool m_logWanted = false;
    // The compare-list entry chosen last, shown once both views have read its pictures.
    std::unique_ptr<std::pair<HDCompareRecord, HDCompareInfo>> m_replay;
    // The replay's opens are under way: a read's end told meanwhile does not show it before both are asked.
    bool m_openingReplay = false;

    static int s_cameraDepth;
    static int s_syncDepth;
};
