#pragma once

#include <QColor>
#include <QGradient>
#include <QPainter>
#include <QRect>
#include <QWidget>

// Small drawing steps shared by the paint manager's sources. An invalid theme colour means
// "not set": the element it would draw is left out rather than drawn black.
namespace HWMPaint {

// True when the widget or one of its ancestors inherits the class.
inline bool isInside(const QWidget* widget, const char* className)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits(className))
            return true;
    return false;
}

// The widget itself or its nearest ancestor that inherits the class.
inline const QWidget* enclosing(const QWidget* widget, const char* className)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits(className))
            return w;
    return nullptr;
}

inline void drawLine(QPainter* painter, const QColor& color, int x1, int y1, int x2, int y2)
{
    if (!color.isValid())
        return;
    painter->setPen(QPen(color, 1));
    painter->drawLine(x1, y1, x2, y2);
}

// Fills the rectangle given by its inclusive corners.
inline void fillBetween(QPainter* painter, int l, int t, int r, int b, const QColor& color)
{
    if (color.isValid() && r >= l && b >= t)
        painter->fillRect(QRect(QPoint(l, t), QPoint(r, b)), color);
}

inline void fillRect(QPainter* painter, const QRect& rect, const QColor& color)
{
    if (color.isValid() && rect.isValid())
        painter->fillRect(rect, color);
}

// Half the spare room rounded up, as glyphs are centred.
inline int ceilHalf(int room)
{
    return room > 0 ? (room + 1) / 2 : room / 2;
}

inline void setStop(QGradient& gradient, qreal at, const QColor& color)
{
    if (color.isValid())
        gradient.setColorAt(at, color);
}

} // namespace HWMPaint
