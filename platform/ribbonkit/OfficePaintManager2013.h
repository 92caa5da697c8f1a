#pragma once

#include "CommonPaintManager.h"
#include "HarloRibbonExport.h"
#include "OfficePaintManagerInterface.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

namespace HarloRibbon {

// The kit's office look: menus, check marks, arrows, status bar, size grip, tool bars, drawn
// with the theme's colours and the kit's glyph strip (9 by 9 cells, drawn in black and
// recoloured when drawn).
class HARLORIBBON_EXPORT OfficePaintManager2013 : public CommonPaintManager,
                                                  public OfficePaintManagerInterface
{
    Q_OBJECT
public:
    enum Glyph
    {
        GlyphArrowDown = 0,
        GlyphCheck = 2,
        GlyphMinimize = 3,
        GlyphRestore = 4,
        GlyphClose = 5,
        GlyphMaximize = 6,
        GlyphArrowRight = 14,
        GlyphCustomize = 29,
        GlyphOption = 35,
        GlyphLockOpen = 38,
        GlyphLockClosed = 39,
        GlyphPopup = 40,
        GlyphCount = 41
    };
    enum GlyphState
    {
        Normal = 0,
        Disabled = 1,
        Highlighted = 3
    };
    static constexpr int kGlyphSide = 9;

    explicit OfficePaintManager2013(CommonStyle* style);
    ~OfficePaintManager2013() override;

    void modifyColors() override;

    // OfficePaintManagerInterface
    bool drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawIndicatorDockWidgetResizeHandle(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const override;
    bool drawPanelMenu(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawFrameMenu(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawIndicatorMenuCheckMark(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const override;
    bool drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const override;
    bool drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    bool drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const override;
    bool drawMenuSeparator(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override;

    virtual bool drawGalleryToolButton(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const;
    virtual bool isTopLevelMenuItemUpperCase(const QWidget* widget) const;

    // Base colours 1 to 4 of the current theme.
    QColor baseColor(int index) const;
    // Glyphs: the strip, one cell, a cell recoloured, and a cell drawn in a state's colour,
    // scaled to size and centred in place.
    static const QImage& glyphStrip();
    static QImage glyph(int index);
    static QImage mapTo3dColors(const QImage& image, const QColor& color);
    static GlyphState stateByColor(const QColor& background);
    static QColor glyphColor(GlyphState state);
    void drawIcon(QPainter* painter, const QRect& place, int glyph, GlyphState state,
                  const QSize& size = QSize(kGlyphSide, kGlyphSide)) const;
    // A cell recoloured and drawn with its top-left corner at the point.
    static void drawGlyph(QPainter* painter, const QPoint& topLeft, int glyph, const QColor& color);
    // A cell recoloured, turned by a multiple of 90 degrees and centred in the rectangle.
    static void drawGlyphCentred(QPainter* painter, const QRect& rect, int glyph, const QColor& color,
                                 int rotation = 0);
    // Where a 9 by 9 glyph lies centred in a rectangle.
    static QPoint centred(const QRect& rect);

protected:
    int theme() const;
    QColor color(const char* section, const char* key) const;
    void fillGradient(QPainter* painter, const QRect& rect, const char* section, const char* name) const;
};

} // namespace HarloRibbon
