#pragma once

#include "KVXDiagramItem.h"

class QGraphicsSceneMouseEvent;

// A marked area with a title tab outside the edge the rotation puts on top.
class KVXPDFVIEWER_EXPORT KVXDiagramRectItem : public KVXDiagramItem
{
    Q_OBJECT
public:
    explicit KVXDiagramRectItem(KVXGraphicsItem* parent = nullptr, int = 0, int = 0);

    void setTitleText(const QString& text) { m_titleText = text; }
    QString titleText() const { return m_titleText; }

    void drawBorder(QPainter* painter) override;
    void drawTitle(QPainter* painter) override;
    // The tab rectangle for a text of tw by th at the item's rotation (empty for other angles).
    QRectF titleTabRect(double tw, double th) const;

    void startDraw(QGraphicsSceneMouseEvent* event);
    void startDraw(const QPointF& point);
    void drawing(QGraphicsSceneMouseEvent* event);
    void drawing(const QPointF& point);
    QPointF startPoint() const { return m_startPoint; }

private:
    void drawTo(const QPointF& point, bool clampNegative);

    QPointF m_startPoint;
    QString m_titleText;
};
