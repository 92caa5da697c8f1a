/*
 * Paints the flat ribbon look: menus, tool and status bars, group surfaces, collapsed groups, tabs
 * and the quick access button. Each paint looks colours up by key through themeColor(), which
 * reads the style's private object and gives an invalid colour when there is none; a few frames
 * and fills use the kit's own color() and baseColor() instead. Marker properties on the widget
 * choose between variants of one surface. A collapsed group is painted in stages:
 * drawReducedGroup() works out the text band, the icon is placed above it, and the label positions
 * the arrow by its measured text.
 */
#include "HWMRibbonPaintManager.h"

#include "HWMRibbonPaintHelpers.h"
#include "HWMRibbonStylePrivate.h"

#include <CommonStyle.h>
#include <DrawHelpers.h>
#include <RibbonClassNames.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QWidget>

using HarloRibbon::DrawHelpers;
namespace ClassName = HarloRibbon::ClassName;

using namespace HWMPaint;

HWMRibbonPaintManager::HWMRibbonPaintManager(HarloRibbon::CommonStyle* style)
    : HarloRibbon::RibbonPaintManager2013(style)
{
}

HWMRibbonPaintManager::~HWMRibbonPaintManager() = default;

// Finds the theme table afresh on each call instead of holding a pointer. The result is null when
// there is no base style or when its private object is of another class, so callers that use it
// directly must test it.
const HWMRibbonStylePrivate* HWMRibbonPaintManager::theme() const
{
    return qobject_cast<const HWMRibbonStylePrivate*>(baseStyle() ? baseStyle()->stylePrivate() : nullptr);
}

// Without a theme the result is an invalid QColor, the same value the helpers take as "not set".
// Callers can therefore treat a missing theme and a missing entry alike.
QColor HWMRibbonPaintManager::themeColor(const char* key) const
{
    const HWMRibbonStylePrivate* d = theme();
    return d ? d->color(key) : QColor();
}

// Looks at the widget's own property, not at its ancestors, unlike isInside(). A null widget or a
// property that was never set counts as unmarked, since an invalid QVariant converts to false.
bool HWMRibbonPaintManager::isMarked(const QWidget* widget, const char* marker)
{
    return widget && widget->property(marker).toBool();
}

// Asks through the style's proxy so that a proxy style wrapped around the base style can change
// the metric. drawGroup() and drawReducedGroup() both take the height from here, which keeps the
// caption line and the collapsed text band in step. The base style must exist.
int HWMRibbonPaintManager::captionHeight(const QStyleOption* option, const QWidget* widget) const
{
    return baseStyle()->proxy()->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + 3), option, widget);
}

bool HWMRibbonPaintManager::drawToolBar(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    // The quick access bar keeps the kit's painting; the gradient below is for the other tool
    // bars.
    if (widget && widget->inherits(ClassName::RibbonQuickAccessBar))
        return HarloRibbon::RibbonPaintManager2013::drawToolBar(option, painter, widget);
    const QRect r = option->rect;
    // The gradient covers the top five rows. With top at 10 it runs from y 10 to 14, its stops
    // fall at 11, 12, 13 and 14, and the first row takes the colour of the first stop.
    QLinearGradient gradient(r.left(), r.top(), r.left(), r.top() + 4);
    setStop(gradient, 0.25, themeColor("clrToolBarTopQuarterGradient"));
    setStop(gradient, 0.5, themeColor("clrToolBarTopHalfGradient"));
    setStop(gradient, 0.75, themeColor("clrToolBarTopThree_fourthsGradient"));
    setStop(gradient, 1, themeColor("clrToolBarBottomGradient"));
    if (!gradient.stops().isEmpty())
        painter->fillRect(QRect(QPoint(r.left(), r.top()), QPoint(r.right(), r.top() + 4)), gradient);
    // The rest of the bar continues in the colour of the gradient's last stop, so no seam shows at
    // the sixth row. A bar of five rows or fewer has nothing left here, and fillBetween() then
    // skips the call.
    fillBetween(painter, r.left(), r.top() + 5, r.right(), r.bottom(),
                themeColor("clrToolBarBottomGradient"));
    return true;
}

