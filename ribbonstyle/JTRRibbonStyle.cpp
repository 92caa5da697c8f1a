#include "JTRRibbonStyle.h"

#include <QWidget>

JTRRibbonStyle::JTRRibbonStyle() = default;

JTRRibbonStyle::~JTRRibbonStyle() = default;

void JTRRibbonStyle::polish(QWidget* widget)
{
    // The style library does not link the framework, so its frames are known by class name.
    if (widget && (!widget->parentWidget() || widget->inherits("VNLBaseFrame")))
        widget->setPalette(QPalette(widget->palette()));
    HarloRibbon::RibbonStyle::polish(widget);
}

void JTRRibbonStyle::unpolish(QWidget* widget)
{
    HarloRibbon::RibbonStyle::unpolish(widget);
}

bool JTRRibbonStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    return HarloRibbon::RibbonStyle::drawMenuItem(option, painter, widget);
}
