/*
 * Paints the ribbon's parts: the bar, groups, tabs, title buttons, quick access and option
 * buttons, and the backstage menu. Colours are asked for by section and name, and modifyColors
 * adds the ribbon's own to the table. Button backgrounds mostly run through fillRibbonButton,
 * which picks a highlight from the state and leaves the drawing to fillHighlight. Glyphs are drawn
 * after the background, in a state chosen to read on it. Several methods handle a ribbon case
 * first and pass the rest to OfficePaintManager2013.
 */
#include "RibbonPaintManager2013.h"

#include "CommonStyle.h"
#include "DrawHelpers.h"
#include "OfficeThemeColors.h"
#include "RibbonClassNames.h"
#include "RibbonStylePrivate.h"
#include "RibbonWidgetContext.h"
#include "StyleColorTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>
#include <QStyleOptionMenuItem>
#include <QStyleOptionTab>
#include <QTransform>
#include <QWidget>

namespace HarloRibbon {

namespace {

} // namespace

RibbonPaintManager2013::RibbonPaintManager2013(CommonStyle* style) : OfficePaintManager2013(style) {}

RibbonPaintManager2013::~RibbonPaintManager2013() = default;

void RibbonPaintManager2013::modifyColors()
{
    // The base class goes first, so a ribbon colour written afterwards stands if both set the same
    // entry.
    OfficePaintManager2013::modifyColors();
    OfficeThemeColors::fillRibbon(theme(), colors());
}

// Fills the inside, one pixel in from each edge, with the gradient called name, and then frames
// rect in the colour called border. Both names are looked up in the "Window" section, so a name
// from the "Ribbon" section does not belong here.
void RibbonPaintManager2013::fillHighlight(QPainter* painter, const QRect& rect, const char* name,
                                           const char* border) const
{
    fillGradient(painter, rect.adjusted(1, 1, -1, -1), "Window", name);
    const QColor b = color("Window", border);
    DrawHelpers::draw3dRectEx(painter, rect, b, b);
}

void RibbonPaintManager2013::drawRibbonBar(const QStyleOption* option, QPainter* painter,
                                           const QWidget*) const
{
    if (!option || option->version < 1)
        return;
    painter->fillRect(option->rect, color("Ribbon", "RibbonFace"));
}

void RibbonPaintManager2013::drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                                              const QWidget*) const
{
    const QRect r = option->rect;
    // Both ends share the same x, so the gradient runs straight down.
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, color("Ribbon", "GroupsFaceTop"));
    gradient.setColorAt(1, color("Ribbon", "GroupsFaceBottom"));
    painter->fillRect(r, gradient);
    const QColor border = color("Ribbon", "GroupsBorder");
    DrawHelpers::draw3dRectEx(painter, r, border, border);
}

void RibbonPaintManager2013::drawGroup(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const QRect r = option->rect;
    // The same group widget is a child of the page normally and a window of its own when popped
    // up; only the popup gets a face and a full frame, while the child draws just its separator.
    if (widget && widget->isWindow()) {
        // A reduced group open as a popup.
        painter->fillRect(r, color("Ribbon", "GroupPopupFace"));
        const QColor border = color("Ribbon", "GroupsBorder");
        DrawHelpers::draw3dRectEx(painter, r, border, border);
        return;
    }
    // A one-pixel line in the last column, 3 pixels short at top and bottom: a group 90 high gets
    // a line of 84. qMax keeps the height from going negative for a group under 6 pixels.
    painter->fillRect(QRect(r.right(), r.top() + 3, 1, qMax(0, r.height() - 6)),
                      color("Ribbon", "GroupSeparator"));
}

