/*
 * Lets a style hand its menu, bar, grip and arrow drawing to a paint manager whose class it does
 * not know. OfficeStylePrivate finds this interface by a dynamic cast from the current paint
 * manager, and OfficeStyle then calls one method per style element. The methods are const, so
 * drawing must not depend on changing the manager.
 */
#pragma once

#include "HarloRibbonExport.h"

#include <QStyle>

class QPainter;
class QStyleOption;
class QWidget;

namespace HarloRibbon {

// The office elements a paint manager draws. Each answers true when it drew and false to let
// the style's own drawing take the element.
class HARLORIBBON_EXPORT OfficePaintManagerInterface
{
public:
    virtual ~OfficePaintManagerInterface() = default;

    // OfficeStyle calls this for both PE_PanelToolBar and CE_ToolBar, so an implementation must
    // accept the option of either.
    virtual bool drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const = 0;
    virtual bool drawIndicatorDockWidgetResizeHandle(const QStyleOption* option, QPainter* painter,
                                                     const QWidget* widget) const = 0;
    virtual bool drawPanelMenu(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const = 0;
    virtual bool drawFrameMenu(const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const = 0;
    virtual bool drawIndicatorMenuCheckMark(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const = 0;
    virtual bool drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const = 0;
    virtual bool drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget* widget) const = 0;
    // One method serves the four arrow directions, so the element must be passed along to tell
    // them apart.
    virtual bool drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const = 0;
    virtual bool drawMenuSeparator(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const = 0;
};

} // namespace HarloRibbon
