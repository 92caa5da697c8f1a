/*
 * Declares the object that paints the ribbon's elements. RibbonStyle doesn't paint these itself:
 * its drawPrimitive and drawControl pick an operation by element number and call it through
 * RibbonPaintManagerInterface. The other base, OfficePaintManager2013, brings operations such as
 * the gallery tool button's, so an instance can be reached by either type. The virtuals declared
 * after the interface's own aren't part of it, so RibbonStyle calls fillRibbonButton and
 * drawRibbonBackstageMenu only after a dynamic_cast to this class. The QObject base has to stay
 * first in the base list, as moc requires.
 */
#pragma once

#include "HarloRibbonExport.h"
#include "OfficePaintManager2013.h"
#include "RibbonPaintManagerInterface.h"

class QStyleOptionToolButton;

namespace HarloRibbon {

// The kit's ribbon look: the bar, its tabs, the page area and groups, reduced groups, buttons,
// title-row buttons and the quick access bar's customise button.
class HARLORIBBON_EXPORT RibbonPaintManager2013 : public OfficePaintManager2013,
                                                  public RibbonPaintManagerInterface
{
    Q_OBJECT
public:
    explicit RibbonPaintManager2013(CommonStyle* style);
    ~RibbonPaintManager2013() override;

    void modifyColors() override;

    // RibbonPaintManagerInterface
    void drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    void drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawReducedGroup(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    bool drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    // A false answer sends RibbonStyle::drawPrimitive on to OfficeStyle, which then draws the
    // panel its own way; answer true when nothing more should be painted under the label.
    bool drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const override;
    void drawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    // Shape and label answer to two control elements, CE_RibbonTab and CE_RibbonTabLabel, so
    // neither can count on painter state left behind by the other.
    void drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;
    bool drawRibbonMainWindowFrame(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const override;
    bool drawFrameMenu(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const override;
    void drawOptionButton(const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const override;
    bool drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const override;
    bool drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const override;

    // The highlight of a ribbon button in its state; false when the state shows none.
    virtual bool fillRibbonButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    // An unselected tab (hover highlight only).
    virtual void fillRibbonTabControl(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const;
    // A command of the backstage view's menu.
    virtual bool drawRibbonBackstageMenu(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const;

private:
    // Takes the tool button option type, so a caller that holds the plain QStyleOption of the
    // public operations has to cast it first.
    void drawTitleButton(const QStyleOptionToolButton* option, QPainter* painter,
                         const QWidget* widget) const;
    void fillHighlight(QPainter* painter, const QRect& rect, const char* name, const char* border) const;
};

} // namespace HarloRibbon
