#include "viewers/QImageViewer.h"

#include "compare/ImagePaper.h"

#include "raster/PictureOnPage.h"
#include "viewers/RasterFileReader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One wheel notch zooms by the golden ratio.
constexpr double ZoomOut = 0.618;
constexpr double ZoomIn = 1.0 / 0.618;

// The bounding box of a w x h rectangle turned by degrees about its centre, with that centre kept.
QRectF turnedRect(double w, double h, double degrees)
{
    const QRectF plain(0, 0, w, h);
    const QRectF turned = QTransform().rotate(degrees).mapRect(plain);
    return turned.translated(plain.center() - turned.center());
}

} // namespace

QImageViewer::QImageViewer(QWidget* parent) : QWidget(parent) {}

QImageViewer::~QImageViewer() = default;

bool QImageViewer::open(const QString& file)
{
    // Shown as it lies on the page: transparent pixels are white, whatever colour they store.
    m_image = pictureOnPage(RasterFileReader::read(file));
    update();
    m_fileName = file;
    return !m_image.isNull();
}

void QImageViewer::close() {}

QImage QImageViewer::getScaledImage(int width, int height, Qt::AspectRatioMode aspectMode,
                                    Qt::TransformationMode transformMode)
{
    if (m_image.isNull())
        return QImage();
    return m_image.scaled(width, height, aspectMode, transformMode);
}

QImage QImageViewer::getScaledImage(double scale)
{
    // The stored picture was made at m_scale: scale it from there.
    if (m_image.isNull() || m_scale <= 0 || scale <= 0)
        return QImage();
    const double k = scale / m_scale;
    return m_image.scaled(int(m_image.width() * k), int(m_image.height() * k), Qt::IgnoreAspectRatio,
                          Qt::FastTransformation);
}

void QImageViewer::setImage(QImage& image)
{
    m_image = image;
    update();
}

void QImageViewer::setImage(QImage& image, const InkPyramid& reductions)
{
    m_image = image;
    if (!reductions.isEmpty()) {
        // Made on the picture's own paper: nothing is left to make at the first paint small.
        m_ink = reductions;
        m_paperOf = m_image.cacheKey();
    }
    update();
}

QImage QImageViewer::getSelectionImage() const
{
    if (m_image.isNull())
        return QImage();
    if (m_rotation == 0)
        return m_image.copy(m_selection);
    const QImage rotated = m_image.transformed(QTransform().rotate(m_rotation), Qt::FastTransformation);
    const QPoint shift(qRound((rotated.width() - m_image.width()) / 2.0),
                       qRound((rotated.height() - m_image.height()) / 2.0));
    return rotated.copy(m_selection.translated(shift));
}

void QImageViewer::zoom()
{
    if (m_scaleType == TransformScale) {
        if (m_image.isNull())
            return;
        fitByTransform();
    } else {
        fitByRendering();
    }
    emit imagePositionChanged();
    update();
}

void QImageViewer::fitByTransform()
{
    // The picture is fitted as it is turned on screen; turned about its centre, it stays centred.
    const double w = width(), h = height();
    const QRectF turned = turnedRect(m_image.width(), m_image.height(), m_rotation);
    const double sx = (turned.width() + 5) / w;
    const double sy = (turned.height() + 5) / h;
    m_scale = 1.0 / std::max(sx, sy);
    m_offset = QPointF((w - m_image.width() * m_scale) / 2, (h - m_image.height() * m_scale) / 2);
}

QImage QImageViewer::fittedImage()
{
    const int w = width() - 5, h = height() - 5;
    const double quarters = m_rotation / 90;
    if (quarters == std::floor(quarters)) {
        // Upright or on its side: the page itself is fitted, to the window or to the window turned.
        const bool onSide = std::fmod(std::abs(quarters), 2.0) == 1.0;
        return onSide ? getScaledImage(h, w, Qt::KeepAspectRatio, Qt::FastTransformation)
                      : getScaledImage(w, h, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    if (m_image.isNull())
        return QImage();
    const QRectF turned = turnedRect(m_image.width(), m_image.height(), m_rotation);
    return getScaledImage(m_scale * std::min(w / turned.width(), h / turned.height()));
}

void QImageViewer::fitByRendering()
{
    const QImage candidate = fittedImage();
    if (candidate.isNull() || m_image.isNull())
        return;
    m_scale *= double(candidate.width()) / m_image.width();
    m_offset = QPointF((width() - candidate.width()) / 2.0, (height() - candidate.height()) / 2.0);
    m_image = candidate;
}

QPointF QImageViewer::screenToWorld(const QPointF& point, bool withRotation) const
{
    return getTransform(withRotation).inverted().map(point);
}

QPointF QImageViewer::worldToScreen(const QPointF& point, bool withRotation) const
{
    return getTransform(withRotation).map(point);
}

QRectF QImageViewer::shownBounds() const
{
    if (m_image.isNull())
        return QRectF();
    const double s = m_scaleType == TransformScale ? m_scale : 1.0;
    return turnedRect(m_image.width() * s, m_image.height() * s, m_rotation);
}

void QImageViewer::setDefaultCursor(const QCursor& cursor)
{
    m_defaultCursor = cursor;
    update();
}

void QImageViewer::scrollImageBy(int h, int v)
{
    if (h == -1)
        m_offset.setY(-10.0 * v);
    else
        m_offset.setX(-10.0 * h);
    update();
}

void QImageViewer::updateCursor()
{
    setCursor((m_leftPan || m_middlePan) ? QCursor(Qt::ClosedHandCursor) : m_defaultCursor);
    update();
}

QTransform QImageViewer::getTransform(bool withRotation) const
{
    QTransform t;
    if (m_image.isNull())
        return t;
    // QTransform prepends each step: a point is turned about the centre first, then scaled, then moved.
    t.translate(m_offset.x(), m_offset.y());
    if (m_scaleType == TransformScale)
        t.scale(m_scale, m_scale);
    if (withRotation) {
        const double cx = m_image.width() / 2.0, cy = m_image.height() / 2.0;
        t.translate(cx, cy);
        t.rotate(m_rotation);
        t.translate(-cx, -cy);
    }
    return t;
}

void QImageViewer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPan = true;
    else if (event->button() == Qt::MiddleButton)
        m_middlePan = true;
    m_lastMousePos = event->localPos();
    updateCursor();
}

void QImageViewer::mouseMoveEvent(QMouseEvent* event)
{
    if ((m_leftPan && m_dragEnable) || m_middlePan) {
        m_offset += event->localPos() - m_lastMousePos;
        m_lastMousePos = event->localPos();
        emit imagePositionChanged();
    }
    updateCursor();
}

void QImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    m_leftPan = m_middlePan = false;
    setCursor(m_defaultCursor);
    if (event->button() == Qt::RightButton)
        m_selection = QRect();
    update();
}

