#include "workspaces/drawing/HDCompareWidgets.h"

#include "KVXLog.h"
#include "KVXStyleHelper.h"
#include "model/GCadPolygonEdo.h"
#include "model/GPoolMap.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/GDifferItems.h"
#include "results/HDCompareInfo.h"
#include "results/HDCompareRecord.h"
#include "scene/GCombineSceneService.h"
#include "scene/ICombineSceneService.h"
#include "scene/ISceneCamera.h"
#include "scene/ISingleSceneService.h"
#include "shx/GShxFontSet.h"
#include "viewers/DWGViewer.h"
#include "workspaces/drawing/CalcParamsThread.h"
#include "workspaces/drawing/CompareThread.h"
#include "workspaces/drawing/HDCombineViewWidget.h"
#include "workspaces/drawing/HDCompareParameterWidget.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/drawing/HDPropertyWidget.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GInputHold.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogWidget.h"
#include "workspaces/shared/HDCompareProgressDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <tuple>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

namespace {

// Camera notifications and shape mirroring call back into the workspace through the views they move.
int s_cameraDepth = 0;
int s_syncTempDepth = 0;

class DepthGuard
{
public:
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

ISceneCamera* cameraOf(ISceneService* service)
{
    return service ? service->getCamera() : nullptr;
}

ICadModel* modelOf(HDFileViewWidget* view)
{
    ISingleSceneService* service = view->sceneService();
    return service ? service->getModel() : nullptr;
}

// Takes every check mark off the drawing's entities; true when any carried one.
bool takeCheckMarksOff(ICadModel* model)
{
    bool any = false;
    std::unique_ptr<ICadEdoIterator> it(model ? model->createIterator() : nullptr);
    while (it && it->moveNext()) {
        ICadEdo* edo = it->current();
        if (!edo || (!edo->isChecked() && edo->getCheckUser().isEmpty() && edo->getCheckDate().isEmpty() &&
                     edo->getRemark().isEmpty()))
            continue;
        edo->setChecked(false);
        edo->setCheckUser(QString());
        edo->setCheckDate(QString());
        edo->setRemark(QString());
        any = true;
    }
    return any;
}

void clearTempShape(DWGViewer* viewer)
{
    if (viewer->getSceneService())
        viewer->syncTempEdo(nullptr);
}

// The options say where drawing 2 lies against drawing 1 (drawing 2 = scale x drawing 1 + offset); a model's
// offset and scale place its drawing in the views' common coordinates (world = scale x drawing + offset).
// Drawing 2 is placed so that it lies on drawing 1 as the options say.
void placeDrawing2(ICadModel* model1, ICadModel* model2, const Point2d& offset, double scale)
{
    if (!model1 || !model2 || scale == 0.0)
        return;
    const double k1 = model1->getScale();
    const Point2d m1 = model1->getOffset();
    model2->setOffsetScale(Point2d(m1.x - k1 * offset.x / scale, m1.y - k1 * offset.y / scale), k1 / scale);
}

// Where drawing 2 lies against drawing 1 as the two models place them now (the inverse of placeDrawing2).
void placementOf(ICadModel* model1, ICadModel* model2, Point2d& offset, double& scale)
{
    const double k1 = model1->getScale();
    const double k2 = model2->getScale();
    const Point2d m1 = model1->getOffset();
    const Point2d m2 = model2->getOffset();
    scale = k1 / k2;
    offset = Point2d((m1.x - m2.x) / k2, (m1.y - m2.y) / k2);
}

} // namespace

HDCompareWidgets::HDCompareWidgets(HDCompareLogWidget* logWidget, HDCompareParameterWidget* parameters,
                                   HDPropertyWidget* properties, GDiffItemForm* differences,
                                   GLayerForm* layers, QWidget* parent)
    : CompareWidgetsBase(parent), m_logWidget(logWidget), m_parameters(parameters), m_properties(properties),
      m_differences(differences), m_layers(layers)
{
    qRegisterMetaType<GDWGCompareOptions>("GDWGCompareOptions");
    qRegisterMetaType<QList<ICadEdo*>>("QList<ICadEdo*>");

    m_view1 = new HDFileViewWidget(this, true);
    connectView(m_view1);
    connect(m_view1, &HDFileViewWidget::opened, this, &HDCompareWidgets::onView1Opened);
    m_view2 = new HDFileViewWidget(this, true);
    connectView(m_view2);
    connect(m_view2, &HDFileViewWidget::opened, this, &HDCompareWidgets::onView2Opened);

    m_view3 = new HDCombineViewWidget(this);
    if (ISceneCamera* camera = cameraOf(m_view3->sceneService()))
        camera->addListener(this);
    connect(m_view3->viewer(), qOverload<DWGViewer*, ICadEdo*>(&DWGViewer::syncTempEdo), this,
            &HDCompareWidgets::onSyncTempEdo);
    connect(m_view3->viewer(), &DWGViewer::selectTwoPoints, this, &HDCompareWidgets::selectTwoPoints);

    layOutViews(m_view1, m_view2, m_view3);

    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, &HDCompareWidgets::fitIfKept);
    for (DWGViewer* viewer : {m_view1->viewer(), m_view2->viewer(), m_view3->viewer()})
        viewer->installEventFilter(this);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    // Every workspace holds the process-wide text fonts while it lives: another window may still draw.
    m_fontsHeld = GShxFontSet::init(QCoreApplication::applicationDirPath() + QStringLiteral("/font/"));
}

HDCompareWidgets::~HDCompareWidgets()
{
    // Threads read the views' models, which go with the views. A comparison under way stops first.
    if (m_compareThread) {
        disconnect(m_compareThread, nullptr, this, nullptr);
        m_compareThread->cancel();
        m_compareThread->wait();
    }
    stopRebuildingScenes();
    for (const QPointer<CalcParamsThread>& thread : m_alignThreads) {
        if (thread) {
            disconnect(thread, nullptr, this, nullptr);
            thread->wait();
        }
    }
    for (ISceneService* service : {static_cast<ISceneService*>(m_view1->sceneService()),
                                   static_cast<ISceneService*>(m_view2->sceneService()),
                                   static_cast<ISceneService*>(m_view3->sceneService())}) {
        if (ISceneCamera* camera = cameraOf(service))
            camera->removeListener(this);
    }
    // Hundreds of thousands of items on a large comparison: freed on the pool (they only name entities).
    poolDelete(std::move(m_items));
    if (m_fontsHeld)
        GShxFontSet::shutdown();
}

void HDCompareWidgets::connectView(HDFileViewWidget* view)
{
    if (ISceneCamera* camera = cameraOf(view->sceneService()))
        camera->addListener(this);
    connect(view->viewer(), qOverload<DWGViewer*, ICadEdo*>(&DWGViewer::syncTempEdo), this,
            &HDCompareWidgets::onSyncTempEdo);
    connect(view, &HDFileViewWidget::openStopped, this, &HDCompareWidgets::onViewOpenStopped);
    connect(view, &HDFileViewWidget::closed, this, &HDCompareWidgets::onViewClosed);
}