// Draws the button that stands for a whole group: highlight, separator, icon, then one or two
// lines of text with a down arrow. Each step places itself from the one before, as textTop depends
// on the icon and the arrow on the text. Options other than a tool button's are ignored.
void RibbonPaintManager2013::drawReducedGroup(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!button)
        return;
    const QRect r = button->rect;
    const bool enabled = button->state & QStyle::State_Enabled;
    // HasMenu is read here as the open state rather than as the presence of a menu. An open group
    // is drawn pressed, and this takes precedence over hover.
    const bool open = button->features & QStyleOptionToolButton::HasMenu;
    const bool hover = button->state & QStyle::State_MouseOver;
    if (enabled && open)
        fillHighlight(painter, r.adjusted(0, 0, -1, -1), "HighlightPressed", "HighlightPressedBorder");
    else if (enabled && hover)
        fillHighlight(painter, r.adjusted(0, 0, -1, -1), "HighlightSelected", "HighlightSelectedBorder");
    painter->fillRect(QRect(r.right(), r.top() + 3, 1, qMax(0, r.height() - 6)),
                      color("Ribbon", "GroupSeparator"));

    // The group's icon, boxed when it is small.
    const QSize iconSize = button->iconSize.isValid() ? button->iconSize : QSize(32, 32);
    const QPixmap pixmap = button->icon.pixmap(iconSize, enabled ? QIcon::Normal : QIcon::Disabled);
    // The size in logical pixels: a 64-pixel pixmap with a device pixel ratio of 2 counts as 32.
    // Centring with the raw size would shift the icon on high-density screens.
    const QSize drawn =
        pixmap.isNull() ? QSize() : pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
    // Room is kept for the requested icon size even if the pixmap is smaller or null, so the text
    // of neighbouring groups stays level. With the default 32 the text starts at 6 + 32 + 4 = 42
    // below the top.
    int textTop = r.top() + 6 + iconSize.height() + 4;
    if (!pixmap.isNull()) {
        // A narrow icon gets a box with 5 pixels of padding on each side, so a 16-pixel icon sits
        // in a box of 26.
        if (drawn.width() < 20) {
            const QRect box(r.left() + (r.width() - drawn.width()) / 2 - 5, r.top() + 5, drawn.width() + 10,
                            drawn.height() + 10);
            painter->fillRect(box, baseColor(4));
            const QColor edge = color("Ribbon", "MenuPopupSeparator");
            DrawHelpers::draw3dRectEx(painter, box, edge, edge);
            painter->drawPixmap(box.left() + 5, box.top() + 5, pixmap);
            // The box may reach below the room kept for the icon. With an icon size of 16 that
            // room ends at 26, but the box's bottom row is at 30, so the text moves down to 35.
            textTop = qMax(textTop, box.bottom() + 5);
        } else {
            painter->drawPixmap(r.left() + (r.width() - drawn.width()) / 2, r.top() + 6, pixmap);
        }
    }

    QString first, second;
    CommonStyle::splitString(button->text, first, second);
    const QFontMetrics fm = button->fontMetrics;
    const int line = fm.height();
    QPalette pal = button->palette;
    // drawItemText takes its colour from the palette by role, so the ribbon's text colour is set
    // in a copy of the option's palette.
    pal.setColor(QPalette::WindowText, color("Ribbon", "RibbonText"));
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    QStyle* style = baseStyle();
    const QRect firstRect(r.left() + 2, textTop, r.width() - 4, line);
    style->drawItemText(painter, firstRect, flags, pal, enabled, first, QPalette::WindowText);
    QPoint arrow;
    // The arrow follows the second line of text if there is one; otherwise it stands alone,
    // centred where that line would be.
    if (!second.isEmpty()) {
        const int w = fm.horizontalAdvance(second);
        // The second line is narrower than the first to leave room for the arrow on its right.
        const QRect secondRect(r.left() + 2, textTop + line, r.width() - 13, line);
        style->drawItemText(painter, secondRect, flags, pal, enabled, second, QPalette::WindowText);
        // The text is centred, so it ends half its width right of the centre. In a button 60 wide
        // at x 0, secondRect has its centre at 25, and a text 20 wide puts the arrow at 25 + 10 +
        // 3 = 38.
        arrow = QPoint(secondRect.center().x() + w / 2 + 3, textTop + line + (line - kGlyphSide) / 2 + 1);
    } else {
        arrow = QPoint(r.left() + (r.width() - kGlyphSide) / 2, textTop + line + (line - kGlyphSide) / 2);
    }
    drawIcon(painter, QRect(arrow, QSize(kGlyphSide, kGlyphSide)), GlyphArrowDown,
             enabled ? Normal : Disabled);
    Q_UNUSED(widget);
}

