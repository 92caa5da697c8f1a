/*
 * Uses the menu widget itself as the record of the ribbon bar, so a bar set through either route
 * is found again by ribbonBar().
 */
#include "RibbonMainWindow.h"

#include "RibbonBar.h"

namespace HarloRibbon {

RibbonMainWindow::RibbonMainWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {}

RibbonBar* RibbonMainWindow::ribbonBar()
{
    if (auto* bar = qobject_cast<RibbonBar*>(menuWidget()))
        return bar;
    auto* bar = new RibbonBar(this);
    setMenuWidget(bar);
    return bar;
}

void RibbonMainWindow::setRibbonBar(RibbonBar* bar)
{
    if (bar)
        setMenuWidget(bar);
}

} // namespace HarloRibbon
