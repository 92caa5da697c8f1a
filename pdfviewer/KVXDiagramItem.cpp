/*
 * Paints an annotation's frame and turns mouse input into resizing or moving. Hovering stores the
 * handle under the mouse in m_handle, a press records the scene position, and a move then resizes
 * by that handle or, when there is none, is left to Qt's item dragging. The focus flag ties both
 * halves together: paint sets it from the selection state, and the hover and move handlers read
 * it. The display rectangle starts at (0, 0) and doubles as the bounding rectangle, so code that
 * changes it must announce the change to the scene first.
 */
#include "KVXDiagramItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

// Fractions let one table serve items of different sizes. On a 100 by 50 item handle 7 sits at
// (100, 25) and reacts from x 96 to 103 and y 21 to 28, ends included.
struct HandleSquare
{
    // Corners as fractions of (w, h) plus fixed pixel offsets.
    int fx, fy;         // 0 = 0, 1 = w/2 or h/2, 2 = w or h
    int x1, y1, x2, y2; // offsets from the anchor
    Qt::CursorShape shape;
    Qt::CursorShape turnedShape; // at rotate angle 90 or 270
};

// Handles 1 .. 8 in the order they are tested.
const HandleSquare kHandles[8] = {
    {0, 0, -4, -4, 3, 3, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
    {0, 1, -4, -4, 3, 3, Qt::SizeHorCursor, Qt::SizeVerCursor},
    {0, 2, -4, -4, 3, 3, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
    {1, 0, -4, -4, 3, 3, Qt::SizeVerCursor, Qt::SizeHorCursor},
    {1, 2, -4, -4, 3, 3, Qt::SizeVerCursor, Qt::SizeHorCursor},
    {2, 0, -4, -4, 3, 3, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
    {2, 1, -4, -4, 3, 3, Qt::SizeHorCursor, Qt::SizeVerCursor},
    {2, 2, -4, -4, 5, 5, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
};

// Halves are whole numbers, so a size of 25 gives 12. Painting and hit testing both call this,
// which keeps the squares and their reacting areas together.
int along(int f, int size)
{
    return f == 0 ? 0 : (f == 1 ? size / 2 : size);
}

QPen outlinePen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// The graphics parent goes to the item base only; the QObject side has no parent and so no owner.
KVXDiagramItem::KVXDiagramItem(KVXGraphicsItem* parent) : QObject(nullptr), KVXGraphicsItem(parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    setFlag(QGraphicsItem::ItemIsFocusable);
    setAcceptDrops(true);
    // Without this Qt sends no hover events, and m_handle would stay 0.
    setAcceptHoverEvents(true);
}

KVXDiagramItem::~KVXDiagramItem() = default;

QSizeF KVXDiagramItem::hintSize() const
{
    // A negative size is invalid in Qt's terms and stands for no preference.
    return QSizeF(-1, -1);
}

QRectF KVXDiagramItem::boundingRect() const
{
    return m_displayCoords;
}

void KVXDiagramItem::setDisplayCoords(const QRectF& rect)
{
    // Must precede the assignment, because the scene still needs the old bounds to repaint and
    // reindex the item.
    prepareGeometryChange(); // the display rectangle is the bounding rectangle
    // Only the size is taken over; the item's place in the scene comes from setPos.
    m_displayCoords = QRectF(0, 0, rect.width(), rect.height());
}

void KVXDiagramItem::setItemFocus(bool focus)
{
    if (m_focus == focus)
        return;
    // Lasts until the next run of paint below, which overwrites it from the selection state.
    m_focus = focus;
    update(boundingRect());
}

double KVXDiagramItem::scale() const
{
    // Only widths count. An actual width of 200 shown at 300 gives 1.5; a zero width gives 1.0
    // instead of a division by zero.
    return m_actualCoords.width() != 0 ? m_displayCoords.width() / m_actualCoords.width() : 1.0;
}

void KVXDiagramItem::setMovable(bool movable)
{
    setFlag(QGraphicsItem::ItemIsMovable, movable);
}

QRectF KVXDiagramItem::rotateRect(QPainter* painter, const QRectF& rect) const
{
    // Moves and turns the caller's painter, so the caller must save and restore it. The returned
    // rectangle is centred on the new origin and matches only that changed painter.
    painter->translate(rect.center());
    // QPainter turns clockwise for positive angles, so the stored angle counts counter-clockwise:
    // 90 becomes a turn of 270.
    painter->rotate(360 - m_rotateAngle);
    return QRectF(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
}

void KVXDiagramItem::calcOffset(const QRectF& oldRect, const QRectF& newRect)
{
    // Each edge is compared on its own, so a pure move gives equal left and right values. From
    // (10, 10, 100, 50) to (15, 10, 100, 60) the results are left 5, top 0, right 5, bottom 10.
    m_offsetLeft = newRect.x() - oldRect.x();
    m_offsetTop = newRect.y() - oldRect.y();
    m_offsetRight = (newRect.x() + newRect.width()) - (oldRect.x() + oldRect.width());
    m_offsetBottom = (newRect.y() + newRect.height()) - (oldRect.y() + oldRect.height());
}

void KVXDiagramItem::offset(double& left, double& top, double& right, double& bottom) const
{
    left = m_offsetLeft;
    top = m_offsetTop;
    right = m_offsetRight;
    bottom = m_offsetBottom;
}

bool KVXDiagramItem::isHasOffset() const
{
    return m_offsetLeft != 0 || m_offsetTop != 0 || m_offsetRight != 0 || m_offsetBottom != 0;
}

void KVXDiagramItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    drawTitle(painter);
    drawText(painter);
    // Selection alone decides between focus frame and border, and a null option counts as not
    // selected. The flag is refreshed here because the mouse handlers have no style option to
    // read.
    if (option && (option->state & QStyle::State_Selected)) {
        m_focus = true;
        drawFocus(painter);
    } else {
        m_focus = false;
        if (m_borderVisible)
            drawBorder(painter);
    }
}

void KVXDiagramItem::drawBorder(QPainter* painter)
{
    painter->setPen(outlinePen(m_borderColor, 10));
    // The brush fills the whole rectangle with the border colour; the subclasses that want an open
    // frame override this method.
    painter->setBrush(m_borderColor);
    painter->drawRect(boundingRect());
}

void KVXDiagramItem::drawFocus(QPainter* painter)
{
    const int w = int(boundingRect().width());
    const int h = int(boundingRect().height());
    painter->setPen(outlinePen(m_borderColor, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
    if (!m_anchorVisible)
        return;
    painter->setPen(QColor(0, 128, 0));
    painter->setBrush(QColor(173, 235, 173));
    // Centres a 6 pixel square on each anchor, slightly smaller than the area that reacts in
    // hoverMoveEvent.
    for (const HandleSquare& s : kHandles)
        painter->drawRect(along(s.fx, w) - 3, along(s.fy, h) - 3, 6, 6);
}

void KVXDiagramItem::drawTitle(QPainter*) {}

void KVXDiagramItem::drawText(QPainter*) {}

void KVXDiagramItem::takeViewCursor()
{
    // A scene without a view has no cursor to take.
    if (!scene() || scene()->views().isEmpty())
        return;
    setCursor(scene()->views().first()->cursor());
}

void KVXDiagramItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (m_focus && m_resizeable) {
        const int w = int(boundingRect().width());
        const int h = int(boundingRect().height());
        // After a quarter turn the horizontal and vertical cursors swap, as do the two diagonal
        // ones.
        const bool turned = m_rotateAngle == 90 || m_rotateAngle == 270;
        const QPointF p = event->pos();
        // Cleared before the search so that leaving a handle ends its effect. The first hit wins:
        // on a very small item, where the areas overlap, the lower number is taken.
        m_handle = 0;
        for (int i = 0; i < 8; ++i) {
            const HandleSquare& s = kHandles[i];
            const int ax = along(s.fx, w), ay = along(s.fy, h);
            if (p.x() >= ax + s.x1 && p.x() <= ax + s.x2 && p.y() >= ay + s.y1 && p.y() <= ay + s.y2) {
                m_handle = i + 1;
                setCursor(turned ? s.turnedShape : s.shape);
                break;
            }
        }
        if (m_handle == 0)
            setCursor(Qt::SizeAllCursor);
    } else {
        takeViewCursor();
    }
    QGraphicsItem::hoverMoveEvent(event);
}

void KVXDiagramItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    takeViewCursor();
    QGraphicsItem::hoverLeaveEvent(event);
}

void KVXDiagramItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Scene coordinates are needed because resizing from the left or top moves the item, which
    // would shift item coordinates under the mouse.
    m_pressPoint = event->scenePos();
    if (m_handle == 0 && event->button() == Qt::LeftButton)
        setCursor(Qt::SizeAllCursor);
    QGraphicsItem::mousePressEvent(event);
}

void KVXDiagramItem::resizeBy(int dx, int dy)
{
    const QRectF r = m_displayCoords;
    // Which edges move with the handle: -1 the left/top edge, +1 the right/bottom edge, 0 neither.
    static const int kEdges[9][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                     {0, 1}, {1, -1},  {1, 0},  {1, 1}};
    // The row is the handle number, so this table must keep the order of kHandles, and m_handle
    // must lie in 0 to 8.
    const int ex = kEdges[m_handle][0], ey = kEdges[m_handle][1];
    // A left or top edge grows the item when it moves in the negative direction. With handle 1 and
    // dx 10 a width of 100 becomes 90 and the position moves right by 10, so the right edge stays
    // in place.
    const double w = r.width() + (ex < 0 ? -dx : (ex > 0 ? dx : 0));
    const double h = r.height() + (ey < 0 ? -dy : (ey > 0 ? dy : 0));
    QPointF pos = this->pos();
    // Once the width would fall below 5 the position is left alone, so the item does not slide
    // along with the mouse.
    if (ex < 0 && w >= 5)
        pos.rx() += dx;
    if (ey < 0 && h >= 5 && (m_handle == 1 || m_handle == 4 || m_handle == 6))
        pos.ry() += dy;
    prepareGeometryChange();
    setPos(pos);
    m_displayCoords = QRectF(0, 0, std::max(w, 5.0), std::max(h, 5.0));
    update();
}

void KVXDiagramItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizeable && !(flags() & QGraphicsItem::ItemIsMovable) && !m_focus) {
        update();
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    const QPointF d = event->scenePos() - m_pressPoint;
    const int dx = int(d.x()), dy = int(d.y());
    // Makes the next difference a step since this event, as resizeBy adds to the current rectangle
    // rather than to the one at the press.
    m_pressPoint = event->scenePos();
    if (m_handle != 0) {
        if (m_resizeable)
            resizeBy(dx, dy);
        // A move that began on a handle never reaches Qt's handler, which would drag the item as
        // well.
        return;
    }
    if (!m_focus)
        return;
    update();
    QGraphicsItem::mouseMoveEvent(event);
}
