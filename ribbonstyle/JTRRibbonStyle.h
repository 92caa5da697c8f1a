#pragma once

#include "HWMRibbonStyleExport.h"

#include <RibbonStyle.h>

// The intermediate ribbon style: gives top-level widgets and the framework's frames a palette of
// their own before the kit polishes them.
class HWMRIBBONSTYLE_EXPORT JTRRibbonStyle : public HarloRibbon::RibbonStyle
{
    Q_OBJECT
public:
    JTRRibbonStyle();
    ~JTRRibbonStyle() override;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using HarloRibbon::RibbonStyle::polish;
    using HarloRibbon::RibbonStyle::unpolish;
    bool drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};