// Returns true even when the theme has no colour for the handle; nothing is painted then and the
// kit's version is not called.
bool HWMRibbonPaintManager::drawIndicatorDockWidgetResizeHandle(const QStyleOption* option, QPainter* painter,
                                                                const QWidget*) const
{
    fillRect(painter, option->rect, themeColor("clrIndicatorDockWidgetResizeHandleBackground"));
    return true;
}

// A menu counts as a ribbon menu when it or any ancestor is the ribbon bar, and then uses its own
// fill key. If the chosen key is not set, the kit paints the panel, so a menu is not left without
// a background.
bool HWMRibbonPaintManager::drawPanelMenu(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const QColor fill = themeColor(isInside(widget, ClassName::RibbonBar) ? "clrRibbonBarMenuBackground"
                                                                          : "clrMenuBackground");
    if (!fill.isValid())
        return HarloRibbon::RibbonPaintManager2013::drawPanelMenu(option, painter, widget);
    painter->fillRect(option->rect, fill);
    return true;
}

// Picks one of three frames by marker. A page's system popup gets the kit's border and a filled
// interior, the system popup bar gets a double frame, and other menus get a single border from the
// theme.
bool HWMRibbonPaintManager::drawFrameMenu(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const QRect r = option->rect;
    if (isMarked(widget, "HWMRibbonPageSystemPopup")) {
        const QColor border = color("Toolbar", "MenuPopupBorder");
        DrawHelpers::draw3dRectEx(painter, r, border, border);
        // The fill is inset by one pixel on each side so that it does not cover the border just
        // drawn.
        painter->fillRect(r.adjusted(1, 1, -1, -1), baseColor(3));
    } else if (!isMarked(widget, "HWMRibbonSystemPopupBar")) {
        const QColor border =
            themeColor(isInside(widget, ClassName::RibbonBar) ? "clrRibbonBarMenuBorder" : "clrMenuBorder");
        // A theme without a menu border keeps the kit's frame rather than none.
        if (!border.isValid())
            return HarloRibbon::RibbonPaintManager2013::drawFrameMenu(option, painter, widget);
        DrawHelpers::draw3dRectEx(painter, r, border, border);
    } else {
        const QColor frame = themeColor("clrHWMRibbonSystemPopupBarFrame");
        DrawHelpers::draw3dRectEx(painter, r, frame, frame);
        painter->setPen(themeColor("clrHWMRibbonSystemPopupBarInnerFrame"));
        painter->setBrush(Qt::NoBrush);
        // drawRect() with a one-pixel pen reaches one pixel beyond the rectangle's right and
        // bottom, hence the 2 there against 1 at the left and top. For a frame over 0..99 the
        // rectangle is 1..97 and the outline lands on 1 and 98, just inside the outer frame.
        painter->drawRect(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 2, r.bottom() - 2)));
    }
    return true;
}

bool HWMRibbonPaintManager::drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    fillRect(painter, option->rect, themeColor("clrStatusBarBackground"));
    return true;
}

// Builds a triangle of six 2x2 dots against the bottom right corner: three in the lowest row, then
// two, then one. The step of 3 leaves a one-pixel gap. With right at 99 the lowest row starts its
// dots at x 94, 91 and 88.
bool HWMRibbonPaintManager::drawSizeGrip(const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    const QColor dot = themeColor("clrRightBottonCornerGrip");
    const QRect r = option->rect;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i)
            fillRect(painter, QRect(r.right() - 5 - 3 * i, r.bottom() - 5 - 3 * row, 2, 2), dot);
    return true;
}

