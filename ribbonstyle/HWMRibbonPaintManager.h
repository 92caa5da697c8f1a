#pragma once

#include "HWMRibbonStyleExport.h"

#include <RibbonPaintManager2013.h>

class HWMRibbonStylePrivate;

// The flat look of the ribbon's surfaces: every colour comes from the style's theme table, so a
// theme file changes the bar, groups, tabs, menus, status bar and tool panels at the next paint.
class HWMRIBBONSTYLE_EXPORT HWMRibbonPaintManager : public HarloRibbon::RibbonPaintManager2013
{
    Q_OBJECT
public:
    explicit HWMRibbonPaintManager(HarloRibbon::CommonStyle* style);
    ~HWMRibbonPaintManager() override;

    void modifyColors() override;

    // Menus, indicators and panels.
    bool drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawIndicatorDockWidgetResizeHandle(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const override;
    bool drawPanelMenu(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawFrameMenu(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const override;
    bool drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawMenuSeparator(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;

    // The ribbon's surfaces.
    void drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    void drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;
    bool drawRibbonMainWindowFrame(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const override;
    void drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const override;

    // True when the widget carries the framework's marker property.
    static bool isMarked(const QWidget* widget, const char* marker);

private:
    const HWMRibbonStylePrivate* theme() const;
    QColor themeColor(const char* key) const;
    int captionHeight(const QStyleOption* option, const QWidget* widget) const;
};
