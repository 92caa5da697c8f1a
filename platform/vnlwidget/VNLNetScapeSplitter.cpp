/*
 * Fills a splitter pane by pane, ignoring null widgets and stretch factors for panes that do not
 * exist. These methods hide non-virtual QSplitter ones, so calls through a QSplitter pointer
 * bypass the checks.
 */
#include "VNLNetScapeSplitter.h"

VNLNetScapeSplitter::VNLNetScapeSplitter(Qt::Orientation orientation, QWidget* parent)
    : VNLSplitter(orientation, parent)
{
}

VNLNetScapeSplitter::~VNLNetScapeSplitter() = default;

void VNLNetScapeSplitter::setHandleWidth(int width)
{
    QSplitter::setHandleWidth(width);
}

void VNLNetScapeSplitter::addWidget(QWidget* widget)
{
    if (!widget)
        return;
    // QSplitter::addWidget already moves a present pane to the end; insertWidget(count()) states it.
    QSplitter::insertWidget(count(), widget);
}

void VNLNetScapeSplitter::setStretchFactor(int index, int stretch)
{
    if (index < 0 || index >= count())
        return;
    QSplitter::setStretchFactor(index, stretch);
}