bool RibbonPaintManager2013::drawToolBar(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    // The quick access bar sits on the title row and shows it through.
    if (widget && widget->inherits(ClassName::RibbonQuickAccessBar))
        return true;
    return OfficePaintManager2013::drawToolBar(option, painter, widget);
}

bool RibbonPaintManager2013::drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                                                 const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!button)
        return false;
    // The class name is compared exactly, so a class derived from the title button does not take
    // this branch, unlike the inherits tests elsewhere.
    if (widget && qstrcmp(widget->metaObject()->className(), ClassName::RibbonTitleButton) == 0) {
        drawTitleButton(button, painter, widget);
        return true;
    }
    if (!widget || widget->inherits(ClassName::RibbonBackstageButton) ||
        !RibbonWidgetContext::isRibbonControl(widget))
        return false;
    // The result is ignored on purpose of the return below: an idle or disabled ribbon button
    // paints nothing, yet true is still returned, so it stays flat.
    fillRibbonButton(option, painter, widget);
    return true;
}

void RibbonPaintManager2013::drawTitleButton(const QStyleOptionToolButton* option, QPainter* painter,
                                             const QWidget* widget) const
{
    int cell = GlyphArrowDown;
    int rotation = 0;
    bool close = false;
    // The sub-control tells which button this is, not which part is active. Any other value, or
    // several flags together, falls to the default and keeps the plain down arrow.
    switch (option->activeSubControls) {
    case QStyle::SC_TitleBarCloseButton:
        cell = GlyphClose;
        close = true;
        break;
    case QStyle::SC_TitleBarMaxButton:
        cell = GlyphMaximize;
        break;
    case QStyle::SC_TitleBarMinButton:
        cell = GlyphMinimize;
        break;
    case QStyle::SC_TitleBarNormalButton:
        cell = GlyphRestore;
        break;
    case QStyle::SC_TitleBarShadeButton:
        rotation = 180; // the ribbon folds up
        break;
    default:
        break;
    }
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool pressed = option->state & QStyle::State_Sunken;
    const bool hover = option->state & QStyle::State_MouseOver;
    // On the ribbon's tab row the glyph takes the colour that reads on the row.
    const bool onBar =
        widget && widget->parentWidget() && widget->parentWidget()->inherits(ClassName::RibbonBar);
    // Disabled is tested first, so a disabled button keeps its grey glyph on the ribbon's row too.
    // This choice is replaced below once a highlight is painted, as the glyph then has another
    // background.
    GlyphState state = !enabled ? Disabled : onBar ? stateByColor(color("Ribbon", "RibbonFace")) : Normal;
    if (enabled && (pressed || hover)) {
        // The close button uses its own fixed reds instead of the colour table, so they are the
        // same in every theme.
        if (close) {
            painter->fillRect(option->rect, pressed ? QColor(0xF1, 0x70, 0x7A) : QColor(0xE8, 0x11, 0x23));
            state = Highlighted;
        } else {
            fillHighlight(painter, option->rect.adjusted(0, 0, -1, -1),
                          pressed ? "HighlightPressed" : "HighlightSelected",
                          pressed ? "HighlightPressedBorder" : "HighlightSelectedBorder");
            state = stateByColor(pressed ? baseColor(1) : color("Window", "HighlightSelected"));
        }
    }
    drawGlyphCentred(painter, option->rect, cell, glyphColor(state), rotation);
}

