/*
 * Holds back mouse moves that would push the selection further towards a scene edge it has already
 * come close to. A press sets the anchor, and each accepted move advances it, so the direction is
 * judged from the last accepted position.
 */
#include "KVXPdfScence.h"

#include "KVXDiagramItem.h"

#include <QGraphicsSceneMouseEvent>

KVXPdfScence::KVXPdfScence(QObject* parent) : QGraphicsScene(parent) {}

QRectF KVXPdfScence::selectionBounds() const
{
    QRectF bounds;
    for (QGraphicsItem* item : selectedItems()) {
        const QRectF r = item->mapRectToScene(item->boundingRect());
        // Empty bounds mean nothing has been collected yet, so this item is taken whatever its
        // type.
        if (bounds.width() == 0 && bounds.height() == 0) {
            bounds = r;
            continue;
        }
        auto* diagram = dynamic_cast<KVXDiagramItem*>(item);
        if (diagram && (diagram->diagramType() == KVXDiagramRect || diagram->diagramType() == KVXDiagramText))
            bounds = bounds.united(r);
    }
    return bounds;
}

void KVXPdfScence::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_anchor = event->scenePos();
    QGraphicsScene::mousePressEvent(event);
}

void KVXPdfScence::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (selectedItems().isEmpty()) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    const QRectF b = selectionBounds();
    const QPointF p = event->scenePos();
    const QRectF s = sceneRect();
    const double dx = p.x() - m_anchor.x(), dy = p.y() - m_anchor.y();
    // Only the outward direction is blocked: with the scene ending at 600 and the selection at
    // 595, moves right stop but moves left pass.
    if ((dx < 0 && b.left() < 10) || (dy < 0 && b.top() < 10) || (dx > 0 && s.right() - 10 < b.right()) ||
        (dy > 0 && s.bottom() - 10 < b.bottom()))
        return;
    m_anchor = p;
    QGraphicsScene::mouseMoveEvent(event);
}

void KVXPdfScence::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}