void QImageViewer::mouseDoubleClickEvent(QMouseEvent*)
{
    zoom();
}

void QImageViewer::wheelEvent(QWheelEvent* event)
{
    if (m_image.isNull())
        return;
    const int d = event->angleDelta().y();
    if (event->modifiers() == Qt::ShiftModifier) {
        m_rotation += d / 8; // one notch of 120 turns by 15 degrees
    } else {
        const double k = d > 0 ? ZoomIn : ZoomOut;
        if (m_scaleType == TransformScale)
            wheelByTransform(k, event->position());
        else
            wheelByRendering(k, event->position());
    }
    emit imagePositionChanged();
    update();
}

void QImageViewer::wheelByTransform(double k, const QPointF& cursor)
{
    // The picture point under the cursor stays under it.
    const QPointF origin = getTransform(true).map(QPointF(0, 0));
    const QPointF newOrigin = cursor + (origin - cursor) * k;
    m_scale *= k;
    m_offset = QPointF(0, 0);
    m_offset = newOrigin - getTransform(true).map(QPointF(0, 0));
}

void QImageViewer::wheelByRendering(double k, const QPointF& cursor)
{
    const QPointF q = getTransform(true).inverted().map(cursor);
    QImage candidate = getScaledImage(m_scale * k);
    if (candidate.isNull())
        return;
    // The same point of the page in the new picture, whose size is rounded to whole pixels.
    const QPointF scaled(q.x() * candidate.width() / m_image.width(),
                         q.y() * candidate.height() / m_image.height());
    m_scale *= k;
    m_image = candidate;
    // The picture turns about its own centre, which moves with the new size: place it so that the page
    // point under the cursor stays under it at any turn.
    m_offset = QPointF(0, 0);
    m_offset = cursor - getTransform(true).map(scaled);
}

void QImageViewer::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void QImageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    painter.save();
    painter.setWorldTransform(getTransform(true));
    if (!drawReduced(painter))
        painter.drawImage(0, 0, m_image);
    painter.restore();
}

bool QImageViewer::drawReduced(QPainter& painter)
{
    const QTransform toDevice = painter.combinedTransform();
    if (m_image.isNull() || m_scaleType != TransformScale || !(m_scale < 1))
        return false;
    QMultiImage picture(1, 1);
    picture.setTile(0, 0, m_image);
    // Found once per picture, on a sample.
    if (m_image.cacheKey() != m_paperOf) {
        m_ink.setPaper(ImagePaper::sampled(picture).colour());
        m_paperOf = m_image.cacheKey();
    }
    if (InkPyramid::shrinks(toDevice)) {
        m_ink.prepare(picture, toDevice);
        return m_ink.draw(&painter, picture, QRect(), true);
    }
    // Turned: the picture is reduced unturned to the view's scale, and the part of it in the window turned
    // as shown; turning at that scale only smooths the lines, it drops none.
    const QTransform reduce = QTransform::fromScale(m_scale, m_scale);
    const QTransform turn = reduce.inverted() * toDevice;
    const QRect whole(0, 0, int(std::ceil(m_image.width() * m_scale)),
                      int(std::ceil(m_image.height() * m_scale)));
    const QRect shown = turn.inverted().mapRect(QRectF(rect())).toAlignedRect() & whole;
    if (shown.isEmpty())
        return true;
    m_ink.prepare(picture, reduce);
    const QImage reduced = m_ink.render(picture, reduce, shown, true);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setWorldTransform(turn);
    painter.drawImage(shown.topLeft(), reduced);
    painter.restore();
    return true;
}

void QImageViewer::resizeEvent(QResizeEvent*)
{
    emit imagePositionChanged();
}
