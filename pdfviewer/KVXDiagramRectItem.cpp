/*
 * Draws a marked area with a title tab and lets it be pulled open with the mouse. startDraw must
 * come first: it places the item and keeps the start point from which each drawing call measures
 * the size. For the title, titleTabRect gives the tab in item coordinates, while drawTitle turns
 * the painter so that the text lands inside it; the two must agree for each angle.
 */
#include "KVXDiagramRectItem.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

KVXDiagramRectItem::KVXDiagramRectItem(KVXGraphicsItem* parent, int, int) : KVXDiagramItem(parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    setCursor(Qt::SizeAllCursor);
    setAcceptHoverEvents(true);
    setDiagramType(KVXDiagramRect);
    setResizeable(true);
}

void KVXDiagramRectItem::drawBorder(QPainter* painter)
{
    // The colour is fixed, so setBorderColor reaches the title tab and the focus frame but not
    // this border.
    painter->setPen(QPen(QColor(2, 142, 71), m_printScale * 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

QRectF KVXDiagramRectItem::titleTabRect(double tw, double th) const
{
    const double w = boundingRect().width(), h = boundingRect().height();
    // For a 200 by 100 item and a text of 50 by 14 the tab is (0, -16, 55, 16) at 0 degrees, (-16,
    // 45, 16, 55) at 90, (145, 100, 55, 16) at 180 and (200, 0, 16, 55) at 270.
    switch (m_rotateAngle) {
    case 0:
        return QRectF(0, -th - 2, tw + 5, th + 2);
    case 90:
        return QRectF(-th - 2, h - tw - 5, th + 2, tw + 5);
    case 180:
        return QRectF(w - tw - 5, h, tw + 5, th + 2);
    case 270:
        return QRectF(w, 0, th + 2, tw + 5);
    default:
        return QRectF();
    }
}

void KVXDiagramRectItem::drawTitle(QPainter* painter)
{
    if (m_titleText.isEmpty())
        return;
    painter->save();
    painter->setPen(QPen(m_borderColor, m_printScale * 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QColor fill = m_borderColor;
    fill.setAlpha(170);
    painter->setBrush(fill);
    if (m_printScale != 1) {
        QFont font(QStringLiteral("Arial"));
        // Held at 1 or more because QFont rejects a pixel size of zero: a scale of 0.05 gives
        // 0.85, which is cut to 0.
        font.setPixelSize(std::max(1, int(m_printScale * 17)));
        painter->setFont(font);
    }
    // Measured after the font is set, otherwise the tab would be sized for another font.
    const QFontMetrics metrics(painter->font());
    const int tw = metrics.horizontalAdvance(m_titleText);
    const int th = metrics.height();
    painter->drawRect(titleTabRect(tw, th));
    const double w = boundingRect().width(), h = boundingRect().height();
    // The text runs along the tab: the corner it starts from and the turn per rotation.
    switch (m_rotateAngle) {
    case 90:
        painter->translate(0, h);
        painter->rotate(270);
        break;
    case 180:
        painter->translate(w, h);
        painter->rotate(180);
        break;
    case 270:
        painter->translate(w, 0);
        painter->rotate(90);
        break;
    default:
        break;
    }
    painter->setPen(Qt::white);
    // Uses the turned axes, so one rectangle above the origin serves all four angles.
    painter->drawText(QRectF(QPointF(0, -th - 2), QPointF(tw + 4, -1)), Qt::AlignHCenter, m_titleText);
    painter->restore();
}

void KVXDiagramRectItem::startDraw(QGraphicsSceneMouseEvent* event)
{
    startDraw(event->scenePos());
}

void KVXDiagramRectItem::startDraw(const QPointF& point)
{
    m_startPoint = point;
    setPos(point);
    setData(1, point);
    setData(0, 100);
}

void KVXDiagramRectItem::drawing(QGraphicsSceneMouseEvent* event)
{
    drawTo(event->scenePos(), true);
}

void KVXDiagramRectItem::drawing(const QPointF& point)
{
    drawTo(point, false);
}

void KVXDiagramRectItem::drawTo(const QPointF& point, bool clampNegative)
{
    prepareGeometryChange();
    int dx = int(point.x() - m_startPoint.x());
    int dy = int(point.y() - m_startPoint.y());
    // With a start at (50, 50) and the mouse at (40, 80) the size is 0 by 30. The overload taking
    // a point keeps the sign and passes -10 by 30.
    if (clampNegative) {
        dx = std::max(dx, 0);
        dy = std::max(dy, 0);
    }
    m_displayCoords = QRectF(0, 0, dx, dy);
    update(boundingRect());
}
