/*
 * Paints toolbars, menus, the status bar and gallery buttons from theme colours and a small set of
 * drawn glyphs. modifyColors fills the colour table for the current theme, and the painting code
 * looks colours up in it by section and key, so it has to run first. Glyphs start as black shapes
 * in one shared strip; glyph cuts out a cell, mapTo3dColors tints it, and the drawing helpers
 * place it. The methods for style elements return true once they have painted and false when they
 * leave the element alone.
 */
#include "OfficePaintManager2013.h"

#include "CommonStyle.h"
#include "DrawHelpers.h"
#include "OfficeStylePrivate.h"
#include "OfficeThemeColors.h"
#include "RibbonClassNames.h"
#include "StyleColorTable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>
#include <QTransform>
#include <QWidget>

namespace HarloRibbon {

namespace {

constexpr int kSide = OfficePaintManager2013::kGlyphSide;

// Each glyph is a list of filled rectangles inside its 9 by 9 cell.
struct Bar
{
    int x, y, w, h;
};

// Shifts each rectangle to its cell, so cell 2 starts at x = 18. Opaque black is required, since
// mapTo3dColors replaces just black pixels; overlapping rectangles do no harm.
void paintCell(QPainter& p, int cell, std::initializer_list<Bar> bars)
{
    for (const Bar& b : bars)
        p.fillRect(QRect(cell * kSide + b.x, b.y, b.w, b.h), Qt::black);
}

QImage buildStrip()
{
    using G = OfficePaintManager2013;
    QImage strip(kSide * G::GlyphCount, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the ground is cleared before the glyphs go in.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    paintCell(p, G::GlyphArrowDown, {{1, 3, 7, 1}, {2, 4, 5, 1}, {3, 5, 3, 1}, {4, 6, 1, 1}});
    paintCell(
        p, G::GlyphCheck,
        {{1, 4, 1, 2}, {2, 5, 1, 2}, {3, 6, 1, 2}, {4, 5, 1, 2}, {5, 4, 1, 2}, {6, 3, 1, 2}, {7, 2, 1, 2}});
    paintCell(p, G::GlyphMinimize, {{1, 6, 7, 2}});
    paintCell(p, G::GlyphRestore,
              {{3, 1, 5, 1},
               {7, 1, 1, 5},
               {3, 1, 1, 2},
               {6, 5, 1, 1},
               {1, 3, 5, 2},
               {1, 3, 1, 5},
               {5, 3, 1, 5},
               {1, 7, 5, 1}});
    paintCell(p, G::GlyphClose,
              {{1, 1, 2, 1},
               {2, 2, 2, 1},
               {3, 3, 3, 1},
               {4, 4, 1, 1},
               {3, 5, 3, 1},
               {2, 6, 2, 1},
               {1, 7, 2, 1},
               {6, 1, 2, 1},
               {5, 2, 2, 1},
               {5, 6, 2, 1},
               {6, 7, 2, 1}});
    paintCell(p, G::GlyphMaximize, {{1, 1, 7, 2}, {1, 1, 1, 7}, {7, 1, 1, 7}, {1, 7, 7, 1}});
    paintCell(p, G::GlyphArrowRight, {{3, 1, 1, 7}, {4, 2, 1, 5}, {5, 3, 1, 3}, {6, 4, 1, 1}});
    paintCell(p, G::GlyphCustomize, {{2, 2, 5, 1}, {2, 4, 5, 1}, {3, 5, 3, 1}, {4, 6, 1, 1}});
    paintCell(p, G::GlyphOption,
              {{1, 1, 4, 1},
               {1, 1, 1, 4},
               {3, 3, 1, 1},
               {4, 4, 1, 1},
               {5, 5, 1, 1},
               {6, 6, 1, 1},
               {4, 7, 4, 1},
               {7, 4, 1, 4}});
    paintCell(p, G::GlyphLockOpen, {{5, 0, 3, 1}, {4, 1, 1, 1}, {8, 1, 1, 3}, {1, 4, 6, 5}});
    paintCell(p, G::GlyphLockClosed, {{3, 0, 3, 1}, {2, 1, 1, 3}, {6, 1, 1, 3}, {1, 4, 7, 5}});
    paintCell(p, G::GlyphPopup, {{2, 3, 5, 1}, {3, 4, 3, 1}, {4, 5, 1, 1}});
    return strip;
}

} // namespace

OfficePaintManager2013::OfficePaintManager2013(CommonStyle* style) : CommonPaintManager(style) {}

OfficePaintManager2013::~OfficePaintManager2013() = default;

// Asks the style's private object on each call, so no copy of the theme can go stale here. A
// private object of another class gives the default theme.
int OfficePaintManager2013::theme() const
{
    const auto* d = dynamic_cast<const OfficeStylePrivate*>(baseStyle()->stylePrivate());
    return d ? d->theme() : OfficeStylePrivate::kDefaultTheme;
}

// Reads the theme afresh, so a theme change reaches the table through this call, whereas baseColor
// asks for the current theme directly.
void OfficePaintManager2013::modifyColors()
{
    colors().clearTheme();
    OfficeThemeColors::fillOffice(theme(), colors());
}

QColor OfficePaintManager2013::color(const char* section, const char* key) const
{
    return colors().color(QLatin1String(section), QLatin1String(key));
}

QColor OfficePaintManager2013::baseColor(int index) const
{
    return OfficeThemeColors::baseColor(theme(), index);
}

// Runs from the palette's Light colour at the top to its Dark colour at the bottom. With an
// invalid colour, or with both fully transparent, nothing is painted and the ground below stays;
// one transparent end still gives a fade.
void OfficePaintManager2013::fillGradient(QPainter* painter, const QRect& rect, const char* section,
                                          const char* name) const
{
    const QPalette pal = colors().palette(QLatin1String(section), QLatin1String(name));
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    if (!light.isValid() || !dark.isValid() || (light.alpha() == 0 && dark.alpha() == 0))
        return;
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    painter->fillRect(rect, gradient);
}

const QImage& OfficePaintManager2013::glyphStrip()
{
    static const QImage strip = buildStrip();
    return strip;
}

// An index outside the strip gives a null image, which the drawing methods test for before
// painting. Index 3 is cut at x = 27.
QImage OfficePaintManager2013::glyph(int index)
{
    if (index < 0 || index >= GlyphCount)
        return QImage();
    return glyphStrip().copy(index * kSide, 0, kSide, kSide);
}

// Recolours black pixels and keeps their alpha: 0xFF000000 with the colour (60, 60, 60) becomes
// 0xFF3C3C3C. Pixels of another colour and fully transparent ones stay as they are, and the
// colour's own alpha is ignored.
QImage OfficePaintManager2013::mapTo3dColors(const QImage& image, const QColor& color)
{
    // The strip is premultiplied; plain ARGB32 lets the colour channels be replaced without
    // scaling them by alpha. The caller's image is left unchanged.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb to = color.rgb() & 0x00FFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb px = line[x];
            if (qAlpha(px) != 0 && (px & 0x00FFFFFF) == 0)
                line[x] = (px & 0xFF000000) | to;
        }
    }
    return result;
}

