/*
 * Declares the state and drawing hooks shared by the annotation kinds. The base paint calls
 * drawTitle and drawText, then drawFocus or drawBorder, so a subclass usually overrides a hook and
 * leaves the mouse handling alone. Most setters only store a value; a caller who needs the change
 * on screen at once has to ask for a repaint.
 */
#pragma once

#include "KVXDiagramType.h"
#include "KVXGraphicsItem.h"
#include "KVXPdfViewerExport.h"

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;

// An annotation over a PDF page: a rectangle kept at 100 % (actual) and at the current zoom (display),
// with a focus frame, eight resize handles and the cursors that go with them.
class KVXPDFVIEWER_EXPORT KVXDiagramItem : public QObject, public KVXGraphicsItem
{
    Q_OBJECT
public:
    explicit KVXDiagramItem(KVXGraphicsItem* parent = nullptr);
    ~KVXDiagramItem() override;

    virtual QSizeF hintSize() const;
    virtual void drawBorder(QPainter* painter);
    virtual void drawFocus(QPainter* painter);
    virtual void drawTitle(QPainter* painter);
    virtual void drawText(QPainter* painter);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    KVXDiagramType diagramType() const { return m_diagramType; }
    int handle() const { return m_handle; }
    void setItemID(int id) { m_itemId = id; }
    int itemID() const { return m_itemId; }
    void setItemType(int type) { m_itemType = type; }
    int itemType() const { return m_itemType; }
    void setItemName(const QString& name) { m_itemName = name; }
    QString itemName() const { return m_itemName; }
    void setBorderVisible(bool visible) { m_borderVisible = visible; }
    bool borderVisible() const { return m_borderVisible; }
    void setBorderColor(const QColor& colour) { m_borderColor = colour; }
    QColor borderColor() const { return m_borderColor; }
    // The fraction is cut off: 89.9 is stored as 89 and no longer counts as a quarter turn where
    // the code compares with 90.
    void setRotateAngle(double angle) { m_rotateAngle = int(angle); }
    double rotateAngle() const { return m_rotateAngle; }
    void setPrintScale(double scale) { m_printScale = scale; }
    double printScale() const { return m_printScale; }
    void setDisplayCoords(const QRectF& rect);
    QRectF displayCoords() const { return m_displayCoords; }
    // Unlike the display rectangle this one keeps its top left corner, which text placement
    // subtracts.
    void setActualCoords(const QRectF& rect) { m_actualCoords = rect; }
    QRectF actualCoords() const { return m_actualCoords; }
    void setResizeable(bool resizeable) { m_resizeable = resizeable; }
    bool bResizeable() const { return m_resizeable; }
    void setAnchorVisible(bool visible) { m_anchorVisible = visible; }
    bool bAnchorVisible() const { return m_anchorVisible; }

    // Stores the flag without a repaint, whereas setItemFocus also requests one. It hides
    // QGraphicsItem::setFocus, which deals with keyboard focus.
    void setFocus(bool focus) { m_focus = focus; }
    void setItemFocus(bool focus);
    bool hasItemFocus() const { return m_focus; }
    bool focus() const { return m_focus; }

    // Display width over actual width.
    double scale() const;
    void setMovable(bool movable);
    QRectF rotateRect(QPainter* painter, const QRectF& rect) const;

    void calcOffset(const QRectF& oldRect, const QRectF& newRect);
    void offset(double& left, double& top, double& right, double& bottom) const;
    bool isHasOffset() const;

protected:
    void setDiagramType(KVXDiagramType type) { m_diagramType = type; }
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    // The cursor of the first view of the scene; nothing when the scene has no view.
    void takeViewCursor();
    // Moves the edges that belong to m_handle by the given step and keeps both sides at 5 or more.
    void resizeBy(int dx, int dy);

    // 0 for none, otherwise 1 to 8 in the order of the handle table; written while hovering and
    // read by press and move.
    int m_handle = 0;
    bool m_focus = false;
    // Scene position of the press, then of the latest move handled.
    QPointF m_pressPoint;
    KVXDiagramType m_diagramType = KVXDiagramNone;
    int m_itemId = 0;
    int m_itemType = 0;
    QString m_itemName;
    bool m_borderVisible = true;
    QColor m_borderColor = QColor(2, 142, 71);
    int m_rotateAngle = 0;
    // Widens pens and the title font in subclasses; the base drawing does not use it.
    double m_printScale = 1.0;
    QRectF m_actualCoords;
    QRectF m_displayCoords;
    // While false, hovering looks for no handles and a move does not resize.
    bool m_resizeable = false;
    // Edge differences, new minus old, from the last calcOffset call.
    double m_offsetLeft = 0;
    double m_offsetTop = 0;
    double m_offsetRight = 0;
    double m_offsetBottom = 0;
    // Affects only the painting of the squares; hit testing does not look at it.
    bool m_anchorVisible = true;
};
