#include "workspaces/picture/ImageCompareWidgets.h"

#include "KVXLog.h"
#include "KVXStyleHelper.h"
#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/HDCompareLog.h"
#include "scene/ISceneCamera.h"
#include "viewers/QMultiImageViewer.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/picture/ImagePropertyWidget.h"
#include "workspaces/picture/ImageReadCover.h"
#include "workspaces/shared/FileViewNote.h"
#include "workspaces/shared/GDiffItemForm.h"
#include "workspaces/shared/GLayerForm.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

int ImageCompareWidgets::s_cameraDepth = 0;
int ImageCompareWidgets::s_syncDepth = 0;

namespace {

// Holds a re-entry counter raised for one handler run.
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

const Box2d EmptyBox;

Box2d zeroRect()
{
    Box2d rect;
    rect.minx = rect.miny = rect.maxx = rect.maxy = 0;
    return rect;
}

} // namespace

ImageCompareWidgets::ImageCompareWidgets(HDCompareLogWidget* logWidget, ImageCompareParameterWidget* panel,
                                         ImagePropertyWidget* propertyPanel, GDiffItemForm* diffList,
                                         GLayerForm* layerPanel, QWidget* parent)
    : CompareWidgetsBase(parent), m_logWidget(logWidget), m_panel(panel), m_propertyPanel(propertyPanel),
      m_diffList(diffList), m_layerPanel(layerPanel)
{
    GDWGCompareOptions::registerMetaType();
    qRegisterMetaType<QList<ICadEdo*>>("QList<ICadEdo*>");

    m_view1 = new ImageFileViewWidget(this, true);
    m_view1->setFileNameTipFormat(QStringLiteral("  File 1: %1  "));
    m_view1->viewer()->camera()->addListener(this);
    connect(m_view1, &ImageFileViewWidget::opened, this, &ImageCompareWidgets::onView1Opened);
    connect(m_view1->viewer(), qOverload<QMultiImageViewer*, Box2d&>(&QMultiImageViewer::syncTempEdo), this,
            &ImageCompareWidgets::onSyncTempEdo);
    m_view2 = new ImageFileViewWidget(this, true);
    m_view2->setFileNameTipFormat(QStringLiteral("  File 2: %1  "));
    m_view2->viewer()->camera()->addListener(this);
    connect(m_view2, &ImageFileViewWidget::opened, this, &ImageCompareWidgets::onView2Opened);
    connect(m_view2->viewer(), qOverload<QMultiImageViewer*, Box2d&>(&QMultiImageViewer::syncTempEdo), this,
            &ImageCompareWidgets::onSyncTempEdo);
    // A closed file must not stay in the overlay.
    connect(m_view1, &ImageFileViewWidget::closed, this, &ImageCompareWidgets::onViewClosed);
    connect(m_view2, &ImageFileViewWidget::closed, this, &ImageCompareWidgets::onViewClosed);
    // A read that ended without its picture: what waited for it goes on (or is told why not).
    connect(m_view1, &ImageFileViewWidget::openStopped, this, &ImageCompareWidgets::onViewOpenStopped);
    connect(m_view2, &ImageFileViewWidget::openStopped, this, &ImageCompareWidgets::onViewOpenStopped);

    m_view3 = new ImageCombineViewWidget(m_panel, this);
    m_view3->camera()->addListener(this);
    connect(m_view3, qOverload<QMultiImageViewer*, Box2d&>(&QMultiImageViewer::syncTempEdo), this,
            &ImageCompareWidgets::onSyncTempEdo);
    connect(m_view3, &ImageCombineViewWidget::imageTransformed, this,
            &ImageCompareWidgets::onImageTransformed);
    connect(m_view3, &ImageCombineViewWidget::comparisonEnded, this, &ImageCompareWidgets::onComparisonEnded);

    layOutViews(m_view1, m_view2, m_view3);
    m_pagesNote = new FileViewNote(m_view3, FileViewNote::AtBottom);
    // The file views are not on screen in the overlay layout: their reads and notes show there too.
    m_overlayReads = new ImageReadCover(m_view3);
    m_overlayReads->watch(m_view1);
    m_overlayReads->watch(m_view2);
    m_overlayNote = new FileViewNote(m_view3);
    // Told from the note of the pages compared, which the overlay has besides.
    m_overlayNote->setObjectName(QStringLiteral("overlayNote"));

    // Typing a remark writes the log once the typing pauses, not at every key.
    m_remarkTimer = new QTimer(this);
    m_remarkTimer->setSingleShot(true);
    m_remarkTimer->setInterval(RemarkSaveDelayMs);
    connect(m_remarkTimer, &QTimer::timeout, this, &ImageCompareWidgets::saveRemark);

    m_renderWatcher = new QFutureWatcher<RenderedPages>(this);
    connect(m_renderWatcher, &QFutureWatcherBase::finished, this, &ImageCompareWidgets::onPagesRendered);

    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

ImageCompareWidgets::~ImageCompareWidgets()
{
    flushRemark();
    m_view1->viewer()->camera()->removeListener(this);
    m_view2->viewer()->camera()->removeListener(this);
    m_view3->camera()->removeListener(this);
}

Box2d ImageCompareWidgets::boxToRect(const Box2d& box)
{
    Box2d rect;
    rect.minx = box.minx;
    rect.miny = box.maxy;
    rect.maxx = box.maxx - box.minx;
    rect.maxy = box.maxy - box.miny;
    return rect;
}

Box2d ImageCompareWidgets::rectToBox(const Box2d& rect)
{
    const QRect r = QRectF(rect.minx, rect.miny, rect.maxx, rect.maxy).toRect();
    return Box2d(r.left(), r.top() - r.height(), r.left() + r.width(), r.top());
}

bool ImageCompareWidgets::bothOpened() const
{
    return m_view1->hasOpend() && m_view2->hasOpend();
}

void ImageCompareWidgets::setSelectionBoxes(const Box2d& box)
{
    m_view1->viewer()->syncTempEdo(box, Point2d(), 0);
    m_view2->viewer()->syncTempEdo(box, Point2d(), 0);
    m_view3->syncTempEdo(box, Point2d(), 0);
}

void ImageCompareWidgets::updateByOption(bool reload)
{
    m_panel->updateOptions();
    const GDWGCompareOptions options = m_panel->getOptions();
    setSelectionBoxes(rectToBox(options.getSelectRect()));
    m_view1->viewer()->setImageTransform(Point2d(0, 0), 1);
    m_view2->viewer()->setImageTransform(options.getOffset(), options.getScale());
    m_view3->setImageTransform(options.getOffset(), options.getScale());
    if (!reload)
        return;
    // Rendered here at the options' size: a render on the way is superseded.
    ++m_renderGeneration;
    m_wantedRenderSize = 0;
    const int size = options.getRenderSize();
    // Only a page rendered at another size is a new picture for the overlay. A picture, or a page at that
    // size already, stays as the overlay holds it, with its reductions: made again on the window's thread,
    // those of a large picture would hold the window up for seconds.
    for (ImageFileViewWidget* view : {m_view1, m_view2}) {
        if (!needsRender(view, size)) {
            // A picture only takes the size; a page at the size is not rendered again.
            if (!view->isPDFImage())
                view->setRenderSize(size);
            continue;
        }
        view->setRenderSize(size);
        showAsLoaded(view);
    }
}

void ImageCompareWidgets::showAsLoaded(ImageFileViewWidget* view)
{
    if (view == m_view1)
        m_view3->setImage1(view->image(), view->viewer()->reductions());
    else
        m_view3->setImage2(view->image(), view->viewer()->reductions());
}

void ImageCompareWidgets::compare(bool addLog)
{
    if (m_view1->isLoading() || m_view2->isLoading()) {
        // Pressed while a picture is still read: not lost, it starts once both are there.
        waitForThePictures(addLog);
        return;
    }
    m_compareWaiting = false;
    if (!bothOpened()) {
        // Not without a word: the views say which picture is missing.
        const QString why = missingPicture();
        m_waitingNeedsLog = false;
        setNotes(why);
        KVXLog::logInfo(QStringLiteral("[Compare]: %1").arg(why));
        return;
    }
    setNotes(QString());
    // The comparison and its log entry are of the pages at the size the panel shows.
    if (isRenderPending())
        renderPagesNow(m_wantedRenderSize);
    // A Compare asked for with its log entry is logged once a comparison ends with a result, also when a move
    // superseded it meanwhile: the entry then holds what was compared.
    m_logWanted = m_logWanted || addLog || m_waitingNeedsLog;
    m_waitingNeedsLog = false;
    // A page that rendered to nothing leaves nothing to compare: no run to log either.
    if (!m_view3->compare() && !m_view3->isComparing())
        m_logWanted = false;
}

bool ImageCompareWidgets::isBusy() const
{
    return m_view1->isLoading() || m_view2->isLoading() || m_replay || m_compareWaiting ||
           m_view3->isComparing();
}

void ImageCompareWidgets::waitForThePictures(bool addLog)
{
    m_waitingNeedsLog = m_waitingNeedsLog || addLog;
    if (m_compareWaiting)
        return;
    m_compareWaiting = true;
    setNotes(tr("Compare starts once both pictures are read."));
    KVXLog::logInfo(QStringLiteral("[Compare]: Compare waits for the pictures to be read."));
}

void ImageCompareWidgets::onViewOpenStopped(QString file, bool failed)
{
    if (failed && m_compareWaiting && !m_view1->isLoading() && !m_view2->isLoading()) {
        // The file view has said what is wrong with the file; the note says what became of Compare.
        m_compareWaiting = false;
        m_waitingNeedsLog = false;
        const QString why =
            tr("Compare did not start: %1 could not be read.").arg(QDir::toNativeSeparators(file));
        setNotes(why);
        KVXLog::logInfo(QStringLiteral("[Compare]: %1").arg(why));
    }
    readsEnded();
}

void ImageCompareWidgets::readsEnded()
{
    if (m_view1->isLoading() || m_view2->isLoading())
        return;
    // Deferred: the view that read is still telling its receivers.
    QTimer::singleShot(0, this, [this] {
        if (m_view1->isLoading() || m_view2->isLoading())
            return;
        goOnWithReplay();
        if (m_compareWaiting) {
            KVXLog::logInfo(QStringLiteral("[Compare]: The pictures are read; Compare goes on."));
            compare(false);
        }
    });
}

void ImageCompareWidgets::onComparisonEnded(int end)
{
    const bool logIt = m_logWanted;
    m_logWanted = false;
    if (end != ImageCombineViewWidget::Compared) {
        m_pagesNote->say(QString());
        // The list selects only the pair shown: a run chosen before is not what the views show now.
        forgetLogSelectionOfAnotherPair();
        if (end == ImageCombineViewWidget::Failed)
            tellComparisonFailed(m_view3->failure());
        return;
    }
    m_pagesNote->say(pagesNote());
    if (logIt)
        logComparison(m_view3->resultOptions());
}

void ImageCompareWidgets::tellComparisonFailed(const QString& why)
{
    const QString text = tr("The pictures could not be compared: %1.").arg(why);
    KVXLog::logError(QStringLiteral("[Compare]: %1").arg(text));
    // Not waited for: the window goes on as it was, with the pictures as loaded.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Prompt"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("compareFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ImageCompareWidgets::logComparison(GDWGCompareOptions options)
{
    if (!m_logWidget || !bothOpened())
        return;
    const QString name =
        m_logWidget->runRecordName(QStringLiteral("img"), m_view1->fileName(), m_view2->fileName());
    m_logWidget->add(name, m_view1->fileName(), m_view2->fileName(), options, false);
    HDCompareInfo run = m_logWidget->getCurrent();
    if (m_remarkTyped)
        keepTypedRemark(run);
    // The run's own remark shows: what the panel held otherwise was another run's.
    showRemark(run.getRemark());
}

void ImageCompareWidgets::keepTypedRemark(HDCompareInfo& run)
{
    // Typed for this pair before it had a run to go into: it goes into the run of this comparison, after
    // what a logged run said already.
    const QString typed = m_panel->getRemark();
    if (typed.isEmpty() || run.getId().isEmpty())
        return;
    const QString logged = run.getRemark();
    run.setRemark(logged.isEmpty() || logged == typed ? typed : logged + QLatin1Char('\n') + typed);
    m_remarkTimer->start();
}

void ImageCompareWidgets::showRemark(const QString& remark)
{
    // Shown, not typed: nothing is written into the log.
    beginUpdate();
    // The remark as typed stays as it is, with the place where the typing goes on.
    if (m_panel->getRemark() != remark)
        m_panel->setRemark(remark);
    m_remarkTyped = false;
    endUpdate();
}

bool ImageCompareWidgets::showsRunOf(const HDCompareInfo& info) const
{
    const HDCompareRecord* record = info.getCompareRecord();
    return !info.getId().isEmpty() && record && bothOpened() &&
           HDCompareLog::sameFile(record->getFile1(), m_view1->fileName()) &&
           HDCompareLog::sameFile(record->getFile2(), m_view2->fileName());
}

QString ImageCompareWidgets::missingPicture() const
{
    if (!m_view1->hasOpend() && !m_view2->hasOpend())
        return tr("Compare did not start: open a picture in each view.");
    if (!m_view1->hasOpend())
        return tr("Compare did not start: picture 1 is missing. Open it in the left view.");
    return tr("Compare did not start: picture 2 is missing. Open it in the right view.");
}

void ImageCompareWidgets::setNotes(const QString& text)
{
    m_view1->setNote(text);
    m_view2->setNote(text);
    m_overlayNote->say(text);
}

QString ImageCompareWidgets::overlayNote() const
{
    return m_overlayNote->text();
}

QString ImageCompareWidgets::pagesNote() const
{
    if (m_view1->pageCount() <= 1 && m_view2->pageCount() <= 1)
        return QString();
    QStringList compared;
    for (const ImageFileViewWidget* view : {m_view1, m_view2}) {
        const QString name = QFileInfo(view->fileName()).fileName();
        compared << (view->isPDFImage()
                         ? tr("page %1 of %2 of %3").arg(view->shownPage()).arg(view->pageCount()).arg(name)
                         : name);
    }
    return tr("Compared: %1 with %2. The other pages were not compared.").arg(compared[0], compared[1]);
}

QStringList ImageCompareWidgets::openedFiles() const
{
    QStringList files;
    for (ImageFileViewWidget* view : {m_view1, m_view2}) {
        if (view->hasOpend())
            files << view->fileName();
    }
    return files;
}

void ImageCompareWidgets::onCompareClicked(bool)
{
    compare(true);
}

void ImageCompareWidgets::onCompareClicked()
{
    compare(true);
}

void ImageCompareWidgets::viewOpened(bool isClicked)
{
    // What the views said about an earlier Compare is over.
    setNotes(QString());
    m_pagesNote->say(QString());
    // So is the remark of the run shown before: it belongs to the pair that was there (a replay shows
    // its own run's).
    if (!isReplaying()) {
        flushRemark();
        showRemark(QString());
    }
    if (isClicked)
        forgetSelection();
    if (bothOpened()) {
        if (isClicked && m_logWidget)
            m_logWidget->cancelSelect();
        m_propertyPanel->clear();
    }
    // A pair the host opened: the compare list, shared by the windows, selects no other pair. A replay
    // makes the list select its entry itself.
    if (!isClicked && !isReplaying())
        forgetLogSelectionOfAnotherPair();
}

void ImageCompareWidgets::forgetLogSelectionOfAnotherPair()
{
    if (m_logWidget)
        m_logWidget->keepOnlyEntryOfPair(m_view1->fileName(), m_view2->fileName());
}

void ImageCompareWidgets::forgetSelection()
{
    setSelectionBoxes(EmptyBox);
    GDWGCompareOptions options = m_panel->getOptions();
    options.setSelectRect(zeroRect());
    m_panel->updateOptions(options);
}

void ImageCompareWidgets::showLoggedOptions(GDWGCompareOptions options)
{
    // A hand-edited or foreign log may hold any number: render no larger than the panel offers.
    options.setRenderSize(qBound(int(ImageCompareParameterWidget::MinRenderSize), options.getRenderSize(),
                                 int(ImageCompareParameterWidget::MaxRenderSize)));
    m_panel->updateOptions(options);
    updateByOption(true);
}

void ImageCompareWidgets::startFromOwnOptions()
{
    if (!bothOpened() || isReplaying())
        return;
    // A pair the user opened starts as one chosen through the viewer's Compare does, in a new window with
    // the panel's defaults, or, compared before, as its latest run was: never with the options of the pair
    // shown before it.
    HDCompareRecord record = m_logWidget ? m_logWidget->loggedRecord(QStringLiteral("img"),
                                                                     m_view1->fileName(), m_view2->fileName())
                                         : HDCompareRecord();
    const HDCompareInfo latest = record.isNull() ? HDCompareInfo() : record.latestCompareInfo();
    beginUpdate();
    showLoggedOptions(latest.isNull() ? GDWGCompareOptions() : latest.getOptions());
    // Never compared: no selection, as for files the user chose.
    if (latest.isNull())
        forgetSelection();
    endUpdate();
}

void ImageCompareWidgets::onView1Opened(QString, bool isClicked)
{
    viewOpened(isClicked);
    showAsLoaded(m_view1);
    renderPagesAtOneScale();
    if (isClicked)
        startFromOwnOptions();
    pagesChanged();
    requestFit();
    readsEnded();
}

void ImageCompareWidgets::onView2Opened(QString, bool isClicked)
{
    viewOpened(isClicked);
    showAsLoaded(m_view2);
    renderPagesAtOneScale();
    if (isClicked)
        startFromOwnOptions();
    m_propertyPanel->clear();
    pagesChanged();
    requestFit();
    readsEnded();
}

void ImageCompareWidgets::renderPagesAtOneScale()
{
    // Each page at its own scale would draw a page whose box grew smaller, and every line would differ:
    // both go at the scale that brings the larger page to the render size. A picture keeps its pixels.
    const bool pages = m_view1->isPDFImage() && m_view2->isPDFImage();
    const double span = pages ? qMax(m_view1->pageSpan(), m_view2->pageSpan()) : 0;
    if (m_view1->setRenderSpan(span))
        m_view3->setImage1(m_view1->image());
    if (m_view2->setRenderSpan(span))
        m_view3->setImage2(m_view2->image());
}

void ImageCompareWidgets::onViewClosed()
{
    // The result it was part of is gone.
    m_pagesNote->say(QString());
    if (sender() == m_view1)
        m_view3->setImage1(QMultiImage());
    else
        m_view3->setImage2(QMultiImage());
    pagesChanged();
    // The pair is over: the list selects none of its entries.
    forgetLogSelectionOfAnotherPair();
}

void ImageCompareWidgets::pagesChanged()
{
    ++m_renderGeneration;
    renderWantedSize();
}

void ImageCompareWidgets::clearAll()
{
    m_view1->close();
    m_view2->close();
    m_view3->clear();
    m_layerPanel->clear();
    m_diffList->build(static_cast<ICadModel*>(nullptr), static_cast<ICadModel*>(nullptr));
    m_propertyPanel->clear();
    showRemark(QString());
}

void ImageCompareWidgets::onLogRecordChanged(HDCompareRecord& loggedRecord, HDCompareInfo& loggedRun)
{
    // The remark typed for the entry that is left is written before another one shows.
    flushRemark();
    if (isUpdating())
        return;
    dropCompareAskedBefore();
    if (loggedRecord.getName().isEmpty()) {
        m_replay.reset();
        beginUpdate();
        clearAll();
        endUpdate();
        return;
    }
    // Copies: the list changes its own current entry when another is chosen while the pictures are read.
    // The latest choice is the one shown once its pictures are read.
    m_replay = std::make_unique<std::pair<HDCompareRecord, HDCompareInfo>>(loggedRecord, loggedRun);
    const QString file2 = loggedRecord.getFile2();
    QPointer<ImageCompareWidgets> self(this);
    // Telling of a file that cannot be read runs the event loop: the replay waits for both opens.
    m_openingReplay = true;
    m_view1->open(loggedRecord.getFile1(), false);
    if (self)
        m_view2->open(file2, false);
    if (!self)
        return;
    m_openingReplay = false;
    // Pictures already shown, or PDF pages: the replay is shown now.
    if (!m_view1->isLoading() && !m_view2->isLoading())
        goOnWithReplay();
}

void ImageCompareWidgets::dropCompareAskedBefore()
{
    // The latest choice wins: a Compare pressed before the choice neither runs on the entry chosen nor
    // logs it (a replay never rewrites the run it shows). A comparison under way goes on unlogged until
    // the entry's pictures are shown.
    m_logWanted = false;
    m_waitingNeedsLog = false;
    if (!m_compareWaiting)
        return;
    m_compareWaiting = false;
    setNotes(QString());
    KVXLog::logInfo(QStringLiteral("[Compare]: A Compare List choice drops the Compare that waited for the "
                                   "pictures."));
}

void ImageCompareWidgets::goOnWithReplay()
{
    if (!m_replay || m_openingReplay)
        return;
    const std::unique_ptr<std::pair<HDCompareRecord, HDCompareInfo>> replay = std::move(m_replay);
    HDCompareRecord& record = replay->first;
    HDCompareInfo& info = replay->second;
    // A file that did not open leaves the view on what it showed before (or on what the user opened
    // meanwhile): never compare that under this record's name.
    const bool showsRecord =
        bothOpened() && m_view1->fileName() == record.getFile1() && m_view2->fileName() == record.getFile2();
    // The list selects the entry when the views show its pair: a window made for the entry took the
    // selection away while it showed nothing yet.
    if (m_logWidget)
        m_logWidget->showEntryOfPair(record, info, m_view1->fileName(), m_view2->fileName());
    if (!showsRecord)
        return;
    beginUpdate();
    const bool compareRun = !info.isNull();
    if (compareRun) {
        showLoggedOptions(info.getOptions());
        keepResultOnlyWhereItStands();
    } else if (const HDCompareInfo latest = record.latestCompareInfo(); !latest.isNull()) {
        // The pair's own row: shown as its last run was, never with what the panel kept of another pair.
        // Nothing is compared: marks of an earlier comparison would stand at another offset.
        showLoggedOptions(latest.getOptions());
        showAsLoaded(m_view1);
        showAsLoaded(m_view2);
    } else {
        // Never compared: opened as files the user chose are.
        forgetSelection();
    }
    // The run's remark; a pair opened without a run has none shown (what the box held was another pair's).
    showRemark(info.getRemark());
    endUpdate();
    m_fitPending = true;
    if (compareRun) {
        // Shown before its comparison takes the processor cores: the paint of a large pair at its new place
        // shares its drawing out over them, and while the comparison runs the overlay shows what it drew.
        showFittedNow();
        compare(false);
        return;
    }
    // Once the views are laid out with what they show now.
    QTimer::singleShot(0, this, &ImageCompareWidgets::fitIfPending);
}

void ImageCompareWidgets::keepResultOnlyWhereItStands()
{
    // Marks show only at the offset they were made for: a result of the pair made at another gives way to
    // the pictures as loaded.
    if (!m_view3->showsResult())
        return;
    const GDWGCompareOptions& made = m_view3->resultOptions();
    const GDWGCompareOptions& shown = m_panel->getOptions();
    const Point2d at = made.getOffset(), now = shown.getOffset();
    if (QPointF(at.x, at.y).toPoint() == QPointF(now.x, now.y).toPoint() &&
        made.getScale() == shown.getScale())
        return;
    showAsLoaded(m_view1);
    showAsLoaded(m_view2);
}

void ImageCompareWidgets::showFittedNow()
{
    // Laid out with what they show now, fitted and painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fitIfPending();
    if (!isVisible())
        return;
    for (QWidget* view : {static_cast<QWidget*>(m_view1->viewer()), static_cast<QWidget*>(m_view2->viewer()),
                          static_cast<QWidget*>(m_view3)}) {
        if (view->isVisible())
            view->repaint();
    }
}

Box2d ImageCompareWidgets::sideBySideContent()
{
    // The views share one world: picture 1 where it lies, picture 2 at its placement in view 2 as in the
    // overlay, and the cameras follow one another one to one.
    Box2d content = m_view1->viewer()->boundingBox();
    content.MergeBox(m_view2->viewer()->placedBox());
    if (m_view3->isVisible())
        content.MergeBox(m_view3->boundingBox());
    return content;
}

void ImageCompareWidgets::zoomToFit()
{
    // Both pictures, with picture 2 at its offset, wholly in every view shown; the other cameras follow.
    if (sideBySideVisible())
        m_view1->viewer()->camera()->zoomToBox(sideBySideContent());
    else if (m_view3->isVisible())
        m_view3->zoomAll();
}

void ImageCompareWidgets::requestFit()
{
    // A replay fits once it has applied its options.
    if (isReplaying())
        return;
    m_fitPending = true;
    // After the layout requests already posted, so that the views have their sizes.
    QTimer::singleShot(0, this, &ImageCompareWidgets::fitIfPending);
}

void ImageCompareWidgets::fitIfPending()
{
    if (!m_fitPending || !isVisible())
        return;
    m_fitPending = false;
    zoomToFit();
}

void ImageCompareWidgets::showEvent(QShowEvent* event)
{
    CompareWidgetsBase::showEvent(event);
    fitIfPending();
}

void ImageCompareWidgets::checkedChanged(QList<ICadEdo*>) {}

void ImageCompareWidgets::onSyncTempEdo(QMultiImageViewer* view, Box2d& selectionBox)
{
    if (s_syncDepth > 0)
        return;
    DepthGuard guard(s_syncDepth);
    GDWGCompareOptions options = m_panel->getOptions();
    options.setSelectRect(boxToRect(selectionBox));
    m_panel->updateOptions(options);
    for (QMultiImageViewer* other :
         {m_view1->viewer(), m_view2->viewer(), static_cast<QMultiImageViewer*>(m_view3)}) {
        if (other != view)
            other->syncTempEdo(selectionBox, Point2d(), 0);
    }
    emit selectionBoxChanged(selectionBox);
}

void ImageCompareWidgets::cameraChanged(ISceneCamera* camera)
{
    if (s_cameraDepth > 0)
        return;
    DepthGuard guard(s_cameraDepth);
    ISceneCamera* camera1 = m_view1->viewer()->camera();
    ISceneCamera* camera2 = m_view2->viewer()->camera();
    ISceneCamera* camera3 = m_view3->camera();
    // View 2 draws picture 2 at its placement, as the overlay does: a camera moved by the offset as well
    // would move picture 2 twice.
    const Point2d none(0, 0);
    if (camera == camera1) {
        camera2->followCamera(camera1, none, 1, 1);
        camera3->followCamera(camera1, none, 1, 1);
    } else if (camera == camera2) {
        camera1->followCamera(camera2, none, 1, 1);
        camera3->followCamera(camera2, none, 1, 1);
    } else {
        camera1->followCamera(camera3, none, 1, 1);
        camera2->followCamera(camera3, none, 1, 1);
    }
    m_view1->viewer()->update();
    m_view2->viewer()->update();
    m_view3->update();
}

void ImageCompareWidgets::onImageSizeChanged(int size)
{
    if (isUpdating() || size <= 0)
        return;
    m_wantedRenderSize = size;
    renderWantedSize();
}

void ImageCompareWidgets::renderWantedSize()
{
    if (m_wantedRenderSize == 0)
        return;
    // Pictures that are not PDF pages are not rendered again; a page at the size already is shown.
    if (!needsRender(m_view1, m_wantedRenderSize) && !needsRender(m_view2, m_wantedRenderSize)) {
        m_wantedRenderSize = 0;
        return;
    }
    // One render at a time: the one running is followed by the latest size.
    if (m_renderWatcher->isRunning())
        return;
    const int generation = m_renderGeneration, size = m_wantedRenderSize;
    const auto render1 = m_view1->pageRenderer(size);
    const auto render2 = m_view2->pageRenderer(size);
    m_renderWatcher->setFuture(QtConcurrent::run([generation, size, render1, render2] {
        return RenderedPages{generation, size, render1(), render2()};
    }));
}

bool ImageCompareWidgets::showsPage() const
{
    // A PDF page stands on either side, the other one may be a picture.
    return m_view1->isPDFImage() || m_view2->isPDFImage();
}

bool ImageCompareWidgets::needsRender(const ImageFileViewWidget* view, int size)
{
    return view->isPDFImage() && view->renderSize() != size;
}

void ImageCompareWidgets::onPagesRendered()
{
    const RenderedPages pages = m_renderWatcher->result();
    // A replay on the way shows the pages at its own size: the request gives way to it.
    if (isUpdating()) {
        m_wantedRenderSize = 0;
        return;
    }
    if (pages.generation == m_renderGeneration && pages.size == m_wantedRenderSize) {
        m_wantedRenderSize = 0;
        showRenderedPages(pages);
        return;
    }
    // Outdated (another size was asked for meanwhile, or other files are shown): the latest size now.
    renderWantedSize();
}

void ImageCompareWidgets::renderPagesNow(int size)
{
    ++m_renderGeneration;
    m_wantedRenderSize = 0;
    if (!showsPage())
        return;
    showRenderedPages(
        {m_renderGeneration, size, m_view1->pageRenderer(size)(), m_view2->pageRenderer(size)()});
}

void ImageCompareWidgets::showRenderedPages(const RenderedPages& pages)
{
    beginUpdate();
    GDWGCompareOptions options = m_panel->getOptions();
    // The offset and the selection are in picture 1's pixels: they scale only when picture 1 is a page.
    const double ratio = m_view1->isPDFImage() ? double(pages.size) / m_view1->renderSize() : 1.0;
    const Box2d box = m_view1->viewer()->selectionBox();
    if (box.maxx > box.minx && box.maxy > box.miny)
        options.setSelectRect(
            boxToRect(Box2d(box.minx * ratio, box.miny * ratio, box.maxx * ratio, box.maxy * ratio)));
    const Point2d offset = options.getOffset();
    options.setOffset(Point2d(offset.x * ratio, offset.y * ratio));
    m_panel->updateOptions(options);
    // A picture that is not a PDF page keeps its pixels; it only takes the size.
    for (ImageFileViewWidget* view : {m_view1, m_view2}) {
        if (view->isPDFImage())
            view->showRenderedPage(view == m_view1 ? pages.page1 : pages.page2, pages.size);
        else
            view->setRenderSize(pages.size);
    }
    updateByOption(false);
    // A comparison asked for goes on with the new pages.
    m_view3->replaceImages(m_view1->image(), m_view2->image());
    // Picture pixels are the views' units: like the offset and the selection, the view scales with the
    // page, so that it keeps showing the same part of the drawing. The other cameras follow.
    ISceneCamera* leading = sideBySideVisible() ? m_view1->viewer()->camera() : m_view3->camera();
    leading->zoomAt(ratio, 0, 0);
    endUpdate();
}

void ImageCompareWidgets::onOffsetChanged(bool xAxis, int v)
{
    if (isUpdating())
        return;
    beginUpdate();
    GDWGCompareOptions options = m_panel->getOptions();
    Point2d offset = options.getOffset();
    (xAxis ? offset.x : offset.y) = v;
    options.setOffset(offset);
    m_panel->updateOptions(options);
    updateByOption(false);
    endUpdate();
    // Compared at the new place; a comparison under way gives way to it.
    if (bothOpened())
        m_view3->compare();
}

void ImageCompareWidgets::onXChanged(int v)
{
    onOffsetChanged(true, v);
}

void ImageCompareWidgets::onYChanged(int v)
{
    onOffsetChanged(false, v);
}

void ImageCompareWidgets::onResetButtonClicked(bool)
{
    if (isUpdating())
        return;
    beginUpdate();
    m_panel->updateOptions(GDWGCompareOptions());
    endUpdate();
    renderPagesNow(GDWGCompareOptions().getRenderSize());
    // Pictures that are not PDF pages are not rendered again, but picture 2 still goes back to its
    // place in every view.
    if (!showsPage())
        updateByOption(false);
    if (bothOpened())
        m_view3->compare();
}

void ImageCompareWidgets::onResetButtonClicked()
{
    onResetButtonClicked(false);
}

void ImageCompareWidgets::onImageTransformed(Point2d mv, double scale)
{
    m_view2->viewer()->setImageTransform(mv, scale);
}

void ImageCompareWidgets::onRemarkChanged()
{
    if (isUpdating() || !m_logWidget)
        return;
    HDCompareInfo current = m_logWidget->getCurrent();
    // Only into a run of the two pictures shown: the panel's run may be another pair's (opened
    // over by the host, or shown by another compare window). Without one the remark waits for the
    // pair's next Compare.
    if (!showsRunOf(current)) {
        m_remarkTyped = true;
        return;
    }
    current.setRemark(m_panel->getRemark());
    m_remarkTimer->start();
}

bool ImageCompareWidgets::isRemarkSavePending() const
{
    return m_remarkTimer->isActive();
}

void ImageCompareWidgets::flushRemark()
{
    if (!m_remarkTimer->isActive())
        return;
    m_remarkTimer->stop();
    saveRemark();
}

void ImageCompareWidgets::saveRemark()
{
    if (m_logWidget)
        m_logWidget->save();
}

void ImageCompareWidgets::hideEvent(QHideEvent* event)
{
    flushRemark();
    CompareWidgetsBase::hideEvent(event);
}

void ImageCompareWidgets::getDifferEdoCount(ICadModel* model, int& changed, int& same)
{
    changed = same = 0;
    if (!model)
        return;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it && it->moveNext()) {
        const int state = it->current()->getState();
        if (state == EdoChanged)
            ++changed;
        else if (state == EdoSame)
            ++same;
    }
}