ICadModel* HDCompareWidgets::model1() const
{
    return modelOf(m_view1);
}

ICadModel* HDCompareWidgets::model2() const
{
    return modelOf(m_view2);
}

void HDCompareWidgets::refreshView1()
{
    m_view1->redraw();
}

void HDCompareWidgets::refreshView2()
{
    m_view2->redraw();
}

void HDCompareWidgets::refreshView3()
{
    m_view3->redraw();
}

void HDCompareWidgets::refreshAll()
{
    refreshView1();
    refreshView2();
    refreshView3();
}

// ---- cameras and shapes ----

void HDCompareWidgets::cameraChanged(ISceneCamera* camera)
{
    if (s_cameraDepth > 0)
        return;
    DepthGuard guard(s_cameraDepth);
    // Any move but a fit is the user's (a zoom, a pan, a difference zoomed to): the views keep it.
    if (!m_fitting)
        m_keepFit = false;
    ISceneCamera* c1 = cameraOf(m_view1->sceneService());
    ISceneCamera* c2 = cameraOf(m_view2->sceneService());
    ISceneCamera* c3 = cameraOf(m_view3->sceneService());
    const Point2d none(0.0, 0.0);
    if (camera == c1) {
        Point2d offset;
        double factor = 1.0;
        view2Following(offset, factor);
        if (c2)
            c2->followCamera(c1, offset, factor, 0);
        if (c3)
            c3->followCamera(c1, none, 1.0, 1);
    } else if (camera == c2) {
        if (c1)
            c1->followCamera(c2, none, 1.0, 1);
        if (c3)
            c3->followCamera(c2, none, 1.0, 1);
    } else if (c3) {
        if (c1)
            c1->followCamera(c3, none, 1.0, 1);
        if (c2)
            c2->followCamera(c3, none, 1.0, 1);
    }
    m_view1->viewer()->refresh();
    m_view2->viewer()->refresh();
    m_view3->viewer()->refresh();
}

void HDCompareWidgets::view2Following(Point2d& offset, double& factor) const
{
    // View 2 shows drawing 2 where its model places it; the panel's offset and scale say where it should
    // lie. Both agree after an alignment, and view 2 then follows view 1 one to one.
    const GDWGCompareOptions& options = m_parameters->getOptions();
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    offset = options.getOffset();
    factor = options.getScale();
    if (m1 && m2) {
        const double k1 = m1->getScale();
        const double k2 = m2->getScale();
        const Point2d o1 = m1->getOffset();
        const Point2d o2 = m2->getOffset();
        offset =
            Point2d(k2 * (offset.x - factor * o1.x / k1) + o2.x, k2 * (offset.y - factor * o1.y / k1) + o2.y);
        factor = k2 * factor / k1;
    }
}

void HDCompareWidgets::followView1()
{
    // Drawing 2 placed anew: view 2 follows view 1 by what is left between the panel and the placement, as
    // a move of view 1 would have it. A camera that followed the old placement would show drawing 2 moved
    // twice. Not the user's move: a fit is kept.
    ISceneCamera* c1 = cameraOf(m_view1->sceneService());
    ISceneCamera* c2 = cameraOf(m_view2->sceneService());
    if (!c1 || !c2 || !model1() || !model2() || s_cameraDepth > 0)
        return;
    DepthGuard guard(s_cameraDepth);
    Point2d offset;
    double factor = 1.0;
    view2Following(offset, factor);
    c2->followCamera(c1, offset, factor, 0);
    m_view2->viewer()->update();
}

Box2d HDCompareWidgets::placedContent(HDFileViewWidget* view)
{
    // The scene's box is the drawing's own; the views draw it where its model places it.
    ISingleSceneService* service = view->sceneService();
    ICadModel* model = service ? service->getModel() : nullptr;
    if (!view->hasOpend() || !model)
        return Box2d();
    const Box2d own = service->getBoundingBox();
    if (own.IsNull())
        return own;
    const double k = model->getScale();
    const Point2d o = model->getOffset();
    return Box2d(Point2d(k * own.minx + o.x, k * own.miny + o.y),
                 Point2d(k * own.maxx + o.x, k * own.maxy + o.y));
}

Box2d HDCompareWidgets::sideBySideContent() const
{
    Box2d content = placedContent(m_view1);
    const Box2d drawing2 = placedContent(m_view2);
    Point2d offset;
    double factor = 1.0;
    view2Following(offset, factor);
    if (drawing2.IsNull() || factor == 0.0)
        return content;
    // View 2 follows view 1's camera: what only drawing 2 has is shown whole once view 1 makes room for it.
    content.MergeBox(
        Box2d(Point2d((drawing2.minx - offset.x) / factor, (drawing2.miny - offset.y) / factor),
              Point2d((drawing2.maxx - offset.x) / factor, (drawing2.maxy - offset.y) / factor)));
    return content;
}

void HDCompareWidgets::zoomToFit()
{
    // Both drawings, as aligned: what only one of them has is never cut off.
    ISceneService* service = nullptr;
    Box2d content;
    if (sideBySideShown()) {
        service = m_view1->sceneService();
        if (m_view1->hasOpend() || !m_view2->hasOpend()) {
            content = sideBySideContent();
        } else {
            // With only the second drawing open, its view leads.
            service = m_view2->sceneService();
            content = placedContent(m_view2);
        }
    } else if (overlayShown()) {
        service = m_view3->sceneService();
        content = placedContent(m_view1);
        content.MergeBox(placedContent(m_view2));
    }
    ISceneCamera* camera = cameraOf(service);
    m_keepFit = true;
    if (!camera)
        return;
    m_fitting = true;
    // The other views follow through cameraChanged.
    camera->zoomToBox(content);
    m_fitting = false;
}

void HDCompareWidgets::fitSoon()
{
    if (m_keepFit)
        m_fitTimer->start();
}

void HDCompareWidgets::fitIfKept()
{
    // A workspace not on screen has no sizes yet: it fits when it is shown. A comparison reads the
    // parameter panel's options, which following the fitted camera would read anew: it fits afterwards.
    if (m_keepFit && isVisible() && !m_comparing)
        zoomToFit();
}

void HDCompareWidgets::viewsLayoutChanged()
{
    fitSoon();
}

void HDCompareWidgets::showEvent(QShowEvent* event)
{
    CompareWidgetsBase::showEvent(event);
    fitSoon();
}

bool HDCompareWidgets::eventFilter(QObject* watched, QEvent* event)
{
    // The viewers take their new sizes in their own handlers: the fit runs after them.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        fitSoon();
    return CompareWidgetsBase::eventFilter(watched, event);
}

