/*
 * Lays picture 2 over picture 1 in one viewer and lets the user shift picture 2 by mouse or arrow
 * keys. Each picture is held twice: the source as given and the shown one, which compare() makes
 * anew from the source with the panel's current options. A shift goes through moveImage2(), which
 * writes the offset to the panel before comparing, sets the viewer's transform and emits
 * imageTransformed(). The mutex keeps drawing apart from compare() and clear() while they replace
 * the shown pictures. m_offset is the settled offset from which a drag or key step starts.
 */
#include "workspaces/ImageCombineViewWidget.h"

#include "KVXStyleHelper.h"
#include "compare/GDWGCompareOptions.h"
#include "compare/ImageComparer.h"
#include "workspaces/ImageCompareParameterWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>

namespace {

// The window's part of the painter's current coordinates, a pixel wider on each side.
QRectF visibleArea(QPainter* painter)
{
    // The inverse transform takes window pixels back to picture coordinates: with scale 2, no
    // shift and an 800 by 600 viewport the result runs from (-1, -1) to (401, 301).
    return painter->worldTransform().inverted().mapRect(QRectF(painter->viewport())).adjusted(-1, -1, 1, 1);
}

// Must run after the painter's translation and scale are set, since the visible area is worked out
// from them. A null covered rectangle turns the covering test off.
void drawTiles(QPainter* painter, const QMultiImage& image, const QRect& covered)
{
    const QRectF visible = visibleArea(painter);
    for (const QMultiImage::Tile& tile : image.tiles()) {
        if (tile.image.isNull())
            continue;
        const QRect area(tile.originX, tile.originY, tile.image.width(), tile.image.height());
        // Picture 2 is drawn over this tile anyway.
        if (!covered.isNull() && covered.contains(area))
            continue;
        if (area.intersects(visible.toAlignedRect()))
            painter->drawImage(QPoint(tile.originX, tile.originY), tile.image);
    }
}

// Scales about the picture's centre.
void scaleAboutCentre(QPainter* painter, const QMultiImage& image, double scale)
{
    const QPointF centre(image.totalWidth() / 2.0, image.totalHeight() / 2.0);
    // QPainter applies the last call to a point first, so the centre goes to the origin, the
    // scaling happens there and the centre goes back. With a 100 by 50 picture and scale 2, (50,
    // 25) stays and (0, 0) lands on (-50, -25).
    painter->translate(centre);
    painter->scale(scale, scale);
    painter->translate(-centre);
}

} // namespace

// The panel may be null; compare() then uses default options.
ImageCombineViewWidget::ImageCombineViewWidget(ImageCompareParameterWidget* panel, QWidget* parent)
    : QMultiImageViewer(parent), m_panel(panel)
{
    setViewerName(QStringLiteral("[Overlay View]"));
    KVXStyleHelper::getInstance()->setStyle(this, QStringLiteral("default"));
}

ImageCombineViewWidget::~ImageCombineViewWidget() = default;

QRect ImageCombineViewWidget::pixelRect(const QMultiImage& image)
{
    // The picture's bounding rectangle runs one past its last pixel.
    const QRect r = image.boundingRect();
    // A bounding rectangle of 101 by 51 at (0, 0) becomes 100 by 50, with right() 99 and bottom()
    // 49.
    return r.isNull() ? QRect() : QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

// Needs both pictures; if either is missing, the shown ones stay as they are.
void ImageCombineViewWidget::compare()
{
    if (m_shown1.tiles().isEmpty() || m_shown2.tiles().isEmpty())
        return;
    {
        QMutexLocker lock(&m_mutex);
        const GDWGCompareOptions options = m_panel ? m_panel->getOptions() : GDWGCompareOptions();
        ImageComparer comparer;
        // Starting from the sources keeps one run from building on the result of the run before.
        m_shown1 = m_source1.toGray();
        m_shown2 = m_source2.toGray();
        comparer.compare(m_shown1, options, m_shown2, m_showMask);
    }
    update();
}

void ImageCombineViewWidget::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_shown1 = m_shown2 = m_source1 = m_source2 = QMultiImage();
    }
    syncTempEdo(HarlDiffer::Box2d(), HarlDiffer::Point2d(), 0);
}

void ImageCombineViewWidget::setImage1(const QMultiImage& image)
{
    // The picture is shown as given until compare() replaces it.
    m_shown1 = m_source1 = image;
    update();
}

void ImageCombineViewWidget::setImage2(const QMultiImage& image)
{
    m_shown2 = m_source2 = image;
    update();
}

void ImageCombineViewWidget::setImages(const QMultiImage& image1, const QMultiImage& image2)
{
    m_shown1 = m_source1 = image1;
    m_shown2 = m_source2 = image2;
    update();
}

