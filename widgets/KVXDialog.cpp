/*
 * Paints a dialog's background decoration, chosen once at construction: a white body inside a
 * fading shadow, or a thin rounded outline. The shadow takes up the outer 8 pixels on each side,
 * so content has to stay inside that margin.
 */
#include "KVXDialog.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kShadowMargin = 8;
const QColor kRingColour(140, 140, 140);
} // namespace

KVXDialog::KVXDialog(QWidget* parent) : KVXDialog(true, parent) {}

KVXDialog::KVXDialog(bool shadow, QWidget* parent) : QDialog(parent), m_shadow(shadow) {}

void KVXDialog::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base handler runs, because a widget can
        // have only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (m_shadow)
            paintShadow(painter);
        else
            paintBorder(painter);
    }
    QDialog::paintEvent(event);
}

void KVXDialog::paintShadow(QPainter& painter)
{
    const int w = width();
    const int h = height();
    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.addRect(kShadowMargin, kShadowMargin, w - 2 * kShadowMargin, h - 2 * kShadowMargin);
    painter.fillPath(body, QBrush(Qt::white));

    // Eight rings fading outwards; each sits on pixel centres so that it covers exactly one pixel column.
    for (int i = 0; i < kShadowMargin; ++i) {
        QColor colour = kRingColour;
        // The square root makes the fade steep near the body and flat further out: alpha is 140
        // for i = 0, 90 for i = 1 and 7 for i = 7.
        colour.setAlpha(int(140 - 50 * std::sqrt(double(i))));
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        // The edge runs from 7.5, just outside the body, to 0.5 in the outermost pixel. The width
        // grows by 2 per ring to match: the last one is w - 1 wide and ends at w - 0.5.
        const double edge = kShadowMargin - i - 0.5;
        QPainterPath ring;
        ring.addRoundedRect(
            QRectF(edge, edge, w - 2 * kShadowMargin + 2 * i + 1, h - 2 * kShadowMargin + 2 * i + 1), 2, 2,
            Qt::RelativeSize);
        painter.drawPath(ring);
    }
}

void KVXDialog::paintBorder(QPainter& painter)
{
    painter.setPen(QPen(QColor(140, 140, 140, 200), 1));
    painter.setBrush(Qt::NoBrush);
    QPainterPath border;
    // Starting at 0.5 with a size one less than the widget puts the line on the centres of the
    // outermost pixels, so none of it is cut off.
    border.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 2, 2, Qt::RelativeSize);
    painter.drawPath(border);
}