void HDCompareWidgets::onSyncTempEdo(DWGViewer* view, ICadEdo* tempEdo)
{
    if (s_syncTempDepth > 0)
        return;
    DepthGuard guard(s_syncTempDepth);
    DWGViewer* v1 = m_view1->viewer();
    DWGViewer* v2 = m_view2->viewer();
    DWGViewer* v3 = m_view3->viewer();
    QList<DWGViewer*> targets;
    if (view == v1)
        targets = {v2, v3};
    else if (view == v2)
        targets = {v1, v3};
    else if (view == v3)
        targets = {v1, v2};
    for (DWGViewer* target : targets) {
        if (target->getSceneService())
            target->syncTempEdo(tempEdo);
    }
}

void HDCompareWidgets::selectTwoPoints(ICadEdo* pt1Edo, Point2d pt1, Point2d pt2)
{
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    if (!m1 || !m2)
        return;
    m_parameters->updateOptions();
    ICadModel* moved = (pt1Edo && pt1Edo->getModel() == m1) ? m1 : m2;
    const Point2d offset = moved->getOffset();
    moved->setOffsetScale(Point2d(offset.x + pt2.x - pt1.x, offset.y + pt2.y - pt1.y), moved->getScale());
    GDWGCompareOptions options = m_parameters->getOptions();
    Point2d placed;
    double scale = 1.0;
    placementOf(m1, m2, placed, scale);
    options.setOffset(placed);
    m_parameters->updateOptions(options);
    followView1();
    refreshAll();
    m_view3->setSelectEnable(true);
}

// ---- opening and alignment ----

void HDCompareWidgets::onView1Opened(QString, bool isClicked)
{
    m_loaded1 = m_view1->drawingStamp();
    viewOpened(isClicked);
    if (!m_view2->hasOpend() || !m_view1->hasOpend()) {
        ICadModel* m1 = model1();
        m_layers->build(m1 ? m1->getLayers() : nullptr, nullptr);
        m_view3->setModel1(m1);
        m_view3->redraw();
    }
    m_properties->setCurrent(nullptr);
}

void HDCompareWidgets::onView2Opened(QString, bool isClicked)
{
    m_loaded2 = m_view2->drawingStamp();
    viewOpened(isClicked);
    if (!m_view2->hasOpend() || !m_view1->hasOpend()) {
        ICadModel* m2 = model2();
        // Without drawing 1 the layer panel lists nothing.
        m_layers->build(nullptr, m2 ? m2->getLayers() : nullptr);
        m_view3->setModel2(m2);
        m_view3->redraw();
    }
    m_properties->setCurrent(nullptr);
}

void HDCompareWidgets::letGoOfPreviousDrawings()
{
    // The view frees the drawing it showed before once this returns: nothing here may point into it. The
    // difference list and its items name entities of the last comparison; the overlay draws both models.
    m_differences->clear();
    poolDelete(std::move(m_items));
    m_properties->setCurrent(nullptr);
    if (ICombineSceneService* service = m_view3->sceneService()) {
        service->setTempEdo(nullptr);
        service->setModels(model1(), model2());
    }
    // Nor are the colours of that comparison shown: the drawing that stays is shown uncompared too.
    showDrawingsAsLeft(m_compareThread);
}

void HDCompareWidgets::holdWhileRunning(QThread* thread, ICadModel* m1, ICadModel* m2)
{
    // A thread reads the models until it ends, also when the views show other drawings meanwhile.
    QPointer<HDFileViewWidget> view1(m_view1);
    QPointer<HDFileViewWidget> view2(m_view2);
    m_view1->holdModel(m1);
    m_view2->holdModel(m2);
    connect(thread, &QThread::finished, this, [view1, view2, m1, m2]() {
        if (view1)
            view1->releaseModel(m1);
        if (view2)
            view2->releaseModel(m2);
    });
}

void HDCompareWidgets::viewOpened(bool isClicked)
{
    takeChoiceSoon();
    if (m_compareWaiting) {
        // Outside the view's signal: the host may still open the other view or align the pair first.
        QTimer::singleShot(0, this, &HDCompareWidgets::goOnWithWaitingCompare);
    } else if (isClicked) {
        // The user chose another drawing: what the views said about an earlier Compare is over.
        setNotes(QString());
    }
    letGoOfPreviousDrawings();
    // Another pair: the drawing that stays keeps none of the old pair's marks (before an alignment reads it).
    forgetCheckMarks();
    // Whatever an alignment still computes was for the drawings shown before.
    supersedeAlignment();
    // A note about check marks was about the drawings shown before.
    m_checkMarksNote.clear();
    // A drawing opened: the views show it whole, whatever the user had zoomed to before.
    m_keepFit = true;
    fitIfKept();
    fitSoon();
    if (isClicked) {
        clearTempShape(m_view1->viewer());
        clearTempShape(m_view2->viewer());
        clearTempShape(m_view3->viewer());
    }
    if (!m_view1->hasOpend() || !m_view2->hasOpend())
        return;
    if (isClicked) {
        if (m_logWidget)
            m_logWidget->cancelSelect();
        placeOpenedPair();
    } else {
        forgetLogSelectionOfAnotherPair();
    }
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    m_layers->build(m1 ? m1->getLayers() : nullptr, m2 ? m2->getLayers() : nullptr);
}

void HDCompareWidgets::forgetLogSelectionOfAnotherPair()
{
    // The compare list selects the pair the views show, or none: the host opens a new window's pair
    // while the list, shared by the windows, may still select another, and a view closed ends the pair.
    // A replay opens its pair itself.
    if (!m_logWidget || m_replaying)
        return;
    m_logWidget->keepOnlyEntryOfPair(m_view1->fileName(), m_view2->fileName());
}

bool HDCompareWidgets::alignDrawings()
{
    if (!m_view1->hasOpend() || !m_view2->hasOpend() || !model1() || !model2())
        return false;
    supersedeAlignment();
    auto* thread = new CalcParamsThread(model1(), model2());
    holdWhileRunning(thread, model1(), model2());
    connect(thread, &CalcParamsThread::done, this, &HDCompareWidgets::onCalcParamsDone);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_alignThread = thread;
    m_alignThreads.append(thread);
    thread->start(QThread::InheritPriority);
    return true;
}

bool HDCompareWidgets::placeOpenedPair()
{
    if (!m_view1->hasOpend() || !m_view2->hasOpend() || !model1() || !model2())
        return false;
    // However the pair came (its row, the view's Open, the viewer's Compare), a pair compared before goes
    // on with the options of its latest run, never with an alignment or what another pair left in the panel.
    HDCompareRecord record = loggedRecordOfShownPair();
    const HDCompareInfo latest = record.isNull() ? HDCompareInfo() : record.latestCompareInfo();
    if (latest.isNull()) {
        showSelectionShape(Box2d());
        return alignDrawings();
    }
    supersedeAlignment();
    showLoggedOptions(latest.getOptions());
    refreshAll();
    return true;
}

void HDCompareWidgets::supersedeAlignment()
{
    ++m_alignmentsSuperseded;
    m_alignThread = nullptr;
    m_alignThreads.removeAll(QPointer<CalcParamsThread>());
}

