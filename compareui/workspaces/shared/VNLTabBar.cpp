/*
 * Keeps each tab's size hint at or above MinimumThickness across the bar, and measures a tab's
 * minimum along the bar, with isVertical deciding which of width and height is meant.
 */
#include "workspaces/shared/VNLTabBar.h"

VNLTabBar::VNLTabBar(QWidget* parent) : QTabBar(parent) {}

bool VNLTabBar::isVertical() const
{
    switch (shape()) {
    case RoundedWest:
    case RoundedEast:
    case TriangularWest:
    case TriangularEast:
        return true;
    default:
        return false;
    }
}

QSize VNLTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (isVertical())
        size.setWidth(qMax(size.width(), MinimumThickness));
    else
        size.setHeight(qMax(size.height(), MinimumThickness));
    return size;
}

int VNLTabBar::minimumTabLength(int index) const
{
    // For a west or east shape the height runs along the bar.
    const QSize hint = minimumTabSizeHint(index);
    return isVertical() ? hint.height() : hint.width();
}
