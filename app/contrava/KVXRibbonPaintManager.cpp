/*
 * Forwards ribbon drawing steps to the product style and falls back on the 2013 painter when that
 * style can't be reached. Each override asks productStyle() afresh, so nothing is cached, and
 * exactly one of the two sides is called with the same option, painter and widget. When
 * KVXRibbonStyle wants the kit's drawing for a step it got from here, it needs the qualified
 * RibbonPaintManager2013 call, since a virtual one would come straight back.
 */
#include "KVXRibbonPaintManager.h"

#include "KVXRibbonStyle.h"

using HarloRibbon::RibbonPaintManager2013;

KVXRibbonPaintManager::KVXRibbonPaintManager(HarloRibbon::CommonStyle* style) : RibbonPaintManager2013(style)
{
}

KVXRibbonPaintManager::~KVXRibbonPaintManager() = default;

// Null only while the style is being built or torn down: the kit's drawing then stands in.
const KVXRibbonStyle* KVXRibbonPaintManager::productStyle() const
{
    // The cast looks at the object's type as it is at the moment of the call. While only the base
    // part of the style exists, early in construction or late in destruction, it is not a
    // KVXRibbonStyle and the result is null.
    return qobject_cast<const KVXRibbonStyle*>(baseStyle());
}

void KVXRibbonPaintManager::drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        style->drawRibbonGroups(option, painter, widget);
    else
        RibbonPaintManager2013::drawRibbonGroups(option, painter, widget);
}

void KVXRibbonPaintManager::drawGroup(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        style->drawGroup(option, painter, widget);
    else
        RibbonPaintManager2013::drawGroup(option, painter, widget);
}

void KVXRibbonPaintManager::drawReducedGroup(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        style->drawReducedGroup(option, painter, widget);
    else
        RibbonPaintManager2013::drawReducedGroup(option, painter, widget);
}

// The answer comes from the one side that was called. A false from the product style goes back to
// the caller as it is, and the 2013 step is not tried after it.
bool KVXRibbonPaintManager::drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        return style->drawPanelButtonTool(option, painter, widget);
    return RibbonPaintManager2013::drawPanelButtonTool(option, painter, widget);
}

void KVXRibbonPaintManager::drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        style->drawTabShapeLabel(option, painter, widget);
    else
        RibbonPaintManager2013::drawTabShapeLabel(option, painter, widget);
}

// The name changes on the way: this step ends in the style's drawFrame(). Its result is passed
// back under the same rule as in drawPanelButtonTool().
bool KVXRibbonPaintManager::drawRibbonMainWindowFrame(const QStyleOption* option, QPainter* painter,
                                                      const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        return style->drawFrame(option, painter, widget);
    return RibbonPaintManager2013::drawRibbonMainWindowFrame(option, painter, widget);
}

void KVXRibbonPaintManager::drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        style->drawQuickAccessButton(option, painter, widget);
    else
        RibbonPaintManager2013::drawQuickAccessButton(option, painter, widget);
}

void KVXRibbonPaintManager::drawOptionButton(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    if (const KVXRibbonStyle* style = productStyle())
        style->drawOptionButton(option, painter, widget);
    else
        RibbonPaintManager2013::drawOptionButton(option, painter, widget);
}
