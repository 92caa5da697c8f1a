/*
 * Offers stateless aids for frames, DPI scaling and readable text colours. readableOn rests on
 * contrastRatio, which compares the luminance of two colours, and dpiScaled rests on logicalDpi.
 */
#include "DrawHelpers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QtMath>

namespace HarloRibbon {

void DrawHelpers::draw3dRectEx(QPainter& painter, const QRect& rect, const QColor& topLeft,
                               const QColor& bottomRight)
{
    if (!rect.isValid())
        return;
    // QRect's right and bottom are the last pixels inside. The first pair stops one pixel short,
    // so the top right and bottom left corners belong to the bottomRight colour; an invalid colour
    // leaves its pair undrawn.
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
    // For example, 10 pixels at 144 DPI become 15.
    return dpi > 0 ? value * dpi / 96.0 : value;
}

namespace {

qreal relativeLuminance(const QColor& colour)
{
    const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

qreal DrawHelpers::contrastRatio(const QColor& a, const QColor& b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor DrawHelpers::readableOn(const QColor& preferred, const QColor& ground)
{
    constexpr qreal kReadable = 4.5;
    if (!ground.isValid())
        return preferred;
    if (preferred.isValid() && contrastRatio(preferred, ground) >= kReadable)
        return preferred;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // On mid grey (128, 128, 128) white reaches about 3.95 and black about 5.3, so black is taken;
    // a tie goes to white.
    return contrastRatio(white, ground) >= contrastRatio(black, ground) ? white : black;
}

} // namespace HarloRibbon