bool HDCompareWidgets::isAligning() const
{
    return !runningAlignments().isEmpty();
}

QList<CalcParamsThread*> HDCompareWidgets::runningAlignments() const
{
    QList<CalcParamsThread*> running;
    for (const QPointer<CalcParamsThread>& thread : m_alignThreads) {
        if (thread && !thread->isFinished())
            running.append(thread);
    }
    return running;
}

void HDCompareWidgets::onCalcParamsDone(GDWGCompareOptions opts)
{
    // Only the alignment of the drawings shown now counts.
    if (sender() && sender() != m_alignThread.data())
        return;
    m_alignThread = nullptr;
    if (m_compareThread && !m_compareThread->isFinished()) {
        // A cancelled comparison still reads drawing 2: it moves once that thread has ended, unless the
        // alignment was superseded meanwhile (a newer one, another drawing, a logged run's options).
        const int superseded = m_alignmentsSuperseded;
        connect(m_compareThread, &QThread::finished, this, [this, opts, superseded]() {
            if (superseded == m_alignmentsSuperseded)
                applyAlignment(opts);
        });
        return;
    }
    applyAlignment(opts);
}

void HDCompareWidgets::applyAlignment(const GDWGCompareOptions& opts)
{
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    if (!m1 || !m2)
        return;
    m_parameters->updateOptions(opts);
    placeDrawing2(m1, m2, opts.getOffset(), opts.getScale());
    followView1();
    refreshView2();
    m_view3->setModel1(m1);
    m_view3->setModel2(m2);
    refreshView3();
    // Drawing 2 moved: an overlay shown alone fits its new content.
    fitSoon();
    emit alignmentApplied();
}

// ---- comparison ----

void HDCompareWidgets::setNotes(const QString& text)
{
    m_view1->setNote(text);
    m_view2->setNote(text);
}

void HDCompareWidgets::waitForTheDrawings(bool needUpdateLog)
{
    m_waitingNeedsLog = m_waitingNeedsLog || needUpdateLog;
    m_unreadFile.clear();
    if (m_compareWaiting)
        return;
    m_compareWaiting = true;
    setNotes(tr("Compare starts once both drawings are read."));
    KVXLog::logInfo(QStringLiteral("[Compare]: Compare waits for the drawings to be read."));
}

void HDCompareWidgets::onViewOpenStopped(QString file, bool failed)
{
    takeChoiceSoon();
    // The view that could not read its file shows no drawing it compared: the last result is not what
    // the views show.
    if (failed && !m_comparing)
        dropResult();
    if (!m_compareWaiting)
        return;
    if (failed)
        m_unreadFile = file;
    QTimer::singleShot(0, this, &HDCompareWidgets::goOnWithWaitingCompare);
}

void HDCompareWidgets::onViewClosed()
{
    // A result compares two drawings: with one of them gone it is over. The list and the colours go, and
    // the overlay and the layer panel show the drawing that is left. So do the marks of the pair: the
    // drawing that is left is shown unmarked.
    forgetCheckMarks();
    dropResult();
    forgetLogSelectionOfAnotherPair();
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    if (ICombineSceneService* service = m_view3->sceneService())
        service->setModels(m1, m2);
    m_view3->redraw();
    m_layers->build(m1 ? m1->getLayers() : nullptr, m2 ? m2->getLayers() : nullptr);
    if (m_compareWaiting)
        QTimer::singleShot(0, this, &HDCompareWidgets::goOnWithWaitingCompare);
}

QString HDCompareWidgets::missingDrawing() const
{
    const bool has1 = m_view1->hasOpend() || m_view1->isLoading();
    const bool has2 = m_view2->hasOpend() || m_view2->isLoading();
    if (!has1 && !has2)
        return tr("Compare did not start: open a drawing in each view.");
    if (!has1)
        return tr("Compare did not start: drawing 1 is missing. Open it in the left view.");
    if (!has2)
        return tr("Compare did not start: drawing 2 is missing. Open it in the right view.");
    return QString();
}

void HDCompareWidgets::goOnWithWaitingCompare()
{
    if (!m_compareWaiting || m_comparing)
        return;
    if (m_view1->hasOpend() && m_view2->hasOpend()) {
        KVXLog::logInfo(QStringLiteral("[Compare]: The drawings are read; Compare goes on."));
        compare(m_waitingNeedsLog);
        return;
    }
    if (!m_unreadFile.isEmpty()) {
        // Told at once, not after the other drawing's read: the file view has said what is wrong with it.
        stopWaitingCompare(
            tr("Compare did not start: %1 could not be read.").arg(QDir::toNativeSeparators(m_unreadFile)));
        return;
    }
    // Another drawing is on its way (the host opens the views one after the other).
    if (m_view1->isLoading() || m_view2->isLoading())
        return;
    stopWaitingCompare(missingDrawing());
}

void HDCompareWidgets::stopWaitingCompare(const QString& why)
{
    m_compareWaiting = false;
    m_waitingNeedsLog = false;
    m_unreadFile.clear();
    m_lastError = why;
    setNotes(why);
    KVXLog::logInfo(QStringLiteral("[Compare]: %1").arg(why));
}

QStringList HDCompareWidgets::openedFiles() const
{
    QStringList files;
    for (HDFileViewWidget* view : {m_view1, m_view2}) {
        if (view->hasOpend())
            files << view->fileName();
    }
    return files;
}

Box2d HDCompareWidgets::selectionBox() const
{
    ISingleSceneService* service = m_view1->sceneService();
    ICadEdo* shape = service ? service->getTempEdo() : nullptr;
    return shape ? shape->getBox() : Box2d();
}

// One comparison as the GUI thread follows it. Its connections hang on `context`, a child of the
// workspace: they go with the workspace if it goes meanwhile, and that ends the wait too.
struct HDCompareWidgets::CompareRun
{
    QEventLoop loop;
    QPointer<QObject> context;
    GInputHold* hold = nullptr;
    QPointer<HDCompareProgressDialog> dialog;
    QPointer<CompareThread> worker;
    bool needUpdateLog = false;
    bool ended = false;
    // The result arrived and the difference list is filling: the rest shows once it is full.
    bool showing = false;
    std::unique_ptr<GDifferItems> items;
    // The views' scenes of the result, built by the thread.
    std::unique_ptr<CompareThread::Scenes> scenes;
    int percent = 0;

    // Nothing of them is shown any more, and they only point at entities.
    ~CompareRun()
    {
        poolDelete(std::move(scenes));
        poolDelete(std::move(items));
    }

    void end()
    {
        ended = true;
        loop.quit();
    }
    // The bar never goes back: each stage starts where the one before ended.
    void show(int p)
    {
        percent = qMax(percent, qBound(0, p, 100));
        if (dialog)
            dialog->onCurrentNum(percent);
    }
};

