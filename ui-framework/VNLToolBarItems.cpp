/*
 * Lets callers move tool bar items and create a builder through the interface types alone; the
 * casts to VNLMainToolBar stay in here.
 */
#include "VNLToolBarItems.h"

#include "VNLMainToolBar.h"
#include "VNLRibbonBarBuilder.h"

bool withdrawToolBarItems(IVNLToolBar* toolBar)
{
    auto* mainToolBar = dynamic_cast<VNLMainToolBar*>(toolBar);
    if (!mainToolBar)
        return false;
    mainToolBar->hideItems(false);
    return true;
}

bool restoreToolBarItems(IVNLToolBar* toolBar)
{
    auto* mainToolBar = dynamic_cast<VNLMainToolBar*>(toolBar);
    if (!mainToolBar)
        return false;
    mainToolBar->showItems();
    return true;
}

IVNLToolBarBuilder* createRibbonBarBuilder(HarloRibbon::RibbonBar* ribbonBar)
{
    // A new builder on each call; no pointer to it is kept here.
    return new VNLRibbonBarBuilder(ribbonBar);
}