// Handles two kinds of separator: one with text becomes a filled heading, one without becomes a
// thin line. An option that is not a menu item returns false with nothing painted.
bool HWMRibbonPaintManager::drawMenuSeparator(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return false;
    const QRect r = option->rect;
    const bool systemBar = isMarked(widget, "HWMRibbonSystemPopupBar");
    if (!item->text.isEmpty()) {
        painter->fillRect(r, baseColor(2));
        QFont font = item->font;
        font.setWeight(75);
        // Font and pen are changed for the heading alone; the restore keeps them from reaching the
        // items painted next.
        painter->save();
        painter->setFont(font);
        const bool enabled = item->state & QStyle::State_Enabled;
        const QColor text = themeColor(enabled ? "clrMenuItemEnabledText" : "clrMenuItemNotEnabledText");
        // Without a theme colour the text comes from the item's palette, from the Disabled group
        // when the item is disabled, so the heading stays readable under an incomplete theme.
        painter->setPen(text.isValid() ? text
                                       : item->palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                             QPalette::Text));
        painter->drawText(r.adjusted(3, 0, -3, -3), Qt::TextSingleLine | Qt::AlignVCenter, item->text);
        painter->restore();
        return true;
    }
    // The system popup bar uses the ordinary menu separator colour even when it sits inside the
    // ribbon bar.
    const bool ribbon = isInside(widget, ClassName::RibbonBar) && !systemBar;
    const QColor line = themeColor(ribbon ? "clrRibbonBarMenuitemSeparator" : "clrMenuitemSeparator");
    // A theme without a separator colour keeps the kit's line rather than none.
    if (!line.isValid())
        return HarloRibbon::RibbonPaintManager2013::drawMenuSeparator(option, painter, widget);
    const int y = r.top() + r.height() / 2 - 1;
    // In the system popup bar the line is pushed out past the item on both sides. For an item at x
    // 0 with width 100 an ordinary line runs from 2 to 96, while in the system bar x becomes -3
    // and w 109, so it runs from -1 to 102.
    const int x = r.left() - (systemBar ? 3 : 0);
    const int w = r.width() + (systemBar ? 9 : 0);
    painter->save();
    drawLine(painter, line, x + 2, y, x + w - 4, y);
    painter->restore();
    return true;
}

// Paints a coloured strip along the top and then an optional picture near the right edge. Options
// below version 1 and a missing theme leave the bar untouched.
void HWMRibbonPaintManager::drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    if (option->version < 1)
        return;
    const HWMRibbonStylePrivate* d = theme();
    if (!d)
        return;
    const QRect r = option->rect;
    // The configured height counts rows, so the inclusive bottom is one less: a height of 4 at top
    // 0 fills rows 0 to 3. A height of 0 puts the bottom above the top and fillBetween() draws
    // nothing.
    fillBetween(painter, r.left(), r.top(), r.right(), r.top() + d->integer("nRibbonBarTopHeight") - 1,
                d->color("clrRibbonBarTop"));
    const QPixmap& picture = d->ribbonBarBackImage();
    if (picture.isNull())
        return;
    const int height = d->integer("nRibbonBarBackImageHeight");
    const int right = r.right() - d->integer("nRibbonBarBackImageToRightDistance");
    // The picture is placed by its right edge and keeps its width. With the bar's right at 999, a
    // distance of 10 and a picture 200 wide, it covers x 790 to 989. A height of -1 keeps the
    // picture's own height; another value stretches or squeezes it vertically.
    painter->drawPixmap(QRect(right - picture.width() + 1, r.top(), picture.width(),
                              height == -1 ? picture.height() : height),
                        picture);
}

// Paints the background behind the groups as a vertical gradient, then lines at the top and
// bottom. The lines come last because the gradient fills the whole rectangle and would cover them.
void HWMRibbonPaintManager::drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const QRect r = option->rect;
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    setStop(gradient, 0, themeColor("clrRibbonBarBackgroundtop"));
    setStop(gradient, 0.5, themeColor("clrRibbonBarBackgroundmiddle"));
    setStop(gradient, 1, themeColor("clrRibbonBarBackgroundbottom"));
    if (!gradient.stops().isEmpty())
        painter->fillRect(r, gradient);
    painter->save();
    // Popups use their own colours and lines over the full width; in the bar both lines stop one
    // column short of the right edge.
    if (isMarked(widget, "VNLPopupRibbonGroup") || isMarked(widget, "VNLRibbonReducedPopup")) {
        drawLine(painter, themeColor("clrPopGroupTopBorder"), r.left(), r.top(), r.right(), r.top());
        drawLine(painter, themeColor("clrPopGroupBottomBorder"), r.left(), r.bottom(), r.right(), r.bottom());
    } else {
        drawLine(painter, themeColor("clrGroupsBottomLine"), r.right() - 1, r.bottom(), r.left(), r.bottom());
        drawLine(painter, themeColor("clrGroupsTopLine"), r.left(), r.top(), r.right() - 1, r.top());
    }
    painter->restore();
}