namespace {

// Shares of the progress bar, by what the work took on large drawings: the comparison proper, grouping the
// differences, making the list's rows and the views' scenes (on the thread), then showing the rows in the
// list (the window).
constexpr int kCompareEnd = 50;
constexpr int kGroupingEnd = 65;
constexpr int kRowsEnd = 72;
constexpr int kScenesEnd = 85;

int stagePercent(int from, int to, int done, int total)
{
    if (total <= 0)
        return to;
    return from + static_cast<int>(static_cast<qint64>(to - from) * qBound(0, done, total) / total);
}

int stepPercent(int step, int done, int total)
{
    switch (step) {
    case CompareThread::GroupingStep:
        return stagePercent(kCompareEnd, kGroupingEnd, done, total);
    case CompareThread::RowsStep:
        return stagePercent(kGroupingEnd, kRowsEnd, done, total);
    default:
        return stagePercent(kRowsEnd, kScenesEnd, done, total);
    }
}

} // namespace

void HDCompareWidgets::compare(bool needUpdateLog)
{
    if (m_comparing)
        return;
    if (!m_view1->hasOpend() || !m_view2->hasOpend()) {
        // Pressed while a drawing is still read: not lost, it starts once both are there. Otherwise the
        // views say which drawing is missing.
        if (m_view1->isLoading() || m_view2->isLoading())
            waitForTheDrawings(needUpdateLog);
        else
            stopWaitingCompare(missingDrawing());
        return;
    }
    // This comparison answers a Compare that waited for the drawings too.
    m_compareWaiting = false;
    m_waitingNeedsLog = false;
    setNotes(QString());
    m_comparing = true;
    m_lastError.clear();
    stopRebuildingScenes();
    QPointer<HDCompareWidgets> self(this);
    CompareRun run;
    run.needUpdateLog = needUpdateLog;
    run.context = new QObject(this);
    connect(run.context.data(), &QObject::destroyed, &run.loop, &QEventLoop::quit);
    connect(m_differences, &GDiffItemForm::fillProgress, run.context,
            [&run](int shown, int total) { run.show(stagePercent(kScenesEnd, 100, shown, total)); });
    connect(m_differences, &GDiffItemForm::filled, run.context, [this]() { finishComparison(); });
    m_run = &run;
    {
        // The thread reads the models and the options: the window takes no input but the progress
        // dialog's until the comparison ends. It goes on painting, and closes when the user closes it.
        GInputHold hold;
        run.hold = &hold;
        waitForAlignmentsThenStart(&run);
        waitForTheComparison(&run);
    }
    if (!self)
        return;
    m_run = nullptr;
    delete run.context.data();
    if (m_compareThread) {
        // The wait ended at the result shown, or at a cancel. The window does not wait for a cancelled
        // thread to reach its next look at the flag: it holds the drawings until it ends, the next
        // comparison and an alignment's move wait for it, and what it still posts finds no run.
        m_compareThread->cancel();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    m_comparing = false;
    fitSoon();
    emit compareFinished();
    if (!m_lastError.isEmpty()) {
        // On the heap: the workspace (its parent) may go while the box waits for the user.
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::Warning, tr("Prompt"), m_lastError, QMessageBox::Ok, this);
        box->exec();
        delete box.data();
    }
}

void HDCompareWidgets::waitForTheComparison(CompareRun* run)
{
    if (run->ended || !run->context)
        return;
    // Most comparisons end within a moment: they show no dialog (building and showing it would cost more
    // than the rest of the window's work).
    if (m_progressDelayMs > 0) {
        QTimer delay;
        delay.setSingleShot(true);
        // A coarse timer may fire up to 5 % early: the dialog would show before the promised delay.
        delay.setTimerType(Qt::PreciseTimer);
        connect(&delay, &QTimer::timeout, &run->loop, &QEventLoop::quit);
        delay.start(m_progressDelayMs);
        run->loop.exec();
        if (run->ended || !run->context)
            return;
    }
    // On the heap: it is a child of the workspace, which could go while the dialog runs. Not modal: a
    // modal dialog would keep the user from closing the window.
    run->dialog = new HDCompareProgressDialog(this);
    run->hold->allow(run->dialog);
    run->dialog->offerCancel();
    connect(run->dialog.data(), &KVXProgressDialog::cancelOperartion, run->context,
            [this, run]() { cancelComparison(run); });
    connect(run->dialog.data(), &QDialog::rejected, run->context, [this, run]() { cancelComparison(run); });
    run->dialog->onCurrentNum(run->percent);
    run->dialog->show();
    run->loop.exec();
    delete run->dialog.data();
}

void HDCompareWidgets::cancelComparison(CompareRun* run)
{
    if (run->ended)
        return;
    if (run->worker)
        run->worker->cancel();
    // No result, neither half of this one nor the last one: the comparison already changed the entities'
    // states that the last one showed.
    m_differences->clear();
    poolDelete(std::move(run->items));
    poolDelete(std::move(m_items));
    showDrawingsAsLeft(run->worker);
    run->end();
}

void HDCompareWidgets::dropResult()
{
    m_differences->clear();
    poolDelete(std::move(m_items));
    m_properties->setCurrent(nullptr);
    showDrawingsAsLeft(m_compareThread);
}

void HDCompareWidgets::showDrawingsAsLeft(CompareThread* worker)
{
    if (!worker || worker->isFinished()) {
        showDrawingsUncompared();
        return;
    }
    // The thread may end before the connection is made: whichever comes first shows them. A comparison
    // started meanwhile sets the states and makes scenes of its own.
    auto started = std::make_shared<bool>(false);
    auto start = [this, started]() {
        if (!*started && !m_comparing) {
            *started = true;
            showDrawingsUncompared();
        }
    };
    connect(worker, &QThread::finished, this, start);
    if (worker->isFinished())
        start();
}

void HDCompareWidgets::showDrawingsUncompared()
{
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    // No entity keeps a state of a comparison, whatever marks it carries: the overlay draws them grey.
    bool statesChanged = false;
    for (ICadModel* model : {m1, m2}) {
        std::unique_ptr<ICadEdoIterator> it(model ? model->createIterator() : nullptr);
        while (it && it->moveNext()) {
            ICadEdo* edo = it->current();
            if (edo && edo->getState() != EdoNotCompared) {
                edo->setState(EdoNotCompared);
                statesChanged = true;
            }
        }
    }
    // Each drawing in its own colours, as before a first comparison.
    const bool recolour1 = m_view1->showOwnColours();
    const bool recolour2 = m_view2->showOwnColours();
    // A drawing just read is shown so already: its scene stays.
    if (!statesChanged && !recolour1 && !recolour2)
        return;
    if (!m1 || !m2 || m1->getEdoCount() + m2->getEdoCount() < m_scenesFromEntities) {
        // Small drawings: the next paint rebuilds them in a moment.
        refreshAll();
        return;
    }
    rebuildScenesAway(recolour1, recolour2);
}

