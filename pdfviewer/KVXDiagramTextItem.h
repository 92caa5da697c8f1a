/*
 * Holds a text with its font, colours and position, all at 100 % and unaffected by zooming, since
 * drawing scales copies. Screen and print share the same drawing code, and the print flag only
 * switches the text colour.
 */
#pragma once

#include "KVXDiagramItem.h"

#include "KVXFont.h"

// A text box; its font follows the zoom (display width over actual width).
class KVXPDFVIEWER_EXPORT KVXDiagramTextItem : public KVXDiagramItem
{
    Q_OBJECT
public:
    explicit KVXDiagramTextItem(KVXGraphicsItem* parent = nullptr, int = 0, int = 0);

    void drawBorder(QPainter* painter) override;
    void drawText(QPainter* painter) override;
    // drawText asks this method rather than the field, so a subclass can override the alignment.
    virtual Qt::Alignment textAlign() const { return m_textAlign; }

    void setText(const QString& text) { m_text = text; }
    QString text() const { return m_text; }
    void setTextFont(const KVXFont& font) { m_textFont = font; }
    KVXFont textFont() const { return m_textFont; }
    void setTextColor(const QColor& colour) { m_textColor = colour; }
    QColor textColor() const { return m_textColor; }
    void setTextPos(const QPointF& pos) { m_textPos = pos; }
    QPointF textPos() const { return m_textPos; }
    void setTextAlign(Qt::Alignment align) { m_textAlign = align; }
    void setPrintTextColor(const QColor& colour) { m_printTextColor = colour; }
    QColor printTextColor() const { return m_printTextColor; }
    void setPrintStatus(bool printing) { m_printStatus = printing; }
    bool printStatus() const { return m_printStatus; }

    // Public for the viewer's printing and for tests.
    QRectF calcTextRect(QPainter* painter, const QRectF& rect, int angle) const;

private:
    QString m_text;
    KVXFont m_textFont;
    QColor m_textColor = Qt::black;
    // In the same coordinates as the actual rectangle, whose corner is subtracted when drawing;
    // (0, 0) places the text at the item's corner.
    QPointF m_textPos;
    Qt::Alignment m_textAlign = Qt::AlignCenter;
    // Selects m_printTextColor over m_textColor; it does not change sizes, which follow the
    // rectangles.
    bool m_printStatus = false;
    QColor m_printTextColor = Qt::black;
};