// Paints one group's surface in a form chosen by marker, tested in order: popup, bottom part of a
// reduced group, top part (which gets nothing), and otherwise the right-hand separator of a group
// in the bar. The caption height measured from the bottom edge decides where the caption area
// begins.
void HWMRibbonPaintManager::drawGroup(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const QRect rect = option->rect;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const int c = captionHeight(option, widget);
    painter->save();
    if (isMarked(widget, "VNLPopupRibbonGroup") || isMarked(widget, "VNLRibbonReducedPopup")) {
        drawLine(painter, themeColor("clrPopGroupLeftBorder"), l, t, l, b);
        drawLine(painter, themeColor("clrPopGroupRightBorder"), r, t, r, b);
        // With bottom at 99 and a caption height of 17 the split line is on row 82, the body fill
        // ends on row 81 and the caption fill covers rows 84 to 98. Row 83 is left as it was. All
        // these start one pixel inside the side borders, so they do not overwrite them.
        drawLine(painter, themeColor("clrPopGroupSplitBorder"), l + 1, b - c, r - 1, b - c);
        fillBetween(painter, l + 1, t + 1, r - 1, b - c - 1, themeColor("clrPopGroupBackground"));
        fillBetween(painter, l + 1, b - c + 2, r - 1, b - 1, themeColor("clrPopGroupBottomBackground"));
    } else if (isMarked(widget, "VNLReduedGroupWidgetBottom")) {
        const QColor separator = themeColor("clrReduedGroupWidgetSeparator");
        drawLine(painter, separator, l, t, r, t);
        // The line sits directly above the caption fill, which starts at the next row and runs to
        // the bottom edge inclusive.
        drawLine(painter, separator, l, b - c - 2, r, b - c - 2);
        fillBetween(painter, l, b - c - 1, r, b, themeColor("clrReduedGroupWidgetOptionButtonBackground"));
    } else if (!isMarked(widget, "VNLReduedGroupWidgetTop")) {
        // The separator at the group's right edge: a fading middle column between two light ones.
        QLinearGradient gradient(0, t, 0, b + 2);
        setStop(gradient, 0, themeColor("clrGroupSplitLinetop"));
        setStop(gradient, 1, themeColor("clrGroupSplitLinebottom"));
        if (!gradient.stops().isEmpty())
            painter->fillRect(QRect(QPoint(r - 1, t), QPoint(r - 1, b + 2)), gradient);
        const QColor side = themeColor("clrGroupSplitLineBothSide");
        // The side columns are at right - 2 and right, around the middle one at right - 1. Like it
        // they run two rows past the group's bottom, as far as the painter's clip allows.
        fillRect(painter, QRect(QPoint(r - 2, t), QPoint(r - 2, b + 2)), side);
        fillRect(painter, QRect(QPoint(r, t), QPoint(r, b + 2)), side);
    }
    painter->restore();
}