void HDCompareWidgets::rebuildScenesAway(bool view1Too, bool view2Too)
{
    stopRebuildingScenes();
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    if (!m1 || !m2) {
        refreshAll();
        return;
    }
    // Until then the views show the scenes they have; the drawings stay while they are read.
    m_view1->holdModel(m1);
    m_view2->holdModel(m2);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto built = std::make_shared<std::unique_ptr<CompareThread::Scenes>>();
    m_sceneRebuildStop = stop;
    CompareThread::SceneChoice choice;
    choice.byState = false;
    choice.view1 = view1Too;
    choice.view2 = view2Too;
    m_rebuildChoice = choice;
    m_sceneRebuild = QtConcurrent::run([m1, m2, stop, built, choice]() {
        *built = CompareThread::buildScenes(
            m1, m2, [stop]() { return stop->load(); }, {}, choice);
    });
    auto* watcher = new QFutureWatcher<void>(this);
    QPointer<HDFileViewWidget> view1(m_view1);
    QPointer<HDFileViewWidget> view2(m_view2);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, m1, m2, stop, built, view1, view2, choice]() {
                watcher->deleteLater();
                if (!stop->load() && *built) {
                    CompareThread::Scenes& scenes = **built;
                    const std::tuple<HDFileViewWidget*, GScene*, ICadModel*> views[] = {
                        {m_view1, choice.view1 ? &scenes.view1 : nullptr, m1},
                        {m_view2, choice.view2 ? &scenes.view2 : nullptr, m2}};
                    for (const auto& [view, scene, model] : views) {
                        // A view that shows another drawing by now keeps what it shows.
                        if (scene && view->sceneService() && view->adoptScene(*scene, model))
                            view->viewer()->update();
                    }
                    auto* combined = dynamic_cast<GCombineSceneService*>(m_view3->sceneService());
                    if (combined && combined->adoptScene(scenes.overlay, m1, m2))
                        m_view3->viewer()->update();
                }
                // The views' former scenes, swapped in, go on the pool.
                poolDelete(std::move(*built));
                if (view1)
                    view1->releaseModel(m1);
                if (view2)
                    view2->releaseModel(m2);
            });
    watcher->setFuture(m_sceneRebuild);
}

void HDCompareWidgets::stopRebuildingScenes()
{
    if (m_sceneRebuildStop)
        m_sceneRebuildStop->store(true);
    m_sceneRebuild.waitForFinished();
}

void HDCompareWidgets::waitForAlignmentsThenStart(CompareRun* run)
{
    // An alignment still running reads the models and would move drawing 2 afterwards: the comparison
    // waits for every one and then takes the current one's result.
    struct Waiting
    {
        QSet<QThread*> pending;
        bool started = false;
    };
    auto waiting = std::make_shared<Waiting>();
    auto startWhenDone = [this, waiting, run](QThread* finished) {
        waiting->pending.remove(finished);
        if (!waiting->pending.isEmpty() || waiting->started)
            return;
        waiting->started = true;
        startCompareThread(run);
    };
    QList<QThread*> running;
    for (CalcParamsThread* alignment : runningAlignments())
        running.append(alignment);
    // A cancelled comparison may still be on its way out: it writes the entities' states until it ends.
    if (m_compareThread && !m_compareThread->isFinished())
        running.append(m_compareThread.data());
    for (QThread* thread : running) {
        waiting->pending.insert(thread);
        connect(thread, &QThread::finished, run->context,
                [startWhenDone, thread]() { startWhenDone(thread); });
    }
    // One may have ended before it was connected.
    for (QThread* thread : QList<QThread*>(waiting->pending.values())) {
        if (thread->isFinished())
            waiting->pending.remove(thread);
    }
    startWhenDone(nullptr);
}

