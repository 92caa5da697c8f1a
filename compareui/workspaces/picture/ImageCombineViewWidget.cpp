#include "workspaces/picture/ImageCombineViewWidget.h"

#include "KVXLog.h"
#include "KVXStyleHelper.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImageComparer.h"
#include "scene/ISceneCamera.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareProgressDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

namespace {

// The window's part of the painter's current coordinates, a pixel wider on each side.
QRectF visibleArea(QPainter* painter)
{
    return painter->worldTransform().inverted().mapRect(QRectF(painter->viewport())).adjusted(-1, -1, 1, 1);
}

// The parts of area outside hidden: at most four rectangles.
QVector<QRect> outside(const QRect& area, const QRect& hidden)
{
    const QRect in = area & hidden;
    if (in.isEmpty())
        return {area};
    QVector<QRect> parts;
    const auto add = [&parts](const QRect& r) {
        if (!r.isEmpty())
            parts.append(r);
    };
    add(QRect(QPoint(area.left(), area.top()), QPoint(area.right(), in.top() - 1)));
    add(QRect(QPoint(area.left(), in.bottom() + 1), QPoint(area.right(), area.bottom())));
    add(QRect(QPoint(area.left(), in.top()), QPoint(in.left() - 1, in.bottom())));
    add(QRect(QPoint(in.right() + 1, in.top()), QPoint(area.right(), in.bottom())));
    return parts;
}

// Draws the tiles that meet the window. A tile wholly inside `covered` is left out; where a tile meets
// `hidden` (pixels another picture surely paints over) only its parts outside are drawn. Smaller than 1:1
// the picture is drawn reduced, each screen pixel showing the ink and marks of the pixels it covers.
void drawTiles(QPainter* painter, const QMultiImage& image, const QRect& covered, const QRect& hidden,
               const InkPyramid& ink)
{
    if (InkPyramid::shrinks(painter->combinedTransform())) {
        const QRect all = image.boundingRect();
        for (const QRect& part : hidden.isEmpty() ? QVector<QRect>{all} : outside(all, hidden))
            ink.draw(painter, image, part);
        return;
    }
    const QRect visible = visibleArea(painter).toAlignedRect();
    for (const QMultiImage::Tile& tile : image.tiles()) {
        if (tile.image.isNull())
            continue;
        const QRect area(tile.originX, tile.originY, tile.image.width(), tile.image.height());
        // Picture 2 is drawn over this tile anyway.
        if (!covered.isNull() && covered.contains(area))
            continue;
        if (!area.intersects(visible))
            continue;
        if (hidden.isEmpty() || !hidden.intersects(area)) {
            painter->drawImage(QPoint(tile.originX, tile.originY), tile.image);
            continue;
        }
        for (const QRect& part : outside(area, hidden)) {
            if (!part.intersects(visible))
                continue;
            painter->save();
            painter->setClipRect(part, Qt::IntersectClip);
            painter->drawImage(QPoint(tile.originX, tile.originY), tile.image);
            painter->restore();
        }
    }
}

// The rectangle of whole picture pixels inside r shrunk by margin on each side.
QRect inside(const QRectF& r, double margin)
{
    const int left = int(std::ceil(r.left() + margin)), top = int(std::ceil(r.top() + margin));
    const int right = int(std::floor(r.right() - margin)), bottom = int(std::floor(r.bottom() - margin));
    return right > left && bottom > top ? QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) : QRect();
}

// Shares of the progress bar: the grey copies of both pictures, then the comparison proper.
constexpr int GreyCopiesEnd = 40;
// How often the progress dialog reads the work's progress.
constexpr int ProgressPollMs = 100;

} // namespace

// One comparison: the pictures it marks (its own while it runs), what it reads and how far it got.
struct ImageCombineViewWidget::CompareJob
{
    QMultiImage shown1;
    QMultiImage shown2;
    QMultiImage source1;
    QMultiImage source2;
    GDWGCompareOptions options;
    int showMask = 0;
    std::shared_ptr<ImageGreyCopy> grey1;
    std::shared_ptr<ImageGreyCopy> grey2;
    // The view's reductions and the transforms of its last paint: the result's reductions are made here.
    InkPyramid ink1;
    InkPyramid ink2;
    QTransform inkToDevice1;
    QTransform inkToDevice2;
    std::function<void()> beforeComparing;
    std::atomic<bool> cancelled{false};
    std::atomic<int> percent{0};
    // Written on the job's thread, read once it is out: the result is whole, or why there is none.
    bool done = false;
    QString failure;

