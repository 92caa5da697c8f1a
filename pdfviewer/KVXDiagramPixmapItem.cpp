/*
 * Draws a pixmap turned about the centre of the display rectangle. setPixmap records the pixmap's
 * size as the actual rectangle only, so the display rectangle has to be set separately before the
 * item has an area to paint.
 */
#include "KVXDiagramPixmapItem.h"

#include <QCursor>
#include <QPainter>

KVXDiagramPixmapItem::KVXDiagramPixmapItem(KVXGraphicsItem* parent, int, int) : KVXDiagramItem(parent)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    setCursor(Qt::SizeAllCursor);
    setAcceptHoverEvents(true);
    setDiagramType(KVXDiagramPixmap);
    setBorderVisible(false);
}

void KVXDiagramPixmapItem::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    setActualCoords(QRectF(0, 0, pixmap.width(), pixmap.height()));
}

void KVXDiagramPixmapItem::drawBorder(QPainter* painter)
{
    painter->setPen(QPen(QColor(2, 142, 71), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

// Replaces the base paint entirely, so no title, frame or handles appear and the focus flag is not
// updated here.
void KVXDiagramPixmapItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF b = boundingRect();
    painter->save();
    painter->translate(int(b.x() + b.width() / 2), int(b.y() + b.height() / 2));
    painter->rotate(360 - m_rotateAngle);
    // Drawn at the pixmap's own size, not stretched to the rectangle.
    painter->drawPixmap(int(-b.width() / 2), int(-b.height() / 2), m_pixmap);
    painter->restore();
}