void HDCompareWidgets::startCompareThread(CompareRun* run)
{
    // An alignment's result that is still on its way is applied first; a rebuild of the scenes that a
    // cancelled comparison left stops before the states change again.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    stopRebuildingScenes();
    ICadModel* m1 = model1();
    ICadModel* m2 = model2();
    if (!m1 || !m2 || run->ended) {
        run->end();
        return;
    }
    // A pair compared before goes on in its record: its check marks come back as a replay shows them.
    // Put on here, where no thread reads the drawings any more and before this one reads them.
    if (run->needUpdateLog)
        showLoggedCheckMarks();
    // The panel's own options object, read from its widgets here; the thread compares with a copy of it.
    GDWGCompareOptions& options = m_parameters->getOptions();
    if (m_adjustOptions)
        m_adjustOptions(options);
    auto* worker = new CompareThread(selectionBox(), m1, m2, &options, run->needUpdateLog);
    worker->setScenesFrom(m_scenesFromEntities);
    worker->setBeforeComparing(m_beforeComparing);
    holdWhileRunning(worker, m1, m2);
    m_compareThread = worker;
    run->worker = worker;
    connect(worker, &CompareThread::progress, run->context,
            [run](int count, int total) { run->show(stagePercent(0, kCompareEnd, count, total)); });
    connect(worker, &CompareThread::stepProgress, run->context,
            [run](int step, int done, int total) { run->show(stepPercent(step, done, total)); });
    connect(worker, &CompareThread::done, this, &HDCompareWidgets::onCompareDone);
    // A thread that ended without a result (refused, cancelled) ends the wait; one with a result ends it
    // once the result is shown.
    connect(worker, &QThread::finished, run->context, [run]() {
        if (!run->showing)
            run->end();
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::InheritPriority);
}

void HDCompareWidgets::onCompareDone(GDifferItems* items, QList<ICadEdo*>, QList<ICadEdo*>,
                                     bool needUpdateLog)
{
    std::unique_ptr<GDifferItems> owned(items);
    auto* worker = qobject_cast<CompareThread*>(sender());
    if (worker)
        worker->releaseItems(items);
    if (worker && !worker->errorString().isEmpty()) {
        // Nothing was compared: the views, the list and the log keep what they showed.
        m_lastError = worker->errorString();
        return;
    }
    std::unique_ptr<GDiffItemForm::PreparedRows> rows = worker ? worker->takeRows() : nullptr;
    std::unique_ptr<CompareThread::Scenes> scenes = worker ? worker->takeScenes() : nullptr;
    CompareRun* run = m_run;
    // Nobody waits for it any more (it was cancelled): none of it shows. A cancelled thread that got past
    // its last look at the flag still posts its result: it is not the result of the run waiting now.
    if (!run || run->ended || (worker && worker != run->worker))
        return;
    if (!rows)
        rows = GDiffItemForm::prepareRows(owned.get());
    run->showing = true;
    run->needUpdateLog = needUpdateLog;
    run->items = std::move(owned);
    run->scenes = std::move(scenes);
    // The list fills in slices of the window's time; the rest shows when it is full (finishComparison).
    m_differences->setNoDifferencesText(noDifferencesText());
    m_differences->fill(std::move(rows));
}

QString HDCompareWidgets::noDifferencesText() const
{
    // Only model space is compared: the layouts of a pair that has any may differ unseen.
    for (ICadModel* model : {model1(), model2()}) {
        if (model && !model->getPaperLayouts().isEmpty())
            return tr("No differences in model space. The layouts were not compared.");
    }
    return QString();
}

void HDCompareWidgets::finishComparison()
{
    CompareRun* run = m_run;
    if (!run || run->ended || !run->showing)
        return;
    m_parameters->updateOptions();
    GDWGCompareOptions options = m_parameters->getOptions();
    if (run->needUpdateLog && m_logWidget) {
        const Box2d box = selectionBox();
        // The options' rectangle is (left, top, width, height), top being the largest y.
        Box2d rect;
        rect.minx = box.minx;
        rect.miny = box.maxy;
        rect.maxx = box.maxx - box.minx;
        rect.maxy = box.maxy - box.miny;
        options.setSelectRect(rect);
        const QString file1 = m_view1->fileName();
        const QString file2 = m_view2->fileName();
        m_logWidget->add(m_logWidget->runRecordName(QStringLiteral("dwg"), file1, file2), file1, file2,
                         options, false);
    }
    // The list holds the entities, not the items: the last items stay here until the next result.
    poolDelete(std::move(m_items));
    m_items = std::move(run->items);
    // The views take the thread's scenes and leave theirs in their place.
    showComparisonResult(model1(), model2(), options, run->scenes.get());
    poolDelete(std::move(run->scenes));
    run->show(100);
    run->end();
}

void HDCompareWidgets::showComparisonResult(ICadModel* m1, ICadModel* m2, const GDWGCompareOptions& options,
                                            CompareThread::Scenes* scenes)
{
    if (m1 && m2) {
        placeDrawing2(m1, m2, options.getOffset(), options.getScale());
        followView1();
    }
    // The three views are painted once each, by the event loop, with drawing 2 in its place: no paint
    // holds up the end of the comparison. Each shows the scene the thread built, or rebuilds at its paint.
    // Each view takes the scene of the drawing it shows, never one of a drawing it has let go of since.
    const std::tuple<HDFileViewWidget*, GScene*, ICadModel*> views[] = {
        {m_view1, scenes ? &scenes->view1 : nullptr, scenes ? scenes->model1 : nullptr},
        {m_view2, scenes ? &scenes->view2 : nullptr, scenes ? scenes->model2 : nullptr}};
    for (const auto& [view, scene, model] : views) {
        if (ISingleSceneService* service = view->sceneService()) {
            service->showCompareResult(0);
            if (!scene || !view->adoptScene(*scene, model))
                service->invalidate();
            view->viewer()->update();
        }
    }
    if (ICombineSceneService* service = m_view3->sceneService()) {
        service->setModels(m1, m2);
        auto* combined = dynamic_cast<GCombineSceneService*>(service);
        if (!scenes || !combined || !combined->adoptScene(scenes->overlay, scenes->model1, scenes->model2))
            service->invalidate();
        m_view3->viewer()->update();
    }
    fitSoon();
}

// ---- replay and check marks ----

void HDCompareWidgets::clearAll()
{
    supersedeAlignment();
    m_view1->close();
    m_view2->close();
    if (ICombineSceneService* service = m_view3->sceneService()) {
        service->setTempEdo(nullptr);
        service->setModels(nullptr, nullptr);
    }
    m_view3->redraw();
    m_layers->clear();
    m_differences->build(static_cast<ICadModel*>(nullptr), static_cast<ICadModel*>(nullptr));
    m_properties->setCurrent(nullptr);
}

bool HDCompareWidgets::applyCheckMarks(HDCompareRecord& record, bool ofDrawing1, ICadModel* model)
{
    // Marks are kept by entity id, which names other entities in another version of the drawing: each
    // version shows the marks made on it.
    const HDDrawingStamp& shown = ofDrawing1 ? m_loaded1 : m_loaded2;
    if (!record.checkMarksFit(ofDrawing1, shown))
        return false;
    const QMap<qint32, HDEdoCheckedInfo> marks = record.checkMarksOf(ofDrawing1, shown);
    if (marks.isEmpty() || !model)
        return true;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext()) {
        ICadEdo* edo = it->current();
        const auto found = marks.constFind(edo->getId());
        if (found == marks.constEnd())
            continue;
        edo->setChecked(found->checked);
        edo->setCheckUser(found->checkUser);
        edo->setCheckDate(found->checkDate);
        edo->setRemark(found->remark);
    }
    return true;
}

HDCompareRecord HDCompareWidgets::loggedRecordOfShownPair() const
{
    if (!m_logWidget)
        return HDCompareRecord();
    return m_logWidget->loggedRecord(QStringLiteral("dwg"), m_view1->fileName(), m_view2->fileName());
}

void HDCompareWidgets::showCheckMarksOf(HDCompareRecord* record, bool& setAside1, bool& setAside2)
{
    // The drawings may carry marks of another pair that one of them was in: those go first.
    takeCheckMarksOff(model1());
    takeCheckMarksOff(model2());
    ++m_marksShown;
    setAside1 = record && !record->isNull() && !applyCheckMarks(*record, true, model1());
    setAside2 = record && !record->isNull() && !applyCheckMarks(*record, false, model2());
}

void HDCompareWidgets::showLoggedCheckMarks()
{
    // Without a log the marks live on the drawings alone, as long as the pair stays.
    if (!m_logWidget)
        return;
    HDCompareRecord record = loggedRecordOfShownPair();
    bool setAside1 = false;
    bool setAside2 = false;
    showCheckMarksOf(&record, setAside1, setAside2);
    // Told once for the drawings shown: every later Compare finds the same versions.
    if ((setAside1 || setAside2) && m_checkMarksNote.isEmpty())
        tellCheckMarksSetAside(setAside1, setAside2);
}

void HDCompareWidgets::forgetCheckMarks()
{
    CompareThread* worker = m_compareThread;
    if (!worker || worker->isFinished()) {
        takeCheckMarksOffNow();
        return;
    }
    // A cancelled comparison's thread reads the marks (for its rows) until it ends. Marks of a pair shown
    // since (a replay, a new comparison) stay.
    const int shown = m_marksShown;
    auto done = std::make_shared<bool>(false);
    auto takeOff = [this, shown, done]() {
        if (*done)
            return;
        *done = true;
        if (shown == m_marksShown && !m_comparing)
            takeCheckMarksOffNow();
    };
    connect(worker, &QThread::finished, this, takeOff);
    if (worker->isFinished())
        takeOff();
}

void HDCompareWidgets::takeCheckMarksOffNow()
{
    // A scene built away from the window reads the marks too: it stops while they go, and starts again.
    const bool rebuilding = m_sceneRebuild.isRunning();
    if (rebuilding)
        stopRebuildingScenes();
    const bool off1 = takeCheckMarksOff(model1());
    const bool off2 = takeCheckMarksOff(model2());
    if (rebuilding) {
        rebuildScenesAway(m_rebuildChoice.view1, m_rebuildChoice.view2);
        return;
    }
    if (off1)
        refreshView1();
    if (off2)
        refreshView2();
    if (off1 || off2)
        refreshView3();
}