void ImageCombineViewWidget::setShowMask(int mask)
{
    m_showMask = mask;
    compare();
    // compare() returns without a repaint when a picture is missing, yet the mask still decides
    // what drawImages() shows.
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
    // Ends a drag under way, so that later mouse moves shift nothing until a new press.
    m_dragging = false;
}

void ImageCombineViewWidget::setImageTransform(const HarlDiffer::Point2d& offset, double scale)
{
    // Whole pixels, cut towards zero: 3.7 gives 3 and -3.7 gives -3.
    m_offset = QPoint(int(offset.x), int(offset.y));
    QMultiImageViewer::setImageTransform(offset, scale);
}

// The box has y pointing up and the pictures have it pointing down, hence the negated and swapped
// top and bottom. A 100 by 50 picture 1 at the origin gives x 0 to 100 and y -50 to 0. A picture 2
// of that size shifted by (10, 5) gives x 10 to 110 and y -55 to -5, so the merged box is 0 to 110
// by -55 to 0.
HarlDiffer::Box2d ImageCombineViewWidget::boundingBox()
{
    HarlDiffer::Box2d box;
    if (!m_shown1.tiles().isEmpty()) {
        const QRect r = pixelRect(m_shown1);
        box = HarlDiffer::Box2d(r.left(), -(r.bottom() + 1), r.right() + 1, -r.top());
    }
    if (!m_shown2.tiles().isEmpty()) {
        const int tx = int(getImageTranslate().x), ty = int(getImageTranslate().y);
        const QRect r = pixelRect(m_shown2);
        box.MergeBox(
            HarlDiffer::Box2d(r.left() + tx, -(r.bottom() + ty) - 1, r.right() + 1 + tx, -(r.top() + ty)));
    }
    return box;
}

void ImageCombineViewWidget::drawImages(QPainter* painter)
{
    QMutexLocker lock(&m_mutex);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const bool show2 = !m_shown2.tiles().isEmpty() && (m_showMask & ShowImage2);
    // Stays null while picture 2 is hidden, so that no tile of picture 1 is left out on its
    // account.
    QRect covered;
    if (show2)
        covered = pixelRect(m_shown2).translated(panelOffset());
    if (!m_shown1.tiles().isEmpty() && (m_showMask & ShowImage1))
        drawImage1(painter, covered);
    if (show2)
        drawImage2(painter);
}

void ImageCombineViewWidget::drawImage1(QPainter* painter, const QRect& covered)
{
    painter->save();
    drawTiles(painter, m_shown1, covered);
    painter->restore();
}

void ImageCombineViewWidget::drawImage2(QPainter* painter)
{
    painter->save();
    painter->translate(int(getImageTranslate().x), int(getImageTranslate().y));
    scaleAboutCentre(painter, m_shown2, getImageScale());
    drawTiles(painter, m_shown2, QRect());
    painter->restore();
}

double ImageCombineViewWidget::panelScale()
{
    return m_panel ? m_panel->getOptions().getScale() : getImageScale();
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
    // compare() reads the options from the panel again, so the new offset must be stored there
    // first.
    if (m_panel)
        m_panel->updateOptions(options);
    compare();
    const HarlDiffer::Point2d moved(offset.x(), offset.y());
    // The base call leaves m_offset alone, which a drag needs as its fixed start; this class's own
    // setImageTransform() would overwrite it.
    if (keepOffsetField)
        QMultiImageViewer::setImageTransform(moved, options.getScale());
    else
        setImageTransform(moved, options.getScale());
    emit imageTransformed(moved, options.getScale());
}

void ImageCombineViewWidget::mousePressEvent(QMouseEvent* event)
{
    // The middle button goes to the base viewer even in move mode.
    m_middleDown = event->button() == Qt::MiddleButton;
    if (!m_moveMode || m_middleDown) {
        QMultiImageViewer::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPos = event->pos();
    }
}

// A drag passes on the whole distance from the press, not the step since the last event. With
// m_offset (10, 0) and a press at (100, 100), a move to (105, 103) gives (15, 3) and a further one
// to (106, 103) gives (16, 3).
void ImageCombineViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_moveMode || m_middleDown) {
        QMultiImageViewer::mouseMoveEvent(event);
        return;
    }
    // The offset field moves only when the drag ends.
    if (m_dragging)
        moveImage2(event->pos() - m_pressPos + m_offset, true);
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
    // The distance is added once, at the end: a release at (106, 103) in that example makes
    // m_offset (16, 3).
    if (event->button() == Qt::LeftButton && m_dragging)
        m_offset += event->pos() - m_pressPos;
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
    // Here m_offset advances too, so repeated presses add up: three of the right arrow move
    // picture 2 by 3 pixels.
    moveImage2(m_offset + step, false);
}
