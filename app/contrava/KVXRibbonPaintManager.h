/*
 * Routes eight of the kit painter's virtual steps through one private lookup of the product style.
 * A call arrives at an override, the override asks productStyle(), and the drawing then happens in
 * the style or, on null, in the base class.
 */
#pragma once

#include <RibbonPaintManager2013.h>

class KVXRibbonStyle;

// Hands the kit's ribbon drawing steps that the product look replaces to KVXRibbonStyle; the style
// calls this class's base operations where it keeps the kit's drawing.
class KVXRibbonPaintManager : public HarloRibbon::RibbonPaintManager2013
{
    Q_OBJECT
public:
    // Takes the kit's general style type, so a KVXRibbonStyle isn't guaranteed here and has to be
    // looked for by a cast at drawing time.
    explicit KVXRibbonPaintManager(HarloRibbon::CommonStyle* style);
    ~KVXRibbonPaintManager() override;

    void drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    void drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawReducedGroup(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    bool drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const override;
    void drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;
    bool drawRibbonMainWindowFrame(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const override;
    void drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const override;
    void drawOptionButton(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;

private:
    // Can return null, so a new override needs the same fallback branch as the others.
    const KVXRibbonStyle* productStyle() const;
};
