/*
 * Paints a tool button wholly through the ribbon style's group option primitive.
 */
#include "VNLGroupOptionButton.h"

#include "RibbonStyleElements.h"

#include <QPainter>
#include <QStyleOptionToolButton>

VNLGroupOptionButton::VNLGroupOptionButton(QWidget* parent) : QToolButton(parent) {}

void VNLGroupOptionButton::paintEvent(QPaintEvent*)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // This vast bound makes actualSize return the largest size the icon offers, whatever iconSize
    // the button has.
    option.iconSize = icon().actualSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QIcon::Normal, QIcon::Off);
    QPainter painter(this);
    style()->drawPrimitive(HarloRibbon::StyleElement::PE_GroupOptionButton, &option, &painter, this);
}
