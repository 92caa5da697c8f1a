#pragma once

class IVNLToolBar;
class IVNLToolBarBuilder;
class QWidget;
namespace HarloRibbon {
class RibbonBar;
}

// What the frames and the main form need of the ribbon-building classes, in one place.

// Takes a main tool bar's items off the ribbon; false (nothing done) for any other tool bar.
bool withdrawToolBarItems(IVNLToolBar* toolBar);
// Puts a main tool bar's items back onto the ribbon; false (nothing done) for any other tool bar.
bool restoreToolBarItems(IVNLToolBar* toolBar);
// The ribbon builder of a main window over its ribbon bar.
IVNLToolBarBuilder* createRibbonBarBuilder(HarloRibbon::RibbonBar* ribbonBar);
