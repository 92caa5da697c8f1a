#pragma once

#include "HarloRibbonExport.h"

class QEvent;
class QWidget;

namespace HarloRibbon {

// A kit widget's tooltip request goes to its style first: a RibbonStyle may show a tip of its
// own (or decide on none); only when it declines does the widget show a plain QToolTip.
class HARLORIBBON_EXPORT RibbonToolTipRequest
{
public:
    // True when the event was a tooltip request the style dealt with (the event is accepted).
    static bool handle(QWidget* widget, QEvent* event);
};

} // namespace HarloRibbon
