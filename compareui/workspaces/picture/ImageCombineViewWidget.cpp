#include "workspaces/picture/ImageCombineViewWidget.h"

#include "KVXStyleHelper.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImageComparer.h"
#include "scene/ISceneCamera.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareProgressDialog.h"
#include "workspaces/shared/GInputHold.h"

#include <QEventLoop>
#include <QFutureWatcher>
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

// One comparison: the shown pictures it marks (its own while it runs), what it reads and how far it got.
struct ImageCombineViewWidget::CompareJob
{
    QMultiImage shown1;
    QMultiImage shown2;
    QMultiImage source1;
    QMultiImage source2;
    GDWGCompareOptions options;
    int showMask = 0;
    // The view's reductions and the transforms of its last paint: the result's reductions are made here.
    InkPyramid ink1;
    InkPyramid ink2;
    QTransform inkToDevice1;
    QTransform inkToDevice2;
    std::function<void()> beforeComparing;
    std::atomic<bool> cancelled{false};
    std::atomic<int> percent{0};
    // Set on the job's thread when the result is whole.
    std::atomic<bool> done{false};
    QEventLoop* loop = nullptr;
};

ImageCombineViewWidget::ImageCombineViewWidget(ImageCompareParameterWidget* panel, QWidget* parent)
    : QMultiImageViewer(parent), m_panel(panel)
{
    setViewerName(QStringLiteral("[Overlay View]"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
    m_compareThread.setMaxThreadCount(1);
}

ImageCombineViewWidget::~ImageCombineViewWidget()
{
    // The job reads the grey copies and the pictures: it ends before they go.
    stopComparing();
}

QRect ImageCombineViewWidget::pixelRect(const QMultiImage& image)
{
    // The picture's bounding rectangle runs one past its last pixel.
    const QRect r = image.boundingRect();
    return r.isNull() ? QRect() : QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

bool ImageCombineViewWidget::compare()
{
    if (m_job)
        return false;
    finishCancelledJob();
    if (m_shown1.tiles().isEmpty() || m_shown2.tiles().isEmpty())
        return false;
    auto job = std::make_shared<CompareJob>();
    {
        QMutexLocker lock(&m_mutex);
        job->options = m_panel ? m_panel->getOptions() : GDWGCompareOptions();
        job->showMask = m_showMask;
        job->source1 = m_source1;
        job->source2 = m_source2;
        job->beforeComparing = m_beforeComparing;
        job->ink1 = m_ink1;
        job->ink2 = m_ink2;
        job->inkToDevice1 = m_inkToDevice1;
        job->inkToDevice2 = m_inkToDevice2;
        // The job's own until it ends: the view keeps no second reference, so the grey pixels go into the
        // same buffers and the old ones are freed on the job's thread.
        job->shown1 = m_shown1;
        job->shown2 = m_shown2;
        m_shown1 = m_shown2 = QMultiImage();
    }
    m_job = job;
    QPointer<ImageCombineViewWidget> self(this);
    waitForJob(*job);
    if (!self)
        return false;
    m_job.reset();
    if (job->cancelled || !job->done)
        return false;
    {
        QMutexLocker lock(&m_mutex);
        m_shown1 = job->shown1;
        m_shown2 = job->shown2;
        job->shown1 = job->shown2 = QMultiImage();
        m_ink1 = job->ink1;
        m_ink2 = job->ink2;
    }
    update();
    return true;
}

void ImageCombineViewWidget::runJob(CompareJob& job, ImageGreyCopy& grey1, ImageGreyCopy& grey2)
{
    if (job.beforeComparing)
        job.beforeComparing();
    const auto stop = [&job] { return job.cancelled.load(); };
    // Both grey copies share the first part of the bar, band by band.
    const auto greyProgress = [&job](int half) {
        return [&job, half](int done, int total) {
            job.percent = (half * total + done) * GreyCopiesEnd / (2 * qMax(1, total));
        };
    };
    bool compared = grey1.restore(job.shown1, job.source1, stop, greyProgress(0)) &&
                    grey2.restore(job.shown2, job.source2, stop, greyProgress(1)) && !stop();
    if (compared) {
        // The pictures shown now are the grey copies, on their papers' greys.
        job.ink1.setPaper(grey1.paper().colour());
        job.ink2.setPaper(grey2.paper().colour());
        ImageComparer comparer;
        comparer.setStopFunction(stop);
        QObject::connect(
            &comparer, &ImageComparer::progress, &comparer,
            [&job](int done, int total) {
                job.percent = GreyCopiesEnd + int(qint64(100 - GreyCopiesEnd) * done / qMax(1, total));
            },
            Qt::DirectConnection);
        comparer.setPapers(grey1.paper().grey(), grey2.paper().grey());
        comparer.compare(job.shown1, job.options, job.shown2, job.showMask);
        compared = !stop();
        if (compared) {
            // The pictures on screen now are the marked ones; the others get their grey back meanwhile.
            // Picture 1 mostly takes no marks (its differences are painted onto picture 2): then it needs no
            // copy at all.
            grey1.restoreSpare(comparer.paintedImage1());
            grey2.restoreSpare(comparer.paintedImage2());
            // The paint of the result then only draws them.
            if (job.showMask & ShowImage1)
                job.ink1.prepare(job.shown1, job.inkToDevice1);
            if (job.showMask & ShowImage2)
                job.ink2.prepare(job.shown2, job.inkToDevice2);
            compared = !stop();
        }
    }
    if (!compared) {
        // Freed here rather than on the window's thread.
        job.shown1 = job.shown2 = QMultiImage();
        job.ink1.clear();
        job.ink2.clear();
        return;
    }
    job.done = true;
}

void ImageCombineViewWidget::waitForJob(CompareJob& job)
{
    QEventLoop loop;
    job.loop = &loop;
    QFutureWatcher<void> watcher;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    CompareJob* work = &job;
    std::shared_ptr<CompareJob> kept = m_job;
    ImageGreyCopy* grey1 = &m_grey1;
    ImageGreyCopy* grey2 = &m_grey2;
    watcher.setFuture(
        QtConcurrent::run(&m_compareThread, [kept, work, grey1, grey2] { runJob(*work, *grey1, *grey2); }));
    m_jobWork = watcher.future();
    // The pictures belong to the job: the window takes no input but the dialog's until it ends. It goes on
    // painting, and closes when the user closes it.
    GInputHold hold;
    QPointer<ImageCompareProgressDialog> dialog;
    QTimer progress;
    progress.setInterval(ProgressPollMs);
    connect(&progress, &QTimer::timeout, &loop, [&dialog, work] {
        if (dialog)
            dialog->onCurrentNum(work->percent.load());
    });
    QTimer delay;
    delay.setSingleShot(true);
    delay.setTimerType(Qt::PreciseTimer);
    connect(&delay, &QTimer::timeout, this, [this, &dialog, &hold, &progress, work] {
        // Most comparisons end within a moment: they show no dialog.
        dialog = new ImageCompareProgressDialog(this);
        hold.allow(dialog);
        dialog->offerCancel();
        connect(dialog.data(), &KVXProgressDialog::cancelOperartion, this, [this] { cancelComparison(); });
        connect(dialog.data(), &QDialog::rejected, this, [this] { cancelComparison(); });
        dialog->onCurrentNum(work->percent.load());
        dialog->show();
        progress.start();
    });
    delay.start(qMax(0, m_progressDelayMs));
    if (!watcher.isFinished())
        loop.exec();
    job.loop = nullptr;
    delete dialog.data();
}

void ImageCombineViewWidget::cancelComparison()
{
    if (!m_job)
        return;
    m_job->cancelled = true;
    m_jobCancelled = true;
    if (m_job->loop)
        m_job->loop->quit();
    // No result, neither this one nor the last: the pictures as loaded, as before a first comparison.
    QMutexLocker lock(&m_mutex);
    m_shown1 = m_source1;
    m_shown2 = m_source2;
    update();
}

void ImageCombineViewWidget::finishCancelledJob()
{
    if (!m_jobCancelled)
        return;
    m_jobWork.waitForFinished();
    m_jobCancelled = false;
    // The job left them in the middle of its work.
    m_grey1.reset();
    m_grey2.reset();
}

void ImageCombineViewWidget::stopComparing()
{
    cancelComparison();
    finishCancelledJob();
}

void ImageCombineViewWidget::clear()
{
    stopComparing();
    {
        QMutexLocker lock(&m_mutex);
        m_shown1 = m_shown2 = m_source1 = m_source2 = QMultiImage();
        m_grey1.reset();
        m_grey2.reset();
        m_overlay.clear();
        m_ink1.clear();
        m_ink2.clear();
    }
    syncTempEdo(HarlDiffer::Box2d(), HarlDiffer::Point2d(), 0);
}

void ImageCombineViewWidget::setImage1(const QMultiImage& image)
{
    stopComparing();
    m_shown1 = m_source1 = image;
    m_grey1.reset();
    m_ink1.clear();
    m_ink1.setPaper(ImagePaper::sampled(image).colour());
    update();
}

void ImageCombineViewWidget::setImage2(const QMultiImage& image)
{
    stopComparing();
    m_shown2 = m_source2 = image;
    m_grey2.reset();
    m_ink2.clear();
    m_ink2.setPaper(ImagePaper::sampled(image).colour());
    update();
}

void ImageCombineViewWidget::setImages(const QMultiImage& image1, const QMultiImage& image2)
{
    stopComparing();
    m_shown1 = m_source1 = image1;
    m_shown2 = m_source2 = image2;
    m_grey1.reset();
    m_grey2.reset();
    m_ink1.clear();
    m_ink2.clear();
    m_ink1.setPaper(ImagePaper::sampled(image1).colour());
    m_ink2.setPaper(ImagePaper::sampled(image2).colour());
    update();
}

void ImageCombineViewWidget::setShowMask(int mask)
{
    m_showMask = mask;
    QPointer<ImageCombineViewWidget> self(this);
    compare();
    if (self)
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
    // A comparison under way holds the shown pictures; they lie where the pictures as loaded lie.
    const QMultiImage& image1 = m_job ? m_source1 : m_shown1;
    const QMultiImage& image2 = m_job ? m_source2 : m_shown2;
    HarlDiffer::Box2d box;
    if (!image1.tiles().isEmpty()) {
        const QRect r = pixelRect(image1);
        box = HarlDiffer::Box2d(r.left(), -(r.bottom() + 1), r.right() + 1, -r.top());
    }
    if (!image2.tiles().isEmpty()) {
        const int tx = int(getImageTranslate().x), ty = int(getImageTranslate().y);
        const QRect r = pixelRect(image2);
        box.MergeBox(
            HarlDiffer::Box2d(r.left() + tx, -(r.bottom() + ty) - 1, r.right() + 1 + tx, -(r.top() + ty)));
    }
    return box;
}

void ImageCombineViewWidget::drawImages(QPainter* painter)
{
    // The comparison under way holds the pictures: the last drawing stays until its result.
    if (m_job) {
        m_overlay.drawKept(painter);
        return;
    }
    QMutexLocker lock(&m_mutex);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const bool show1 = !m_shown1.tiles().isEmpty() && (m_showMask & ShowImage1);
    const bool show2 = !m_shown2.tiles().isEmpty() && (m_showMask & ShowImage2);
    if (!show1 && !show2)
        return;
    QRect covered, hidden;
    if (show2) {
        covered = pixelRect(m_shown2).translated(panelOffset());
        hidden = hiddenByImage2(painter);
    }
    // Reductions made here, once per picture; the bands only read them.
    const QTransform toDevice = painter->combinedTransform();
    // Kept: a comparison makes the reductions of its result for these, off the window's thread.
    m_inkToDevice1 = toDevice;
    if (show2)
        m_inkToDevice2 = placement(m_shown2, getImageTranslate(), getImageScale()) * toDevice;
    if (show1)
        m_ink1.prepare(m_shown1, m_inkToDevice1);
    if (show2)
        m_ink2.prepare(m_shown2, m_inkToDevice2);
    // The bands are drawn on several threads: they only read the pictures, which the mutex keeps still.
    m_overlay.draw(painter, size(), paintContent(show1, show2, covered), [&](QPainter* band) {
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

QVector<qint64> ImageCombineViewWidget::paintContent(bool show1, bool show2, const QRect& covered) const
{
    QVector<qint64> content;
    // A tile's key changes whenever its pixels are written through bits(), as every comparison does.
    for (const QMultiImage* image : {show1 ? &m_shown1 : nullptr, show2 ? &m_shown2 : nullptr}) {
        content.append(image ? image->tiles().size() : -1);
        if (!image)
            continue;
        for (const QMultiImage::Tile& tile : image->tiles())
            content << tile.image.cacheKey() << tile.originX << tile.originY;
    }
    const HarlDiffer::Point2d translate = getImageTranslate();
    const double scale = getImageScale();
    qint64 scaleBits = 0;
    static_assert(sizeof(scale) == sizeof(scaleBits), "a double in 64 bits");
    std::memcpy(&scaleBits, &scale, sizeof(scale));
    content << int(translate.x) << int(translate.y) << scaleBits << covered.x() << covered.y()
            << covered.width() << covered.height();
    return content;
}

void ImageCombineViewWidget::drawImage1(QPainter* painter, const QRect& covered, const QRect& hidden) const
{
    painter->save();
    drawTiles(painter, m_shown1, covered, hidden, m_ink1);
    painter->restore();
}

void ImageCombineViewWidget::drawImage2(QPainter* painter) const
{
    painter->save();
    painter->setTransform(placement(m_shown2, getImageTranslate(), getImageScale()), true);
    drawTiles(painter, m_shown2, QRect(), QRect(), m_ink2);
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
    QPointer<ImageCombineViewWidget> self(this);
    compare();
    if (!self)
        return;
    const HarlDiffer::Point2d moved(offset.x(), offset.y());
    if (keepOffsetField)
        QMultiImageViewer::setImageTransform(moved, options.getScale());
    else
        setImageTransform(moved, options.getScale());
    emit imageTransformed(moved, options.getScale());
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
    if (event->button() == Qt::LeftButton && m_dragging)
        m_offset = dragOffset(event->pos());
    m_dragging = false;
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
