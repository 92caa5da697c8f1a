/*
 * Draws text fitted to the zoom and the item's rotation. drawText scales a copy of the font and
 * the text position by scale(), then calcTextRect turns the painter and returns the rectangle to
 * draw in. The painter is therefore saved before and restored after.
 */
#include "KVXDiagramTextItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

KVXDiagramTextItem::KVXDiagramTextItem(KVXGraphicsItem* parent, int, int) : KVXDiagramItem(parent)
{
    setFlag(QGraphicsItem::ItemIsMovable);
    setDiagramType(KVXDiagramText);
}

void KVXDiagramTextItem::drawBorder(QPainter* painter)
{
    painter->setPen(QPen(QColor(2, 142, 71), m_printScale * 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
}

QRectF KVXDiagramTextItem::calcTextRect(QPainter* painter, const QRectF& rect, int angle) const
{
    switch (angle) {
    case 0:
        return rect;
    case 180:
        return rotateRect(painter, rect);
    case 90:
    case 270: {
        // Swaps the sides around the same centre, so that the turn brings them back: 100 by 40
        // becomes 40 by 100 and covers 100 by 40 again once rotated.
        const QPointF c = QRectF(0, 0, rect.width(), rect.height()).center();
        QRectF turned(0, 0, rect.height(), rect.width());
        turned.moveCenter(c);
        return rotateRect(painter, turned);
    }
    default:
        return QRectF();
    }
}

void KVXDiagramTextItem::drawText(QPainter* painter)
{
    painter->save();
    painter->setPen(m_printStatus ? m_printTextColor : m_textColor);
    QFont font = m_textFont;
    font.setPixelSize(std::max(1, int(m_textFont.pixelSize() * scale())));
    painter->setFont(font);
    QPointF topLeft(0, 0);
    // A position of (0, 0) means none was set. Otherwise (30, 20) with an actual corner of (10,
    // 10) and scale 1.5 gives (30, 15).
    if (std::abs(m_textPos.x()) > 1e-12 || std::abs(m_textPos.y()) > 1e-12)
        topLeft = (m_textPos - m_actualCoords.topLeft()) * scale();
    const QRectF box(topLeft, m_displayCoords.size());
    painter->drawText(calcTextRect(painter, box, m_rotateAngle), int(textAlign()), m_text);
    painter->restore();
}