// Paints the background for the button's state and returns whether it painted one. Pressed goes
// before checked, and checked before hover; a checked button under the mouse takes the pressed
// fill but keeps the checked border. A disabled button gets no background, even when checked.
bool RibbonPaintManager2013::fillRibbonButton(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const QStyle::State state = option->state;
    if (!(state & QStyle::State_Enabled))
        return false;
    const QRect r = option->rect.adjusted(0, 0, -1, -1);
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool split = button && (button->features & QStyleOptionToolButton::MenuButtonPopup);
    const bool pressed = state & QStyle::State_Sunken;
    const bool checked = state & QStyle::State_On;
    const bool hover = state & QStyle::State_MouseOver;
    if (pressed)
        fillHighlight(painter, r, "HighlightPressed", "HighlightPressedBorder");
    else if (checked)
        fillHighlight(painter, r, hover ? "HighlightPressed" : "HighlightChecked", "HighlightCheckedBorder");
    else if (hover)
        fillHighlight(painter, r, "HighlightSelected", "HighlightSelectedBorder");
    else
        return false;
    // The proxy is asked for the menu part, so an outer style that overrides subControlRect also
    // decides where the dividing line goes.
    if (split && hover && baseStyle()) {
        // The part under the mouse stands out from the other.
        const QRect menu = baseStyle()->proxy()->subControlRect(QStyle::CC_ToolButton, button,
                                                                QStyle::SC_ToolButtonMenu, widget);
        const QColor line = color("Window", "HighlightSelectedBorder");
        // A menu part that starts clearly below the top lies under the button part and gets a
        // horizontal line; otherwise it lies beside it and gets a vertical one. With r at 0,0, a
        // menu part at y 40 puts the line at y 39, and one at x 30, y 0 puts it at x 29.
        if (menu.isValid() && menu.top() > r.top() + 2)
            painter->fillRect(QRect(r.left() + 1, menu.top() - 1, r.width() - 1, 1), line);
        else if (menu.isValid())
            painter->fillRect(QRect(menu.left() - 1, r.top() + 1, 1, r.height() - 1), line);
    }
    return true;
}

// Draws the hover look of a tab that is not selected, and nothing in other states. The frame has a
// left, top and right edge but no bottom one, so the tab stays open towards the page.
void RibbonPaintManager2013::fillRibbonTabControl(const QStyleOption* option, QPainter* painter,
                                                  const QWidget*) const
{
    if (!(option->state & QStyle::State_MouseOver) || !(option->state & QStyle::State_Enabled))
        return;
    const QRect r = option->rect.adjusted(0, 1, -1, 0);
    painter->fillRect(r, color("Ribbon", "TabHighlightFace"));
    const QColor border = color("Ribbon", "TabBorder");
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), border);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), border);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), border);
}

void RibbonPaintManager2013::drawTabShape(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    if (!(option->state & QStyle::State_Selected)) {
        fillRibbonTabControl(option, painter, widget);
        return;
    }
    const QRect r = option->rect.adjusted(0, 1, -1, 0);
    QPainterPath path;
    // The path is left open at the bottom: fillPath closes it for filling, but drawPath strokes
    // only the segments given, so no line separates the selected tab from its page. The two curves
    // round the top corners by 2 pixels.
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + 2);
    path.quadTo(r.left(), r.top(), r.left() + 2, r.top());
    path.lineTo(r.right() - 2, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + 2);
    path.lineTo(r.right(), r.bottom() + 1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(path, color("Ribbon", "TabSelectedFace"));
    painter->setPen(QPen(color("Ribbon", "TabBorder"), 1));
    // With antialiasing, a one-pixel pen on whole coordinates is spread over two pixel rows; half
    // a pixel of offset keeps the border sharp. The fill is done before the shift so it stays on
    // the whole-pixel edges.
    painter->translate(0.5, 0.5);
    painter->drawPath(path);
    painter->restore();
}