OfficePaintManager2013::GlyphState OfficePaintManager2013::stateByColor(const QColor& background)
{
    if (!background.isValid())
        return Normal;
    // A dark background takes the white glyph.
    const int luma = (299 * background.red() + 587 * background.green() + 114 * background.blue()) / 1000;
    // The weights add up to 1000, so luma runs from 0 to 255. Pure red gives 76 and a white glyph,
    // pure green 149 and a dark one.
    return luma < 128 ? Highlighted : Normal;
}

QColor OfficePaintManager2013::glyphColor(GlyphState state)
{
    switch (state) {
    case Disabled:
        return QColor(0xA6, 0xA6, 0xA6);
    case Highlighted:
        return QColor(Qt::white);
    default:
        return QColor(0x3C, 0x3C, 0x3C);
    }
}

// Centres a glyph of the given size in place and scales the cell when size differs from it. The +
// 1 rounds odd spare room up: 9 in a width of 20 starts 6 pixels in.
void OfficePaintManager2013::drawIcon(QPainter* painter, const QRect& place, int glyphIndex, GlyphState state,
                                      const QSize& size) const
{
    const QImage cell = glyph(glyphIndex);
    if (cell.isNull() || !painter || size.isEmpty())
        return;
    const QImage colored = mapTo3dColors(cell, glyphColor(state));
    const QRect target(place.x() + (place.width() - size.width() + 1) / 2,
                       place.y() + (place.height() - size.height() + 1) / 2, size.width(), size.height());
    painter->drawImage(target, colored);
}

