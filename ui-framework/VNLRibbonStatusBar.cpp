/*
 * Passes the IVNLStatusBar calls on to the Qt and kit status bars, naming the base class because
 * an unqualified call would re-enter the same override.
 */
#include "VNLRibbonStatusBar.h"

#include <QAction>

VNLRibbonStatusBar::VNLRibbonStatusBar() : HarloRibbon::RibbonStatusBar(nullptr) {}

void VNLRibbonStatusBar::addWidget(QWidget* widget, int stretch)
{
    QStatusBar::addWidget(widget, stretch);
}

QAction* VNLRibbonStatusBar::addSeparator()
{
    return HarloRibbon::RibbonStatusBar::addSeparator();
}

int VNLRibbonStatusBar::insertWidget(int index, QWidget* widget, int stretch)
{
    return QStatusBar::insertWidget(index, widget, stretch);
}

void VNLRibbonStatusBar::removeWidget(QWidget* widget)
{
    // Qt hides the widget without deleting it.
    QStatusBar::removeWidget(widget);
}

void VNLRibbonStatusBar::setItems(const QStringList&) {}

void VNLRibbonStatusBar::clearActions()
{
    // A copy, so removals do not shift the indexes.
    const QList<QAction*> list = actions();
    for (int i = list.size() - 1; i >= 0; --i)
        removeAction(list.at(i));
}
