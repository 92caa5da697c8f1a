#include "VNLToolBarItems.h"

bool withdrawToolBarItems(IVNLToolBar*)
{
    return false;
}

bool restoreToolBarItems(IVNLToolBar*)
{
    return false;
}

IVNLToolBarBuilder* createRibbonBarBuilder(HarloRibbon::RibbonBar*)
{
    return nullptr;
}