// Paints a group collapsed to a single button: body, separator, icon, then label with arrow. It
// needs a tool button option and the theme; without either, nothing is drawn.
void HWMRibbonPaintManager::drawReducedGroup(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const HWMRibbonStylePrivate* d = theme();
    if (!button || !d)
        return;
    const QRect rect = button->rect;
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // The HasMenu feature is what this code reads as "popup open". It wins over hover here and
    // again in drawReducedGroupArrow(), so body and arrow change colour together.
    const bool open = button->features & QStyleOptionToolButton::HasMenu;
    const bool hover = button->state & QStyle::State_MouseOver;
    painter->save();
    // One-pixel borders and lines stay crisp without antialiasing.
    painter->setRenderHint(QPainter::Antialiasing, false);

    // The body: the popup's colours while it is open, the hover colours under the mouse.
    const QRect body(QPoint(l, t), QPoint(r - 5, b));
    const QColor fill = themeColor(open    ? "clrReducedGroupPopUpBackground"
                                   : hover ? "clrReducedGroupHoverBackground"
                                           : "");
    const QColor border = themeColor(open    ? "clrReducedGroupPopUpBorder"
                                     : hover ? "clrReducedGroupHoverBorder"
                                             : "");
    fillRect(painter, body, fill);
    DrawHelpers::draw3dRectEx(painter, body, border, border);
    // The body ends at right - 5 and the separator stands at right - 1, so three columns stay
    // clear between them.
    drawLine(painter, themeColor("clrRibbonGroupSeparator"), r - 1, t, r - 1, b);

    // The text band over the caption: two rows of the kit's controls, less the caption's own room.
    const int c = captionHeight(option, widget);
    // The maximum keeps a row at 22 pixels or more. A row height of 20 gives 22 * 2 - 17 = 27, one
    // of 23 gives 24 * 2 - 17 = 31.
    const int h = qMax(d->rowHeight(widget) + 1, 22) * 2 - 17;
    // Both corners are inclusive, so the band is h + 1 rows high. With bottom at 99, a caption of
    // 17 and h of 27 it covers rows 57 to 84. The icon and the label get the same band, which
    // keeps them from being laid out against different limits.
    const QRect band(QPoint(l + 4, b + 2 - c - h), QPoint(r - 4, b + 2 - c));
    drawReducedGroupIcon(button, band, painter);
    drawReducedGroupLabel(button, band, painter, widget);
    painter->restore();
}

void HWMRibbonPaintManager::drawReducedGroupIcon(const QStyleOptionToolButton* option, const QRect& textBand,
                                                 QPainter* painter) const
{
    if (option->icon.isNull())
        return;
    const QRect rect = option->rect;
    const QStyle::State state = option->state;
    // The Active picture needs both hover and auto-raise; a button that is hovered but not
    // auto-raised shows the Normal one. Disabled comes first, whatever else is set.
    const QIcon::Mode mode = !(state & QStyle::State_Enabled) ? QIcon::Disabled
                             : ((state & QStyle::State_MouseOver) && (state & QStyle::State_AutoRaise))
                                 ? QIcon::Active
                                 : QIcon::Normal;
    const QPixmap pixmap = option->icon.pixmap(option->iconSize.boundedTo(rect.size()), mode,
                                               (state & QStyle::State_On) ? QIcon::On : QIcon::Off);
    if (pixmap.isNull())
        return;
    // Layout is in logical pixels, so a high-density pixmap is divided by its ratio first: 32
    // pixels at ratio 2 count as 16 and go into the box below. Ratios under 1 are treated as 1.
    const QSize size = pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
    if (size.width() < 20) {
        // A small icon sits in a box so that the button keeps the weight of a large one.
        const int left = rect.left() + (rect.width() - size.width() - 10) / 2;
        // The box is ten columns wider and eleven rows higher than the icon. For a 16x16 icon in a
        // button 60 wide at the origin, left is 17, the box covers x 17 to 42 and y 5 to 31, and
        // the icon lands at 22, 10.
        const QRect box(QPoint(left, rect.top() + 5),
                        QPoint(left + size.width() + 9, rect.top() + size.height() + 15));
        painter->fillRect(box, baseColor(4));
        const QColor edge = color("Ribbon", "MenuPopupSeparator");
        DrawHelpers::draw3dRectEx(painter, box, edge, edge);
        painter->drawPixmap(box.left() + (box.width() - size.width()) / 2,
                            box.top() + (box.height() - size.height()) / 2, pixmap);
        return;
    }
    // A large icon stands centred over the text band.
    const int above = qMax(0, textBand.top() - rect.top());
    painter->drawPixmap(rect.left() + (rect.width() - size.width()) / 2,
                        rect.top() + qMax(0, (above - size.height()) / 2), pixmap);
}