    bool stopped() const { return cancelled.load(); }
};

ImageCombineViewWidget::ImageCombineViewWidget(ImageCompareParameterWidget* panel, QWidget* parent)
    : QMultiImageViewer(parent), m_grey1(std::make_shared<ImageGreyCopy>()),
      m_grey2(std::make_shared<ImageGreyCopy>()), m_panel(panel)
{
    setViewerName(QStringLiteral("[Overlay View]"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    m_compareThread.setMaxThreadCount(1);
    m_dialogDelay = new QTimer(this);
    m_dialogDelay->setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the dialog would show before the promised delay.
    m_dialogDelay->setTimerType(Qt::PreciseTimer);
    connect(m_dialogDelay, &QTimer::timeout, this, &ImageCombineViewWidget::showProgressDialog);
    m_progressPoll = new QTimer(this);
    m_progressPoll->setInterval(ProgressPollMs);
    connect(m_progressPoll, &QTimer::timeout, this, [this] {
        if (m_dialog && m_job)
            m_dialog->onCurrentNum(m_job->percent.load());
    });
}

ImageCombineViewWidget::~ImageCombineViewWidget()
{
    // The job's thread ends before the pool and the pictures go; told to stop, it leaves at its next look.
    if (m_job)
        m_job->cancelled = true;
    m_compareThread.waitForDone();
    delete m_dialog.data();
}

QRect ImageCombineViewWidget::pixelRect(const QMultiImage& image)
{
    // The picture's bounding rectangle runs one past its last pixel.
    const QRect r = image.boundingRect();
    return r.isNull() ? QRect() : QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

bool ImageCombineViewWidget::compare()
{
    if (m_source1.tiles().isEmpty() || m_source2.tiles().isEmpty())
        return false;
    if (!m_comparing) {
        m_comparing = true;
        m_failure.clear();
        // Most comparisons end within a moment: they show no dialog.
        m_dialogDelay->start(qMax(0, m_progressDelayMs));
    }
    if (m_job) {
        // The latest request is compared once the running one is out.
        if (!m_job->cancelled)
            KVXLog::logInfo(QStringLiteral("[Compare]: A newer request supersedes the comparison under way."));
        m_job->cancelled = true;
        m_startWhenOut = true;
        return true;
    }
    startJob();
    return true;
}

void ImageCombineViewWidget::startJob()
{
    auto job = std::make_shared<CompareJob>();
    {
        QMutexLocker lock(&m_mutex);
        job->options = m_panel ? m_panel->getOptions() : GDWGCompareOptions();
        job->showMask = m_showMask;
        job->source1 = m_source1;
        job->source2 = m_source2;
        job->grey1 = m_grey1;
        job->grey2 = m_grey2;
        job->beforeComparing = m_beforeComparing;
        job->ink1 = m_ink1;
        job->ink2 = m_ink2;
        job->inkToDevice1 = m_inkToDevice1;
        job->inkToDevice2 = m_inkToDevice2;
        if (m_showsResult) {
            // The job's own until it ends: the view keeps no second reference, so the grey pixels go into
            // the same buffers and the old ones are freed on the job's thread. The last drawing shows while
            // it holds; then the pictures as loaded.
            bool show1 = false, show2 = false;
            shownFlags(show1, show2);
            m_keptPictures = picturesKey(show1, show2);
            job->shown1 = m_shown1;
            job->shown2 = m_shown2;
            m_shown1 = m_source1;
            m_shown2 = m_source2;
            m_showsResult = false;
        } else {
            job->shown1 = m_source1;
            job->shown2 = m_source2;
        }
    }
    m_job = job;
    QPointer<ImageCombineViewWidget> self(this);
    QtConcurrent::run(&m_compareThread, [job, self] {
        runJob(*job);
        // Taken on the window's thread; dropped there when the view went meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, self] {
                if (self && self->m_job == job)
                    self->onJobFinished();
            },
            Qt::QueuedConnection);
    });
}

void ImageCombineViewWidget::runJob(CompareJob& job)
{
    try {
        compareGreyCopies(job);
    } catch (const std::bad_alloc&) {
        job.failure = tr("there is not enough memory to compare pictures of this size");
    } catch (const std::exception& e) {
        job.failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        job.failure = tr("the comparison stopped on an unexpected error");
    }
    if (job.done)
        return;
    // Freed here rather than on the window's thread; the grey copies were left in the middle of their work.
    job.shown1 = job.shown2 = QMultiImage();
    job.ink1.clear();
    job.ink2.clear();
    job.grey1->reset();
    job.grey2->reset();
}

void ImageCombineViewWidget::compareGreyCopies(CompareJob& job)
{
    if (job.beforeComparing)
        job.beforeComparing();
    const auto stop = [&job] { return job.stopped(); };
    // Both grey copies share the first part of the bar, band by band.
    const auto greyProgress = [&job](int half) {
        return [&job, half](int done, int total) {
            job.percent = (half * total + done) * GreyCopiesEnd / (2 * qMax(1, total));
        };
    };
    if (!job.grey1->restore(job.shown1, job.source1, stop, greyProgress(0)) ||
        !job.grey2->restore(job.shown2, job.source2, stop, greyProgress(1))) {
        if (!job.stopped())
            job.failure = tr("there is not enough memory for the grey copies of the pictures");
        return;
    }
    if (job.stopped())
        return;
    // The pictures shown now are the grey copies, on their papers' greys.
    job.ink1.setPaper(job.grey1->paper().colour());
    job.ink2.setPaper(job.grey2->paper().colour());
    ImageComparer comparer;
    comparer.setStopFunction(stop);
    QObject::connect(
        &comparer, &ImageComparer::progress, &comparer,
        [&job](int done, int total) {
            job.percent = GreyCopiesEnd + int(qint64(100 - GreyCopiesEnd) * done / qMax(1, total));
        },
        Qt::DirectConnection);
    comparer.setPapers(job.grey1->paper().grey(), job.grey2->paper().grey());
    comparer.compare(job.shown1, job.options, job.shown2, job.showMask);
    if (job.stopped())
        return;
    // The pictures on screen now are the marked ones; the others get their grey back meanwhile. Picture 1
    // mostly takes no marks (its differences are painted onto picture 2): then it needs no copy at all.
    job.grey1->restoreSpare(comparer.paintedImage1());
    job.grey2->restoreSpare(comparer.paintedImage2());
    // The paint of the result then only draws them.
    if (job.showMask & ShowImage1)
        job.ink1.prepare(job.shown1, job.inkToDevice1);
    if (job.showMask & ShowImage2)
        job.ink2.prepare(job.shown2, job.inkToDevice2);
    job.done = !job.stopped();
}

void ImageCombineViewWidget::onJobFinished()
{
    const std::shared_ptr<CompareJob> job = std::move(m_job);
    if (m_startWhenOut) {
        m_startWhenOut = false;
        if (m_comparing) {
            startJob();
            return;
        }
    }
    // Cancelled: the cancel ended the comparison already.
    if (!m_comparing || job->cancelled)
        return;
    if (!job->done) {
        m_failure = job->failure.isEmpty() ? tr("the comparison ended without its result") : job->failure;
        endComparing(Failed);
        return;
    }
    // Marks only at the offset they were made for: a move since (which would have superseded it) is compared.
    const HarlDiffer::Point2d at = job->options.getOffset();
    if (QPointF(at.x, at.y).toPoint() != panelOffset() || job->showMask != m_showMask) {
        startJob();
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_shown1 = job->shown1;
        m_shown2 = job->shown2;
        job->shown1 = job->shown2 = QMultiImage();
        m_ink1 = job->ink1;
        m_ink2 = job->ink2;
        m_showsResult = true;
        m_resultOptions = job->options;
    }
    endComparing(Compared);
}

void ImageCombineViewWidget::endComparing(CompareEnd end)
{
    m_comparing = false;
    m_startWhenOut = false;
    m_keptPictures.clear();
    m_dialogDelay->stop();
    m_progressPoll->stop();
    // Later: a Cancel of the dialog itself ends the comparison.
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    if (end != Compared)
        showLoadedPictures();
    update();
    emit comparisonEnded(end);
}

void ImageCombineViewWidget::showLoadedPictures()
{
    // No result, neither this one nor the last: the pictures as loaded, each ranked on its own paper, as
    // before a first comparison.
    QMutexLocker lock(&m_mutex);
    m_shown1 = m_source1;
    m_shown2 = m_source2;
    m_showsResult = false;
}

void ImageCombineViewWidget::showProgressDialog()
{
    if (!m_comparing || m_dialog)
        return;
    // Not modal: the window goes on answering, and closes when the user closes it.
    m_dialog = new ImageCompareProgressDialog(this);
    m_dialog->offerCancel();
    connect(m_dialog.data(), &KVXProgressDialog::cancelOperartion, this,
            &ImageCombineViewWidget::cancelComparison);
    connect(m_dialog.data(), &QDialog::rejected, this, &ImageCombineViewWidget::cancelComparison);
    m_dialog->onCurrentNum(m_job ? m_job->percent.load() : 0);
    m_dialog->show();
    m_progressPoll->start();
}

void ImageCombineViewWidget::cancelComparison()
{
    if (!m_comparing)
        return;
    // The job's thread leaves at its next look; what it still makes is dropped there.
    if (m_job)
        m_job->cancelled = true;
    endComparing(Cancelled);
}

void ImageCombineViewWidget::clear()
{
    cancelComparison();
    {
        QMutexLocker lock(&m_mutex);
        m_overlay.clear();
    }
    takePicture(1, QMultiImage());
    takePicture(2, QMultiImage());
    syncTempEdo(HarlDiffer::Box2d(), HarlDiffer::Point2d(), 0);
}

void ImageCombineViewWidget::takePicture(int which, const QMultiImage& image, const InkPyramid& reductions)
{
    QMutexLocker lock(&m_mutex);
    // The last result is of the pictures before: what shows is the pictures as loaded.
    m_shown1 = m_source1;
    m_shown2 = m_source2;
    m_showsResult = false;
    (which == 1 ? m_shown1 : m_shown2) = image;
    (which == 1 ? m_source1 : m_source2) = image;
    // A comparison on its way out keeps the grey copy it worked on.
    (which == 1 ? m_grey1 : m_grey2) = std::make_shared<ImageGreyCopy>();
    (which == 1 ? m_ink1 : m_ink2).clear();
    InkPyramid& ink = which == 1 ? m_sourceInk1 : m_sourceInk2;
    ink.clear();
    if (!reductions.isEmpty()) {
        // Made with the picture, on its own paper: shared, not made again.
        ink = reductions;
        return;
    }
    ink.setPaper(ImagePaper::sampled(image).colour());
}

void ImageCombineViewWidget::setImage1(const QMultiImage& image, const InkPyramid& reductions)
{
    cancelComparison();
    takePicture(1, image, reductions);
    update();
}

void ImageCombineViewWidget::setImage2(const QMultiImage& image, const InkPyramid& reductions)
{
    cancelComparison();
    takePicture(2, image, reductions);
    update();
}

void ImageCombineViewWidget::setImages(const QMultiImage& image1, const QMultiImage& image2)
{
    cancelComparison();
    takePicture(1, image1);
    takePicture(2, image2);
    update();
}

void ImageCombineViewWidget::replaceImages(const QMultiImage& image1, const QMultiImage& image2)
{
    const bool comparing = m_comparing;
    if (m_job)
        m_job->cancelled = true;
    takePicture(1, image1);
    takePicture(2, image2);
    // The comparison asked for goes on with the new pictures.
    if (comparing)
        compare();
    update();
}

void ImageCombineViewWidget::setShowMask(int mask)
{
    m_showMask = mask;
    compare();
    update();
}

void ImageCombineViewWidget::setPanEnable(bool on)
{
    QMultiImageViewer::setPanEnable(on);
}

void ImageCombineViewWidget::setDrawTempEnable(bool on)
{
    drawTemp(on);
}

void ImageCombineViewWidget::setMoveEnable(bool on)
{
    m_moveMode = on;
    m_dragging = false;
    // The arrow keys move picture 2 from the moment the mode is chosen, without a click on the view.
    if (on)
        setFocus(Qt::OtherFocusReason);
}

void ImageCombineViewWidget::setImageTransform(const HarlDiffer::Point2d& offset, double scale)
{
    m_offset = QPoint(int(offset.x), int(offset.y));
    QMultiImageViewer::setImageTransform(offset, scale);
}

HarlDiffer::Box2d ImageCombineViewWidget::boundingBox()
{
    // The shown pictures lie where the pictures as loaded lie.
    HarlDiffer::Box2d box;
    if (!m_source1.tiles().isEmpty()) {
        const QRect r = pixelRect(m_source1);
        box = HarlDiffer::Box2d(r.left(), -(r.bottom() + 1), r.right() + 1, -r.top());
    }
    if (!m_source2.tiles().isEmpty()) {
        const int tx = int(getImageTranslate().x), ty = int(getImageTranslate().y);
        const QRect r = pixelRect(m_source2);
        box.MergeBox(
            HarlDiffer::Box2d(r.left() + tx, -(r.bottom() + ty) - 1, r.right() + 1 + tx, -(r.top() + ty)));
    }
    return box;
}

void ImageCombineViewWidget::shownFlags(bool& show1, bool& show2) const
{
    show1 = !m_shown1.tiles().isEmpty() && (m_showMask & ShowImage1);
    show2 = !m_shown2.tiles().isEmpty() && (m_showMask & ShowImage2);
}

QRect ImageCombineViewWidget::coveredByImage2(bool show2)
{
    return show2 ? pixelRect(m_shown2).translated(panelOffset()) : QRect();
}

bool ImageCombineViewWidget::keptDrawingHolds(QPainter* painter)
{
    bool show1 = false, show2 = false;
    shownFlags(show1, show2);
    return m_overlay.holds(painter, size(), m_keptPictures + placementKey(coveredByImage2(show2)));
}

void ImageCombineViewWidget::drawImages(QPainter* painter)
{
    // The comparison under way took the last result to mark: its drawing shows while it still shows what
    // would be drawn now, else the pictures as loaded.
    if (m_comparing && !m_keptPictures.isEmpty() && keptDrawingHolds(painter)) {
        m_overlay.drawKept(painter);
        return;
    }
    QMutexLocker lock(&m_mutex);
    painter->setRenderHint(QPainter::Antialiasing, false);
    bool show1 = false, show2 = false;
    shownFlags(show1, show2);
    if (!show1 && !show2)
        return;
    const QRect covered = coveredByImage2(show2);
    const QRect hidden = show2 ? hiddenByImage2(painter) : QRect();
    // Reductions made here, once per picture; the bands only read them.
    const QTransform toDevice = painter->combinedTransform();
    // Kept: a comparison makes the reductions of its result for these, off the window's thread.
    m_inkToDevice1 = toDevice;
    if (show2)
        m_inkToDevice2 = placement(m_shown2, getImageTranslate(), getImageScale()) * toDevice;
    if (show1)
        shownInk1().prepare(m_shown1, m_inkToDevice1);
    if (show2)
        shownInk2().prepare(m_shown2, m_inkToDevice2);
    // The bands are drawn on several threads: they only read the pictures, which the mutex keeps still.
    m_overlay.draw(painter, size(), picturesKey(show1, show2) + placementKey(covered), [&](QPainter* band) {
        if (show1)
            drawImage1(band, covered, hidden);
        if (show2)
            drawImage2(band);
    });
}

QRect ImageCombineViewWidget::hiddenByImage2(QPainter* painter) const
{
    // Only opaque tiles without gaps hide what lies under them (the grey copies are such).
    qint64 pixels = 0;
    for (const QMultiImage::Tile& tile : m_shown2.tiles()) {
        if (tile.image.isNull() || tile.image.hasAlphaChannel())
            return QRect();
        pixels += qint64(tile.image.width()) * tile.image.height();
    }
    const QRect bounds = m_shown2.boundingRect();
    if (pixels != qint64(bounds.width()) * bounds.height())
        return QRect();
    // Where picture 2 lands in picture 1's pixels, as drawImage2 places it.
    const QTransform place = placement(m_shown2, getImageTranslate(), getImageScale());
    // Two device pixels in from its edges, so that rounding at the edges never shows a gap (the combined
    // transform ends in device pixels).
    const double screenPixels = std::sqrt(std::abs(painter->combinedTransform().determinant()));
    if (!(screenPixels > 0) || !std::isfinite(screenPixels))
        return QRect();
    return inside(place.mapRect(QRectF(bounds)), qMax(2.0, 2.0 / screenPixels + 1.0));
}

QVector<qint64> ImageCombineViewWidget::picturesKey(bool show1, bool show2) const
{
    QVector<qint64> key;
    // A tile's key changes whenever its pixels are written through bits(), as every comparison does.
    for (const QMultiImage* image : {show1 ? &m_shown1 : nullptr, show2 ? &m_shown2 : nullptr}) {
        key.append(image ? image->tiles().size() : -1);
        if (!image)
            continue;
        for (const QMultiImage::Tile& tile : image->tiles())
            key << tile.image.cacheKey() << tile.originX << tile.originY;
    }
    return key;
}

QVector<qint64> ImageCombineViewWidget::placementKey(const QRect& covered) const
{
    const HarlDiffer::Point2d translate = getImageTranslate();
    const double scale = getImageScale();
    qint64 scaleBits = 0;
    static_assert(sizeof(scale) == sizeof(scaleBits), "a double in 64 bits");
    std::memcpy(&scaleBits, &scale, sizeof(scale));
    return {int(translate.x), int(translate.y), scaleBits,       m_showMask,
            covered.x(),      covered.y(),      covered.width(), covered.height()};
}

void ImageCombineViewWidget::drawImage1(QPainter* painter, const QRect& covered, const QRect& hidden) const
{
    painter->save();
    drawTiles(painter, m_shown1, covered, hidden, shownInk1());
    painter->restore();
}

void ImageCombineViewWidget::drawImage2(QPainter* painter) const
{
    painter->save();
    painter->setTransform(placement(m_shown2, getImageTranslate(), getImageScale()), true);
    drawTiles(painter, m_shown2, QRect(), QRect(), shownInk2());
    painter->restore();
}

QPoint ImageCombineViewWidget::panelOffset()
{
    if (!m_panel)
        return m_offset;
    const HarlDiffer::Point2d offset = m_panel->getOptions().getOffset();
    return QPointF(offset.x, offset.y).toPoint();
}

void ImageCombineViewWidget::moveImage2(const QPoint& offset, bool keepOffsetField)
{
    GDWGCompareOptions options = m_panel ? m_panel->getOptions() : GDWGCompareOptions();
    options.setOffset(HarlDiffer::Point2d(offset.x(), offset.y()));
    if (m_panel)
        m_panel->updateOptions(options);
    const HarlDiffer::Point2d moved(offset.x(), offset.y());
    if (keepOffsetField)
        QMultiImageViewer::setImageTransform(moved, options.getScale());
    else
        setImageTransform(moved, options.getScale());
    emit imageTransformed(moved, options.getScale());
    // Picture 2 shows where it was put at once; its marks follow once compared there.
    compare();
}

void ImageCombineViewWidget::mousePressEvent(QMouseEvent* event)
{
    m_middleDown = event->button() == Qt::MiddleButton;
    if (!m_moveMode || m_middleDown) {
        QMultiImageViewer::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPos = event->pos();
        m_pressWorld = camera()->screenToWorld(HarlDiffer::Point2d(m_pressPos));
    }
}

QPoint ImageCombineViewWidget::dragOffset(const QPoint& pos) const
{
    // Picture 2 follows the pointer at every zoom: the drag's length in world units, which are picture 1's
    // pixels (world y up, picture y down).
    const HarlDiffer::Point2d at = camera()->screenToWorld(HarlDiffer::Point2d(pos));
    return m_offset + QPoint(qRound(at.x - m_pressWorld.x), qRound(m_pressWorld.y - at.y));
}

void ImageCombineViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_moveMode || m_middleDown) {
        QMultiImageViewer::mouseMoveEvent(event);
        return;
    }
    // The offset field moves only when the drag ends.
    if (m_dragging)
        moveImage2(dragOffset(event->pos()), true);
}

void ImageCombineViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_middleDown = false;
        QMultiImageViewer::mouseReleaseEvent(event);
        return;
    }
    if (!m_moveMode) {
        QMultiImageViewer::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    // The drag ends where the button is let go, also when the pointer moved since the last move event.
    const QPoint end = dragOffset(event->pos());
    m_dragging = false;
    const HarlDiffer::Point2d shown = getImageTranslate();
    if (end != QPoint(int(shown.x), int(shown.y)))
        moveImage2(end, false);
    else
        m_offset = end;
}

void ImageCombineViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (!m_moveMode || m_middleDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        event->ignore();
        return;
    }
    moveImage2(m_offset + step, false);
}
