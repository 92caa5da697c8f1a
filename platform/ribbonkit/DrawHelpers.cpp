#include "DrawHelpers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace HarloRibbon {

void DrawHelpers::draw3dRectEx(QPainter& painter, const QRect& rect, const QColor& topLeft,
                               const QColor& bottomRight)
{
    if (!rect.isValid())
        return;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    if (topLeft.isValid()) {
        painter.fillRect(QRect(l, t, r - l, 1), topLeft);
        painter.fillRect(QRect(l, t, 1, b - t), topLeft);
    }
    if (bottomRight.isValid()) {
        painter.fillRect(QRect(r, t, 1, b - t + 1), bottomRight);
        painter.fillRect(QRect(l, b, r - l + 1, 1), bottomRight);
    }
}

void DrawHelpers::draw3dRectEx(QPainter* painter, const QRect& rect, const QColor& topLeft,
                               const QColor& bottomRight)
{
    if (painter)
        draw3dRectEx(*painter, rect, topLeft, bottomRight);
}

qreal DrawHelpers::logicalDpi(const QWidget* widget)
{
    if (widget)
        return widget->logicalDpiX();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96.0;
}

qreal DrawHelpers::dpiScaled(qreal value, const QWidget* widget)
{
    const qreal dpi = logicalDpi(widget);
    return dpi > 0 ? value * dpi / 96.0 : value;
}

} // namespace HarloRibbon