void HDCompareWidgets::tellCheckMarksSetAside(bool drawing1, bool drawing2)
{
    if (drawing1 && drawing2)
        m_checkMarksNote =
            tr("Both drawings have changed since their check marks were made. The marks are kept "
               "in the compare log but are not shown on the new versions.");
    else
        m_checkMarksNote = tr("Drawing %1 has changed since its check marks were made. The marks are kept in "
                              "the compare log but are not shown on the new version.")
                               .arg(drawing1 ? 1 : 2);
    // Not in the way of the replay: the box waits beside the window until the user closes it.
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("Prompt"), m_checkMarksNote, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void HDCompareWidgets::showSelectionShape(const Box2d& box)
{
    DWGViewer* viewers[] = {m_view1->viewer(), m_view2->viewer(), m_view3->viewer()};
    if (box.IsEmpty()) {
        for (DWGViewer* viewer : viewers) {
            if (viewer->getSceneService())
                viewer->syncTempEdo(nullptr);
        }
        return;
    }
    GCadPolygonEdo shape;
    shape.setColor(0x0000FF);
    shape.setPoints(new HarlDiffer::PointList{Point2d(box.minx, box.miny), Point2d(box.maxx, box.miny),
                                              Point2d(box.maxx, box.maxy), Point2d(box.minx, box.maxy),
                                              Point2d(box.minx, box.miny)});
    for (DWGViewer* viewer : viewers) {
        if (viewer->getSceneService())
            viewer->syncTempEdo(&shape);
    }
}

void HDCompareWidgets::showLoggedOptions(const GDWGCompareOptions& options)
{
    m_parameters->updateOptions(options);
    model1()->setOffsetScale(Point2d(0.0, 0.0), 1.0);
    placeDrawing2(model1(), model2(), options.getOffset(), options.getScale());
    // The stored rectangle is (left, top, width, height); its corners keep their fractions.
    const Box2d rect = options.getSelectRect();
    Box2d box;
    box.minx = rect.minx;
    box.miny = rect.miny - rect.maxy;
    box.maxx = rect.minx + rect.maxx;
    box.maxy = rect.miny;
    showSelectionShape(box);
    // Drawing 2 moved: the views that keep their fit take it in as placed now, view 2 following view 1 by it.
    fitSoon();
}

void HDCompareWidgets::onLogRecordChanged(HDCompareRecord& loggedRecord, HDCompareInfo& loggedRun)
{
    // Copies: the list's own current entry is what it hands over, and the list changes it while the drawings
    // are read (another choice made meanwhile), which would turn the run into its pair's row.
    HDCompareRecord record = loggedRecord;
    HDCompareInfo info = loggedRun;
    if (isReading()) {
        // Chosen while a drawing is read (a chosen pair's, or one the user or the host opened): a view that
        // reads refuses another drawing, and the window would show one drawing of each pair. It is taken
        // once the reading ends, in place of what was read; the latest choice wins.
        m_choiceWhileReading = std::make_unique<std::pair<HDCompareRecord, HDCompareInfo>>(record, info);
        return;
    }
    if (record.getName().isEmpty()) {
        clearAll();
        return;
    }
    // A replay shows the logged alignment; no automatic one (and none still running) moves it.
    supersedeAlignment();
    // The list selects this record already. Reading runs the event loop: the window may go meanwhile.
    QPointer<HDCompareWidgets> self(this);
    m_replaying = true;
    m_view1->open(record.getFile1(), false, QStringLiteral("Model"));
    if (self)
        m_view2->open(record.getFile2(), false, QStringLiteral("Model"));
    if (!self)
        return;
    m_replaying = false;
    if (m_choiceWhileReading) {
        const std::unique_ptr<std::pair<HDCompareRecord, HDCompareInfo>> later =
            std::move(m_choiceWhileReading);
        onLogRecordChanged(later->first, later->second);
        return;
    }
    // The list selects the entry when the views show its pair: a window made for the entry took the
    // selection away while it showed nothing yet.
    if (m_logWidget)
        m_logWidget->showEntryOfPair(record, info, m_view1->fileName(), m_view2->fileName());
    m_checkMarksNote.clear();
    if (!m_view1->hasOpend() || !m_view2->hasOpend())
        return;
    bool setAside1 = false;
    bool setAside2 = false;
    showCheckMarksOf(&record, setAside1, setAside2);
    if (!info.getId().isEmpty()) {
        showLoggedOptions(info.getOptions());
        // The replay adds no log entry.
        compare(false);
    } else {
        // The pair's own row: the pair is compared as its last run was; never compared, it is aligned as
        // files the user chose are. No comparison follows: the marks show in the list once it is compared.
        placeOpenedPair();
        refreshAll();
    }
    // Told once the replay is shown: the note does not wait under the comparison's progress.
    if (self && (setAside1 || setAside2))
        tellCheckMarksSetAside(setAside1, setAside2);
}

bool HDCompareWidgets::isReading() const
{
    return m_replaying || m_view1->isLoading() || m_view2->isLoading();
}

void HDCompareWidgets::takeChoiceSoon()
{
    // After the view's own work on the drawing it read: it may still be in the middle of its open.
    if (m_choiceWhileReading)
        QTimer::singleShot(0, this, &HDCompareWidgets::takeChoiceMadeWhileReading);
}

void HDCompareWidgets::takeChoiceMadeWhileReading()
{
    // A replay takes the choice itself when its drawings are read; another read still under way ends
    // with a call of its own.
    if (!m_choiceWhileReading || isReading())
        return;
    const std::unique_ptr<std::pair<HDCompareRecord, HDCompareInfo>> later = std::move(m_choiceWhileReading);
    onLogRecordChanged(later->first, later->second);
}

void HDCompareWidgets::checkedChanged(QList<ICadEdo*> edos)
{
    if (edos.isEmpty())
        return;
    ICadModel* m1 = model1();
    QList<ICadEdo*> group1;
    QList<ICadEdo*> group2;
    for (ICadEdo* edo : edos)
        (edo->getModel() == m1 ? group1 : group2).append(edo);
    if (m_logWidget) {
        // Into the record of the two drawings shown, never into that of another pair the log panel shows
        // (another compare window's, say).
        HDCompareRecord record = loggedRecordOfShownPair();
        if (!record.isNull()) {
            if (!group1.isEmpty())
                record.updateEdoCheckInfo(true, group1, m_loaded1);
            if (!group2.isEmpty())
                record.updateEdoCheckInfo(false, group2, m_loaded2);
        }
        m_logWidget->save();
    }
    if (!group1.isEmpty())
        refreshView1();
    if (!group2.isEmpty())
        refreshView2();
    refreshView3();
}

void HDCompareWidgets::onCompareClicked(bool)
{
    compare(true);
}

void HDCompareWidgets::onCompareClicked()
{
    compare(true);
}
