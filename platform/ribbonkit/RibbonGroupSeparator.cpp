/*
 * Draws a group's separator with the current style's tool bar separator, so it matches the tool
 * bars of the application.
 */
#include "RibbonGroupSeparator.h"

#include <QPainter>
#include <QStyleOption>

namespace HarloRibbon {

RibbonGroupSeparator::RibbonGroupSeparator(QWidget* parent) : QWidget(parent)
{
    // Clicks on the line go to the widget beneath it, as if the line were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize RibbonGroupSeparator::sizeHint() const
{
    return QSize(6, 20);
}

void RibbonGroupSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal; // a vertical line between horizontally laid controls
    option.rect = rect().adjusted(0, 2, 0, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

} // namespace HarloRibbon