// Writes the caption on one or two lines, as splitString() divides it, and places the arrow by the
// result: in the middle of the band under a single line, or right after the text of the second.
void HWMRibbonPaintManager::drawReducedGroupLabel(const QStyleOptionToolButton* option, const QRect& band,
                                                  QPainter* painter, const QWidget* widget) const
{
    const QStyle* style = baseStyle()->proxy();
    int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignHCenter;
    // Hiding the mnemonic removes the underline while the ampersand is still left out of the text.
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget))
        flags |= Qt::TextHideMnemonic;
    QPalette palette = option->palette;
    const QColor text = themeColor("clrReducedGroupText");
    // Works on a copy of the palette, so the option stays unchanged. Setting the role without a
    // group covers enabled and disabled alike; drawItemText() is then told to use that role.
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    const bool enabled = option->state & QStyle::State_Enabled;

    QString first, second;
    HarloRibbon::CommonStyle::splitString(option->text, first, second);
    // Rounding up keeps the two lines from overlapping. A band on rows 57 to 84 splits into 57..70
    // and 71..84; with an odd height, 57 to 83, the lines get 57..69 and 71..83 and row 70 stays
    // free.
    const int half = (band.height() + 1) / 2;
    QRect firstRect = band;
    if (!second.isEmpty())
        firstRect.setBottom(band.bottom() - half);
    style->drawItemText(painter, firstRect, flags, palette, enabled, first, QPalette::WindowText);
    if (second.isEmpty()) {
        drawReducedGroupArrow(
            option, QPoint(band.left() - 4 + (band.width() + 1) / 2, (band.top() + band.bottom()) / 2),
            painter);
        return;
    }
    // The second line and the arrow after it are centred together, so the arrow never covers the text.
    QRect secondRect = band;
    secondRect.setTop(band.top() + half);
    // Measured with the mnemonic flag, so an ampersand that is not shown does not widen the text
    // and push the arrow away.
    const int textWidth = option->fontMetrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, second).width();
    const int pair = textWidth + 1 + kGlyphSide;
    // A pair wider than the band starts at its left edge instead of further left. The left edge
    // must be set before the width, since setLeft() keeps the right edge and so changes the width.
    secondRect.setLeft(band.left() + qMax(0, (band.width() - pair) / 2));
    secondRect.setWidth(textWidth);
    style->drawItemText(painter, secondRect, flags, palette, enabled, second, QPalette::WindowText);
    // The arrow begins one pixel after the text, in the same pair width that was centred above.
    // For a second line on rows 71 to 84 its top is 71 + 1 + (84 - 71 - 8) / 2 = 74.
    drawReducedGroupArrow(option,
                          QPoint(secondRect.left() + textWidth + 1,
                                 secondRect.top() + 1 + (band.bottom() - secondRect.top() - 8) / 2),
                          painter);
}

// Draws the arrow with its top left corner at the given point. A disabled button takes the kit's
// disabled icon without asking the theme; otherwise the open, hover or normal colour is used, and
// the kit's normal icon stands in when that colour is not set.
void HWMRibbonPaintManager::drawReducedGroupArrow(const QStyleOptionToolButton* option, const QPoint& at,
                                                  QPainter* painter) const
{
    const QRect cell(at, QSize(kGlyphSide, kGlyphSide));
    if (!(option->state & QStyle::State_Enabled)) {
        drawIcon(painter, cell, GlyphArrowDown, Disabled);
        return;
    }
    const char* key = (option->features & QStyleOptionToolButton::HasMenu)
                          ? "clrReducedGroupPopUpIndicatorArrowDown"
                      : (option->state & QStyle::State_MouseOver) ? "clrReducedGroupHoverIndicatorArrowDown"
                                                                  : "clrReducedGroupIndicatorArrowDown";
    const QColor arrow = themeColor(key);
    if (arrow.isValid())
        drawGlyph(painter, at, GlyphArrowDown, arrow);
    else
        drawIcon(painter, cell, GlyphArrowDown, Normal);
}

