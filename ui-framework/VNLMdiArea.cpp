/*
 * Paints the MDI area in two layers, QMdiArea's own first and the style's primitive over it.
 */
#include "VNLMdiArea.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

VNLMdiArea::VNLMdiArea(QWidget* parent) : QMdiArea(parent) {}

void VNLMdiArea::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    // A scroll area's paint events are meant for its viewport, so the painter must open there.
    QPainter painter(viewport());
    QStyleOption option;
    option.initFrom(this);
    if (event->rect().intersects(option.rect))
        style()->drawPrimitive(QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1), &option, &painter, this);
}
