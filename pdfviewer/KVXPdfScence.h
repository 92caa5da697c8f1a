#pragma once

#include "KVXPdfViewerExport.h"

#include <QGraphicsScene>

// The viewer's scene, on screen and for composing printed pages. While annotations are dragged it keeps
// the selection at least 10 units inside the scene.
class KVXPDFVIEWER_EXPORT KVXPdfScence : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit KVXPdfScence(QObject* parent = nullptr);

    double m_pageScale = 1.0;
    double m_paperScale = 1.0;

    QPointF anchor() const { return m_anchor; }
    // The bounds the edge guard tests: the first selected item whatever it is, then rectangles and texts.
    QRectF selectionBounds() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF m_anchor;
};
