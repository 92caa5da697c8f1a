/*
 * Abstract list of drawing operations that lets RibbonStyle hand over ribbon elements without
 * knowing which look paints them. The style translates an element number into one call here and
 * passes the option, painter and widget straight on. It holds no state, and its operations are
 * const, so what a call paints has to follow from its arguments and the implementing object.
 */
#pragma once

#include "HarloRibbonExport.h"

#include <QStyle>

class QPainter;
class QStyleOption;
class QWidget;

namespace HarloRibbon {

// The ribbon elements a paint manager draws. The operations that answer bool draw when they
// answer true and leave the element to the style when false; the others always draw.
class HARLORIBBON_EXPORT RibbonPaintManagerInterface
{
public:
    // Virtual so that an implementation can be deleted through this type.
    virtual ~RibbonPaintManagerInterface() = default;

    virtual void drawRibbonBar(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const = 0;
    virtual void drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const = 0;
    virtual void drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const = 0;
    virtual void drawReducedGroup(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const = 0;
    virtual bool drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const = 0;
    // On false, RibbonStyle carries on to OfficeStyle's drawing of PE_PanelButtonTool.
    virtual bool drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const = 0;
    virtual void drawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const = 0;
    virtual void drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const = 0;
    virtual bool drawRibbonMainWindowFrame(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const = 0;
    virtual bool drawFrameMenu(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const = 0;
    // Reached from RibbonQuickAccessButton::paintEvent through the kit's style directly, since
    // that button's own style sheet would otherwise come between.
    virtual void drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const = 0;
    virtual void drawOptionButton(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const = 0;
    virtual bool drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const = 0;
    virtual bool drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget* widget) const = 0;
    // The element is passed along because a plain QStyleOption doesn't say which way the arrow
    // points.
    virtual bool drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const = 0;
};

} // namespace HarloRibbon