void OfficePaintManager2013::drawGlyph(QPainter* painter, const QPoint& topLeft, int glyphIndex,
                                       const QColor& color)
{
    const QImage cell = glyph(glyphIndex);
    if (!cell.isNull() && color.isValid())
        painter->drawImage(topLeft, mapTo3dColors(cell, color));
}

// Turns the tinted cell about itself; quarter turns keep its sides, so centred can place it as if
// unturned. A positive rotation is clockwise, as y grows downwards.
void OfficePaintManager2013::drawGlyphCentred(QPainter* painter, const QRect& rect, int glyphIndex,
                                              const QColor& color, int rotation)
{
    const QImage cell = glyph(glyphIndex);
    if (cell.isNull() || !color.isValid())
        return;
    QImage image = mapTo3dColors(cell, color);
    if (rotation)
        image = image.transformed(QTransform().rotate(rotation));
    painter->drawImage(centred(rect), image);
}

QPoint OfficePaintManager2013::centred(const QRect& rect)
{
    // The ceiling of half the spare room, as the kit's callers place their glyphs.
    const auto half = [](int room) { return room > 0 ? (room + 1) / 2 : room / 2; };
    // QRect::right is left + width - 1, so taking off 8 leaves the width less the glyph's 9
    // pixels. A width of 20 leaves 11 and an offset of 6; a width of 7 leaves -2 and an offset of
    // -1, so the glyph sticks out on both sides.
    return QPoint(rect.left() + half(rect.right() - rect.left() - 8),
                  rect.top() + half(rect.bottom() - rect.top() - 8));
}

bool OfficePaintManager2013::drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    fillGradient(painter, option->rect, "Toolbar", "ToolbarFace");
    // The separator goes on the last row inside the rectangle, after the gradient that would cover
    // it.
    painter->fillRect(QRect(option->rect.left(), option->rect.bottom(), option->rect.width(), 1),
                      color("Toolbar", "ToolbarSeparator"));
    return true;
}

bool OfficePaintManager2013::drawIndicatorDockWidgetResizeHandle(const QStyleOption* option,
                                                                 QPainter* painter, const QWidget*) const
{
    fillGradient(painter, option->rect, "DockingPane", "Splitter");
    return true;
}

bool OfficePaintManager2013::drawPanelMenu(const QStyleOption* option, QPainter* painter,
                                           const QWidget*) const
{
    painter->fillRect(option->rect, color("PopupControl", "BackgroundLight"));
    return true;
}

bool OfficePaintManager2013::drawFrameMenu(const QStyleOption* option, QPainter* painter,
                                           const QWidget*) const
{
    const QColor border = color("Toolbar", "MenuPopupBorder");
    DrawHelpers::draw3dRectEx(painter, option->rect, border, border);
    return true;
}

bool OfficePaintManager2013::drawIndicatorMenuCheckMark(const QStyleOption* option, QPainter* painter,
                                                        const QWidget*) const
{
    const QRect box = option->rect.adjusted(1, 1, -1, -1);
    // The tile and its frame come before the tick, which would be hidden under them. A disabled
    // item gets the grey tick alone.
    if (option->state & QStyle::State_Enabled) {
        painter->fillRect(box, color("Window", "HighlightChecked"));
        DrawHelpers::draw3dRectEx(painter, box, color("Window", "HighlightCheckedBorder"),
                                  color("Window", "HighlightCheckedBorder"));
    }
    drawIcon(painter, option->rect, GlyphCheck, (option->state & QStyle::State_Enabled) ? Normal : Disabled);
    return true;
}

bool OfficePaintManager2013::drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                                                const QWidget*) const
{
    const QRect r = option->rect;
    // An odd row goes to the lower half: a height of 23 splits into 11 and 12, with no gap
    // between.
    const int half = r.height() / 2;
    fillGradient(painter, QRect(r.left(), r.top(), r.width(), half), "StatusBar", "StatusBarFaceTop");
    fillGradient(painter, QRect(r.left(), r.top() + half, r.width(), r.height() - half), "StatusBar",
                 "StatusBarFaceBottom");
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), color("StatusBar", "StatusBarShadow"));
    return true;
}