// Outlines the selected tab with rounded upper corners; other tabs are handed to
// fillRibbonTabControl().
void HWMRibbonPaintManager::drawTabShape(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (!(option->state & QStyle::State_Selected)) {
        fillRibbonTabControl(option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    // The path is built from the origin and moved into place by translate(). w is the width less
    // one and h the full height: a tab 60 by 24 gives 59 and 24.
    const int w = r.right() - r.left();
    const int h = r.bottom() + 1 - r.top();
    QPainterPath path;
    path.moveTo(3, 0);
    // Each corner is a quarter of a 6x6 circle, so its radius is 3. This arc goes from (3, 0) to
    // (0, 3); the right one starts at (w + 1, 3) and ends at (w - 2, 0), from where the top edge
    // closes the outline.
    path.arcTo(0, 0, 6, 6, 90, 90);
    path.lineTo(0, h);
    path.lineTo(w, h);
    path.lineTo(w + 1, 3);
    path.arcTo(w - 5, 0, 6, 6, 0, 90);
    path.lineTo(3, 0);
    painter->save();
    painter->translate(r.topLeft());
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QColor border = themeColor("clrTabShapeBorder");
    const QColor fill = themeColor("clrTabShapeBackground");
    // An unset border or fill turns off just that part, since a pen or brush made from an invalid
    // colour would not do so.
    painter->setPen(border.isValid() ? QPen(border) : QPen(Qt::NoPen));
    painter->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter->drawPath(path);
    painter->restore();
}

// Selected wins over hover when choosing the text colour; an unset colour leaves the option's
// palette in charge. The text is converted to upper case at paint time, so the header's own string
// is not altered.
void HWMRibbonPaintManager::drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header)
        return;
    const QStyle::State state = option->state;
    const QColor textColor = themeColor((state & QStyle::State_Selected)    ? "clrTabShapeSelectedText"
                                        : (state & QStyle::State_MouseOver) ? "clrTabShapeHoverText"
                                                                            : "clrTabShapeNormalText");
    const QString text = isTopLevelMenuItemUpperCase(widget) ? header->text.toUpper() : header->text;
    const QStyle* style = baseStyle()->proxy();
    int flags = int(header->textAlignment) | Qt::TextShowMnemonic;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget))
        flags |= Qt::TextHideMnemonic;
    QPalette palette = option->palette;
    if (textColor.isValid())
        palette.setColor(QPalette::WindowText, textColor);
    style->drawItemText(painter, option->rect, flags, palette, state & QStyle::State_Enabled, text,
                        QPalette::WindowText);
}

bool HWMRibbonPaintManager::drawRibbonMainWindowFrame(const QStyleOption*, QPainter*, const QWidget*) const
{
    // The window manager draws the frame on this platform.
    return false;
}

// Pressed wins over hover, and in the idle state the arrow is drawn without a background. The
// border depends on the fill: with no fill colour set, no border appears either.
void HWMRibbonPaintManager::drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                                                  const QWidget*) const
{
    const QRect r = option->rect;
    QColor fill;
    QColor border;
    if (option->state & QStyle::State_Sunken) {
        fill = themeColor("clrQuickAccessButtonPressedBackGround");
        border = themeColor("clrToolButtonPressedBorder");
    } else if (option->state & QStyle::State_MouseOver) {
        fill = themeColor("clrQuickAccessButtonHoverBackground");
        border = themeColor("clrToolButtonBorder");
    }
    if (fill.isValid()) {
        painter->save();
        painter->setPen(border.isValid() ? QPen(border) : QPen(Qt::NoPen));
        painter->setBrush(fill);
        // The rectangle is one pixel smaller at the right and bottom because the pen adds that
        // pixel back, which keeps the outline inside the button.
        painter->drawRect(QRect(QPoint(r.left(), r.top()), QPoint(r.right() - 1, r.bottom() - 1)));
        painter->restore();
    }
    // Comes last so that the hover or pressed fill does not cover the glyph.
    drawGlyph(painter, centred(r), GlyphCustomize, themeColor("clrQuickAccessButtonArrowDown"));
}
