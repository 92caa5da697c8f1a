#pragma once

#include "HarloRibbonExport.h"
#include "RibbonStyleElements.h"

#include <QStyleOptionToolButton>

namespace HarloRibbon {

// The kit's tool-button option: a QStyleOptionToolButton (type 0xF0003, version 1 or later).
class HARLORIBBON_EXPORT StyleOptionRibbonToolButton : public QStyleOptionToolButton
{
public:
    StyleOptionRibbonToolButton() = default;
    explicit StyleOptionRibbonToolButton(const QStyleOptionToolButton& other) : QStyleOptionToolButton(other)
    {
    }
    static const QStyleOptionToolButton* cast(const QStyleOption* option)
    {
        return qstyleoption_cast<const QStyleOptionToolButton*>(option);
    }
};

} // namespace HarloRibbon
