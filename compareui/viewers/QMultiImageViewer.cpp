#include "viewers/QMultiImageViewer.h"

#include "compare/ImagePaper.h"

#include "scene/GSceneCamera.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One wheel notch zooms by the golden ratio (camera factors: below 1 zooms in).
constexpr double ZoomInFactor = 0.618;
constexpr double ZoomOutFactor = 1.6181229773462784;
// A pick snaps only to a candidate nearer than this, in world units.
constexpr double MaxPickDistance = 200.0;
constexpr int PickPixels = 6;

} // namespace

QMultiImageViewer::QMultiImageViewer(QWidget* parent)
    : QWidget(parent), m_camera(std::make_unique<GSceneCamera>())
{
    setCursor(Qt::OpenHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    // The paint event fills the whole widget itself: no background fill before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QMultiImageViewer::~QMultiImageViewer() = default;

ISceneCamera* QMultiImageViewer::camera() const
{
    return m_camera.get();
}

void QMultiImageViewer::setImage(const QMultiImage& image)
{
    m_image = image;
    // Ink is what stands out from the picture's own paper, found once per picture on a sample.
    m_ink.setPaper(ImagePaper::sampled(m_image).colour());
    // Reductions of tiles the new picture does not share are forgotten at once.
    m_ink.prepare(m_image, QTransform());
    if (!m_image.tiles().isEmpty())
        m_camera->setViewSize(width(), height());
    update();
}

void QMultiImageViewer::setImage(const QMultiImage& image, const InkPyramid& reductions)
{
    if (reductions.isEmpty()) {
        setImage(image);
        return;
    }
    m_image = image;
    m_ink = reductions;
    // Reductions of tiles the picture does not have are forgotten.
    m_ink.prepare(m_image, QTransform());
    if (!m_image.tiles().isEmpty())
        m_camera->setViewSize(width(), height());
    update();
}

void QMultiImageViewer::zoomAll()
{
    m_camera->zoomToBox(boundingBox());
}

void QMultiImageViewer::redrawScene()
{
    update();
}

void QMultiImageViewer::drawTemp(bool on)
{
    m_drawTemp = on;
    updateCursor();
}

void QMultiImageViewer::setPanEnable(bool on)
{
    m_panEnable = on;
    updateCursor();
}

void QMultiImageViewer::setSelectEnable(bool on)
{
    m_selectMode = on;
    updateCursor();
    m_snapCandidates.clear();
    m_pickedPoints.clear();
}

void QMultiImageViewer::syncTempEdo(const HarlDiffer::Box2d& box, const HarlDiffer::Point2d&, double)
{
    m_selectionBox = box;
    update();
}

void QMultiImageViewer::setImageTransform(const HarlDiffer::Point2d& translate, double scale)
{
    m_imageTranslate = translate;
    m_imageScale = scale;
    update();
}

void QMultiImageViewer::setViewerName(const QString& name)
{
    m_viewerName = name;
    update();
}

HarlDiffer::Box2d QMultiImageViewer::boundingBox()
{
    if (m_image.tiles().isEmpty())
        return HarlDiffer::Box2d();
    // Picture rows run down, world y runs up.
    const QRect r = m_image.boundingRect();
    return HarlDiffer::Box2d(r.left(), -(r.bottom() + 1), r.right() + 1, -r.top());
}

QTransform QMultiImageViewer::placement(const QMultiImage& image, const HarlDiffer::Point2d& translate,
                                        double scale)
{
    const QPointF centre(image.totalWidth() / 2.0, image.totalHeight() / 2.0);
    QTransform place;
    place.translate(int(translate.x), int(translate.y));
    place.translate(centre.x(), centre.y());
    place.scale(scale, scale);
    place.translate(-centre.x(), -centre.y());
    return place;
}

HarlDiffer::Box2d QMultiImageViewer::placedBox() const
{
    if (m_image.tiles().isEmpty())
        return HarlDiffer::Box2d();
    const QRectF r =
        placement(m_image, m_imageTranslate, m_imageScale).mapRect(QRectF(m_image.boundingRect()));
    return HarlDiffer::Box2d(r.left(), -r.bottom(), r.right(), -r.top());
}

void QMultiImageViewer::updateCursor()
{
    if (m_drawTemp)
        setCursor(Qt::CrossCursor);
    else if (m_selectMode)
        setCursor(Qt::CustomCursor);
    else
        setCursor(Qt::OpenHandCursor);
}

void QMultiImageViewer::drawImages(QPainter* painter)
{
    if (m_image.tiles().isEmpty())
        return;
    painter->save();
    // Antialiased tile edges would let the background show through as seams between the tiles.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setTransform(placement(m_image, m_imageTranslate, m_imageScale), true);
    // Smaller than 1:1 each screen pixel shows the ink and marks of the picture pixels it covers.
    m_ink.prepare(m_image, painter->combinedTransform());
    if (m_ink.draw(painter, m_image, QRect(), true)) {
        painter->restore();
        return;
    }
    // Only the tiles that meet the window are drawn.
    const QRectF visible =
        painter->worldTransform().inverted().mapRect(QRectF(painter->viewport())).adjusted(-1, -1, 1, 1);
    for (const QMultiImage::Tile& tile : m_image.tiles()) {
        if (tile.image.isNull())
            continue;
        const QRectF area(tile.originX, tile.originY, tile.image.width(), tile.image.height());
        if (area.intersects(visible))
            painter->drawImage(QPointF(tile.originX, tile.originY), tile.image);
    }
    painter->restore();
}

void QMultiImageViewer::paintEvent(QPaintEvent*)
{
    // Every paint runs: a view skipped while another one paints would stay stale.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(160, 160, 164, 255));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    m_camera->applyToPainter(&painter);
    drawImages(&painter);
    drawSelection(painter);
    painter.restore();
    drawFrame(painter);
}

void QMultiImageViewer::drawSelection(QPainter& painter)
{
    const HarlDiffer::Box2d& b = m_selectionBox;
    if (!(b.minx < b.maxx && b.miny < b.maxy))
        return;
    // A pen one screen pixel wide under the camera's scale; painter y is minus world y.
    painter.setPen(QPen(Qt::blue, m_camera->getScale()));
    painter.drawLine(QPointF(b.minx, -b.miny), QPointF(b.maxx, -b.miny));
    painter.drawLine(QPointF(b.maxx, -b.miny), QPointF(b.maxx, -b.maxy));
    painter.drawLine(QPointF(b.maxx, -b.maxy), QPointF(b.minx, -b.maxy));
    painter.drawLine(QPointF(b.minx, -b.maxy), QPointF(b.minx, -b.miny));
}

void QMultiImageViewer::drawFrame(QPainter& painter)
{
    // Axis-aligned on whole pixels: crisp without antialiasing, and far cheaper.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::darkGray);
    painter.drawLine(width(), 0, width(), height());
    painter.drawLine(0, height(), width(), height());
    painter.drawLine(0, 0, 0, height());
    if (!m_viewerName.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(10, 14, m_viewerName);
    }
}

void QMultiImageViewer::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event); // also reaches the parent
    const HarlDiffer::Point2d at = m_camera->screenToWorld(HarlDiffer::Point2d(event->position()));
    m_camera->zoomAt(event->angleDelta().y() > 0 ? ZoomInFactor : ZoomOutFactor, at.x, at.y);
    update();
}

void QMultiImageViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_camera->setViewSize(width(), height());
}

void QMultiImageViewer::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_dragAnchor = event->pos();
    m_leftButton = event->button() == Qt::LeftButton;
    m_middleButton = event->button() == Qt::MiddleButton;
    if (m_panEnable)
        setCursor(Qt::ClosedHandCursor);
    else
        updateCursor();
}

void QMultiImageViewer::panBetween(const HarlDiffer::Point2d& a, const HarlDiffer::Point2d& b)
{
    m_camera->pan(b.x - a.x, b.y - a.y);
    update();
}

void QMultiImageViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed) {
        const HarlDiffer::Point2d a = m_camera->screenToWorld(HarlDiffer::Point2d(m_dragAnchor));
        const HarlDiffer::Point2d b = m_camera->screenToWorld(HarlDiffer::Point2d(event->pos()));
        if (!m_panEnable && m_drawTemp && m_leftButton) {
            // The anchor stays at the press point: the box spans press and cursor.
            m_selectionBox = HarlDiffer::Box2d(a, b);
            update();
            emit syncTempEdo(this, m_selectionBox);
        } else if (m_panEnable || m_middleButton) {
            panBetween(a, b);
            m_dragAnchor = event->pos();
        }
    }
    m_cursorPosition = m_camera->screenToWorld(HarlDiffer::Point2d(event->pos()));
    emit refreshMouse(m_cursorPosition.x, m_cursorPosition.y);
    if (m_selectMode)
        qDebug() << "QMultiImageViewer: pick tolerance"
                 << std::max(double(PickPixels), PickPixels * m_camera->getScale());
    m_lastMousePos = event->pos();
    update();
}

void QMultiImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    updateCursor();
    if (!m_panEnable && m_drawTemp && m_leftButton && event->pos() == m_dragAnchor) {
        m_selectionBox = HarlDiffer::Box2d();
        update();
        emit syncTempEdo(this, m_selectionBox);
    }
    if (m_selectMode && !m_snapCandidates.isEmpty())
        pickNearestCandidate();
    m_leftButton = m_middleButton = m_pressed = false;
}

void QMultiImageViewer::pickNearestCandidate()
{
    const GSnapPoint* nearest = nullptr;
    double best = 0;
    for (const GSnapPoint& candidate : qAsConst(m_snapCandidates)) {
        const double d = candidate.point.DistanceTo(m_cursorPosition);
        if (!nearest || d < best) {
            nearest = &candidate;
            best = d;
        }
    }
    if (best >= MaxPickDistance)
        return;
    m_pickedPoints.append(*nearest);
    if (m_pickedPoints.size() == 2) {
        const GSnapPoint first = m_pickedPoints[0], second = m_pickedPoints[1];
        m_pickedPoints.clear();
        emit selectTwoPoints(first.edo, first.point, second.point);
    }
}