bool OfficePaintManager2013::drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    const QColor dot = color("Toolbar", "ToolbarGripper");
    const QRect r = option->rect;
    // Rows of 3, 2 and 1 dots, counted from the bottom, form a triangle in the corner. With right
    // and bottom both 99, the first dot is at (95, 95), its neighbour at (91, 95) and the top one
    // at (95, 87).
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3 - row; ++i)
            painter->fillRect(QRect(r.right() - 4 - 4 * i, r.bottom() - 4 - 4 * row, 2, 2), dot);
    }
    return true;
}

// Two cells serve four directions: down and right are drawn as stored, up and left are the same
// cells turned by 180 degrees. Other elements are refused before anything is painted.
bool OfficePaintManager2013::drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option,
                                                QPainter* painter, const QWidget*) const
{
    int rotation = 0;
    int cell = GlyphArrowDown;
    switch (element) {
    case QStyle::PE_IndicatorArrowDown:
        break;
    case QStyle::PE_IndicatorArrowUp:
        rotation = 180;
        break;
    case QStyle::PE_IndicatorArrowRight:
        cell = GlyphArrowRight;
        break;
    case QStyle::PE_IndicatorArrowLeft:
        cell = GlyphArrowRight;
        rotation = 180;
        break;
    default:
        return false;
    }
    // Disabled wins over the rest. An enabled arrow that is both selected and sunken takes its
    // shade from the brightness of baseColor(1); selection alone keeps the normal one.
    GlyphState state = Normal;
    if (!(option->state & QStyle::State_Enabled))
        state = Disabled;
    else if ((option->state & QStyle::State_Selected) && (option->state & QStyle::State_Sunken))
        state = stateByColor(baseColor(1));
    drawGlyphCentred(painter, option->rect, cell, glyphColor(state), rotation);
    return true;
}

bool OfficePaintManager2013::drawMenuSeparator(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return false;
    const QRect r = item->rect;
    if (!item->text.isEmpty()) {
        // A titled separator heads a section of the menu.
        painter->fillRect(r, baseColor(2));
        QFont font = item->font;
        font.setBold(true);
        painter->save();
        painter->setFont(font);
        painter->setPen(color("Ribbon", "MenuPopupText").isValid() ? color("Ribbon", "MenuPopupText")
                                                                   : item->palette.color(QPalette::Text));
        painter->drawText(r.adjusted(6, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          item->text);
        painter->restore();
        return true;
    }
    const int y = r.top() + r.height() / 2 - 1;
    // The line starts beyond the icon column, taken as 16 pixels at least: with maxIconWidth 20 it
    // begins 28 pixels in.
    const int left = r.left() + qMax(item->maxIconWidth, 16) + 8;
    // qMax keeps the width from going negative in a menu narrower than the icon column.
    painter->fillRect(QRect(left, y, qMax(0, r.right() - 2 - left), 1),
                      color("Ribbon", "MenuPopupSeparator"));
    return true;
}

// Tests the parent by class name, so a tool button anywhere else is refused with false; inherits
// also accepts classes derived from the gallery.
bool OfficePaintManager2013::drawGalleryToolButton(const QStyleOption* option, QPainter* painter,
                                                   const QWidget* widget) const
{
    // The scroll buttons at the right of an in-ribbon gallery.
    if (!widget || !widget->parentWidget() || !widget->parentWidget()->inherits(ClassName::RibbonGallery))
        return false;
    const QRect r = option->rect;
    const bool hover = option->state & QStyle::State_MouseOver;
    painter->fillRect(r, hover ? color("Toolbar", "ControlGallerySelected")
                               : color("Toolbar", "ControlGalleryNormal"));
    DrawHelpers::draw3dRectEx(painter, r, color("Toolbar", "ControlGalleryBorder"),
                              color("Toolbar", "ControlGalleryBorder"));
    if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
        // The down arrow is turned clockwise, so 90 degrees point left, 180 up and 270 right.
        const int rotation = button->arrowType == Qt::UpArrow      ? 180
                             : button->arrowType == Qt::LeftArrow  ? 90
                             : button->arrowType == Qt::RightArrow ? 270
                                                                   : 0;
        const bool enabled = option->state & QStyle::State_Enabled;
        // NoArrow would otherwise end up as a down arrow, since its rotation is 0.
        if (button->arrowType != Qt::NoArrow)
            drawGlyphCentred(painter, r, GlyphArrowDown, glyphColor(enabled ? Normal : Disabled), rotation);
    }
    return true;
}

bool OfficePaintManager2013::isTopLevelMenuItemUpperCase(const QWidget*) const
{
    return false;
}

} // namespace HarloRibbon