void RibbonPaintManager2013::drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header)
        return;
    // Selected is tested before hover, so the current tab does not change its text colour under
    // the mouse.
    const char* key = (header->state & QStyle::State_Selected)    ? "TabSelectedText"
                      : (header->state & QStyle::State_MouseOver) ? "TabHighlightText"
                                                                  : "TabNormalText";
    QPalette pal = header->palette;
    pal.setColor(QPalette::WindowText, color("Ribbon", key));
    const QString text = isTopLevelMenuItemUpperCase(widget) ? header->text.toUpper() : header->text;
    int flags = int(header->textAlignment) | Qt::TextShowMnemonic;
    // The ampersand is still removed from the text; only the underline is left out when the style
    // does not show shortcuts.
    if (!baseStyle()->styleHint(QStyle::SH_UnderlineShortcut, header, widget))
        flags |= Qt::TextHideMnemonic;
    baseStyle()->drawItemText(painter, header->rect, flags, pal, header->state & QStyle::State_Enabled, text,
                              QPalette::WindowText);
}

bool RibbonPaintManager2013::drawRibbonMainWindowFrame(const QStyleOption*, QPainter*, const QWidget*) const
{
    return false; // the window manager draws the frame here
}

bool RibbonPaintManager2013::drawFrameMenu(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    return OfficePaintManager2013::drawFrameMenu(option, painter, widget);
}

void RibbonPaintManager2013::drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                                                   const QWidget* widget) const
{
    // The glyph is drawn whether or not a highlight was painted, and after it, since the fill
    // would cover it.
    fillRibbonButton(option, painter, widget);
    const bool enabled = option->state & QStyle::State_Enabled;
    drawIcon(painter, option->rect, GlyphCustomize, enabled ? Normal : Disabled);
}

void RibbonPaintManager2013::drawOptionButton(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const bool active = option->state & (QStyle::State_MouseOver | QStyle::State_Sunken);
    fillRibbonButton(option, painter, widget);
    GlyphState state = Normal;
    // Disabled goes before active, so a disabled button under the mouse keeps the disabled glyph,
    // in line with fillRibbonButton painting no highlight for it.
    if (!(option->state & QStyle::State_Enabled))
        state = Disabled;
    else if (active)
        state = stateByColor(baseColor(1));
    drawIcon(painter, option->rect, GlyphOption, state);
}

bool RibbonPaintManager2013::drawPanelStatusBar(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    return OfficePaintManager2013::drawPanelStatusBar(option, painter, widget);
}

bool RibbonPaintManager2013::drawSizeGrip(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    return OfficePaintManager2013::drawSizeGrip(option, painter, widget);
}

bool RibbonPaintManager2013::drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option,
                                                QPainter* painter, const QWidget* widget) const
{
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    // Only an enabled down arrow directly on the ribbon bar is handled here; disabled arrows,
    // other directions and arrows deeper in the widget tree go to the base class.
    if (parent && parent->inherits(ClassName::RibbonBar) && (option->state & QStyle::State_Enabled) &&
        element == QStyle::PE_IndicatorArrowDown) {
        // On the tab row the arrow takes the glyph colour that reads on the row.
        drawIcon(painter, QRect(centred(option->rect), QSize(kGlyphSide, kGlyphSide)), GlyphArrowDown,
                 stateByColor(color("Ribbon", "RibbonFace")));
        return true;
    }
    return OfficePaintManager2013::drawIndicatorArrow(element, option, painter, widget);
}

bool RibbonPaintManager2013::drawRibbonBackstageMenu(const QStyleOption* option, QPainter* painter,
                                                     const QWidget*) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return false;
    const bool enabled = item->state & QStyle::State_Enabled;
    // The highlight follows the selected state, which menus set for keyboard and mouse alike; a
    // disabled item gets none even when selected.
    if (enabled && (item->state & QStyle::State_Selected))
        fillHighlight(painter, item->rect.adjusted(0, 0, -1, -1), "HighlightSelected",
                      "HighlightSelectedBorder");
    // The pen and font are set for this item only, and restoring them keeps them from leaking into
    // what is painted next.
    painter->save();
    painter->setPen(enabled ? color("Ribbon", "MenuPopupText") : glyphColor(Disabled));
    painter->setFont(item->font);
    painter->drawText(item->rect.adjusted(12, 0, -4, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, item->text);
    painter->restore();
    return true;
}

} // namespace HarloRibbon
