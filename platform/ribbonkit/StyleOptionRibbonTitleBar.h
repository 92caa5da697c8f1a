#pragma once

#include "HarloRibbonExport.h"
#include "RibbonStyleElements.h"

#include <QStyleOptionTitleBar>

namespace HarloRibbon {

// The kit's title-bar option: the ribbon's title row, with the rectangle the window title goes
// in. It is a QStyleOptionTitleBar to any style; only its version says it carries the rectangle.
class HARLORIBBON_EXPORT StyleOptionRibbonTitleBar : public QStyleOptionTitleBar
{
public:
    enum
    {
        Type = StyleElement::SO_RibbonTitleBar,
        Version = StyleElement::RibbonTitleBarVersion
    };
    StyleOptionRibbonTitleBar() { version = Version; }
    static const StyleOptionRibbonTitleBar* cast(const QStyleOption* option)
    {
        return option && option->type == Type && option->version >= Version
                   ? static_cast<const StyleOptionRibbonTitleBar*>(option)
                   : nullptr;
    }

    QRect rcTitleText;
};

} // namespace HarloRibbon
