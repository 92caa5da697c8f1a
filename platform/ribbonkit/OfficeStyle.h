#pragma once

#include "CommonStyle.h"
#include "HarloRibbonExport.h"

namespace HarloRibbon {

class OfficeStylePrivate;

// The office look: menus, status bar, tool bars, arrows and check marks through the office paint
// manager, in one of the kit's colour themes.
class HARLORIBBON_EXPORT OfficeStyle : public CommonStyle
{
    Q_OBJECT
public:
    enum Theme
    {
        Office2010Silver = 5,
        Office2010Blue = 6,
        // The flat theme the main program installs.
        ProgramTheme = 8
    };

    OfficeStyle();
    ~OfficeStyle() override;

    // Switches the colours and repaints every widget of this style; an unknown number keeps
    // the current theme.
    void setTheme(int theme);
    int theme() const;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;

    // The title row of a ribbon or a window: true when drawn.
    virtual bool drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

protected:
    OfficeStylePrivate* officePrivate() const;
    // After the colours changed, before the widgets repaint.
    virtual void colorsChanged();
};

} // namespace HarloRibbon
