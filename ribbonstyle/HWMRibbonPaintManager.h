#pragma once

#include "HWMRibbonStyleExport.h"

#include <RibbonPaintManager2013.h>

class HWMRibbonStylePrivate;
class QStyleOptionToolButton;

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
    bool drawIndicatorMenuCheckMark(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const override;
    bool drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const override;

    // The ribbon's surfaces.
    void drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    void drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawReducedGroup(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    bool drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const override;
    void drawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;
    bool drawRibbonMainWindowFrame(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const override;
    void drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const override;
    void drawOptionButton(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;

    // True when the widget carries the framework's marker property.
    static bool isMarked(const QWidget* widget, const char* marker);

    // The two colour sets of tool-button panels: the ribbon's and that of a group shown in a popup.
    enum class PanelColors
    {
        Ribbon,
        PopupGroup
    };
    // Whether a tool button is laid out small (split side by side) rather than large (split one
    // above the other) for the panel colours it is drawn with.
    static bool isSmallButton(const QStyleOptionToolButton* option, const QWidget* widget, PanelColors set);

private:
    const HWMRibbonStylePrivate* theme() const;
    QColor themeColor(const char* key) const;
    QColor themeColor(const QByteArray& key) const { return themeColor(key.constData()); }
    int captionHeight(const QStyleOption* option, const QWidget* widget) const;

    void drawReducedGroupIcon(const QStyleOptionToolButton* option, const QRect& textBand,
                              QPainter* painter) const;
    void drawReducedGroupLabel(const QStyleOptionToolButton* option, const QRect& textBand, QPainter* painter,
                               const QWidget* widget) const;
    void drawReducedGroupArrow(const QStyleOptionToolButton* option, const QPoint& at,
                               QPainter* painter) const;
    void drawGroupPopupButton(const QStyleOption* option, QPainter* painter, const QWidget* group) const;
    void drawLockButton(const QStyleOption* option, QPainter* painter, const QWidget* group) const;
    bool drawTitleButton(const QStyleOptionToolButton* option, QPainter* painter) const;
    bool drawToolButtonPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                             PanelColors set) const;
    void drawSplitPanel(const QStyleOptionToolButton* option, QPainter* painter, const QWidget* widget,
                        PanelColors set) const;
    void drawAutoRaisePanel(const QStyleOptionToolButton* option, QPainter* painter, PanelColors set) const;
    QColor panelColor(PanelColors set, const char* suffix) const;
};
