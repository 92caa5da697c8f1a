#pragma once

#include "HarloRibbonExport.h"

class QWidget;

namespace HarloRibbon {

// Where a widget lies among the kit's widgets, as the style and its paint managers ask it.
class HARLORIBBON_EXPORT RibbonWidgetContext
{
public:
    // The widget itself or one of its ancestors inherits the class.
    static bool isInside(const QWidget* widget, const char* className);
    // A control of the ribbon, its groups and popups, the quick access bar, the status bar or
    // the system popup: these take the kit's button look; any other keeps the base style's.
    static bool isRibbonControl(const QWidget* widget);
};

} // namespace HarloRibbon
