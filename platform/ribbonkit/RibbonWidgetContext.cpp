/*
 * Answers where a widget lies by walking its parentWidget() chain and matching class names through
 * the meta-object, so subclasses count too.
 */
#include "RibbonWidgetContext.h"

#include "RibbonClassNames.h"

#include <QWidget>

namespace HarloRibbon {

bool RibbonWidgetContext::isInside(const QWidget* widget, const char* className)
{
    // The walk goes on through popup windows to their parent widgets; a null widget gives false.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->inherits(className))
            return true;
    }
    return false;
}

bool RibbonWidgetContext::isRibbonControl(const QWidget* widget)
{
    if (!widget)
        return false;
    for (const char* name : {ClassName::RibbonBar, ClassName::RibbonGroup, ClassName::RibbonStatusBar,
                             ClassName::RibbonQuickAccessBar, ClassName::RibbonSystemPopupBar}) {
        if (isInside(widget, name))
            return true;
    }
    return false;
}

} // namespace HarloRibbon
