// The paint manager's check marks, indicator arrows, group corner buttons, title-bar buttons and
// tool-button panels.
#include "HWMRibbonPaintManager.h"

#include "HWMRibbonPaintHelpers.h"

#include <CommonStyle.h>
#include <DrawHelpers.h>
#include <RibbonClassNames.h>
#include <RibbonGroup.h>

#include <QByteArray>
#include <QIcon>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

using HarloRibbon::DrawHelpers;
namespace ClassName = HarloRibbon::ClassName;
using namespace HWMPaint;

namespace {

// The paint manager's own arrows are used where this returns true; drawIndicatorArrow hands every
// other widget to the 2013 base manager. The marker test covers a popup that has neither a ribbon
// group nor a ribbon bar around it.
bool isRibbonWidget(const QWidget* widget)
{
    return isInside(widget, ClassName::RibbonGroup) || isInside(widget, ClassName::RibbonBar) ||
           (widget && widget->inherits(ClassName::RibbonBackstageButton)) ||
           HWMRibbonPaintManager::isMarked(widget, "HWMRibbonPageSystemPopup");
}

// The outline lies on the rectangle's outermost pixels.
void fillAndOutline(QPainter* painter, const QRect& rect, const QColor& fill, const QColor& border)
{
    // The fill goes first because it covers the whole rectangle, edge pixels included; drawn
    // second it would wipe out the outline.
    fillRect(painter, rect, fill);
    DrawHelpers::draw3dRectEx(painter, rect, border, border);
}

// The states a tool-button panel is drawn by.
struct PanelState
{
    // State_MouseOver and State_Sunken describe the whole button, while activeSubControls tells
    // which half is meant. With the pointer on the menu half, hovered and menuHover are true and
    // buttonHover is false. None of the hover or press flags takes State_Enabled into account, so
    // the panel code has to test enabled itself.
    explicit PanelState(const QStyleOptionToolButton* option)
    {
        const QStyle::State s = option->state;
        enabled = s & QStyle::State_Enabled;
        checked = s & QStyle::State_On;
        hovered = s & QStyle::State_MouseOver;
        pressed = s & QStyle::State_Sunken;
        buttonHover = hovered && (option->activeSubControls & QStyle::SC_ToolButton);
        menuHover = hovered && (option->activeSubControls & QStyle::SC_ToolButtonMenu);
        menuPressed = pressed && (option->activeSubControls & QStyle::SC_ToolButtonMenu);
    }
    bool enabled, checked, hovered, pressed, buttonHover, menuHover, menuPressed;
};

} // namespace

bool HWMRibbonPaintManager::drawIndicatorMenuCheckMark(const QStyleOption* option, QPainter* painter,
                                                       const QWidget*) const
{
    // The mark is taken as 10 pixels high, so it sits a pixel lower than a centred glyph.
    const QRect r = option->rect;
    // The glyph is placed by its top-left corner. In a 19 by 21 rectangle at (0, 0), right() is 18
    // and bottom() is 20, so the free space is 10 both ways, half of it is 5, and the mark starts
    // at (5, 6).
    drawGlyph(painter,
              QPoint(r.left() + ceilHalf(r.right() - r.left() - 8),
                     r.top() + 1 + ceilHalf(r.bottom() - r.top() - 10)),
              GlyphCheck, themeColor("clrIndicatorMenuCheckMark"));
    return true;
}

bool HWMRibbonPaintManager::drawIndicatorArrow(QStyle::PrimitiveElement element, const QStyleOption* option,
                                               QPainter* painter, const QWidget* widget) const
{
    // This test comes before all the special cases, so none of the theme's arrow glyphs below can
    // reach a widget outside the ribbon.
    if (!isRibbonWidget(widget))
        return OfficePaintManager2013::drawIndicatorArrow(element, option, painter, widget);
    const QStyle::State state = option->state;
    if (element == QStyle::PE_IndicatorArrowDown && qobject_cast<const QToolButton*>(widget)) {
        // A tool button within a tab bar keeps the base arrow even when that tab bar belongs to
        // the ribbon.
        if (isInside(widget, "QTabBar"))
            return OfficePaintManager2013::drawIndicatorArrow(element, option, painter, widget);
        // Disabled is tested first, so a disabled button that still carries the selected and
        // sunken flags looks disabled. Selected without sunken falls through to the themed glyph,
        // as the middle case needs both flags.
        if (!(state & QStyle::State_Enabled))
            drawIcon(painter, option->rect, GlyphArrowDown, Disabled);
        else if ((state & QStyle::State_Selected) && (state & QStyle::State_Sunken))
            drawIcon(painter, option->rect, GlyphArrowDown, stateByColor(baseColor(1)));
        else
            drawGlyph(painter, centred(option->rect), GlyphArrowDown, themeColor("clrIndicatorArrowDown"));
        return true;
    }
    if (element == QStyle::PE_IndicatorArrowRight &&
        (isMarked(widget, "HWMRibbonSystemPopupBar") || isMarked(widget, "HWMRibbonPageSystemPopup"))) {
        drawGlyph(painter, centred(option->rect), GlyphArrowRight,
                  themeColor("clrHWMRibbonSystemPopupBarIndicatorArrow"));
        return true;
    }
    return OfficePaintManager2013::drawIndicatorArrow(element, option, painter, widget);
}

// The look depends on the button's parent, not on the button itself: the parent's marker
// properties choose between the popup opener, the pin and the plain corner button. The markers are
// looked up by string, so a spelling such as "VNLReduedGroupWidgetBottom" must stay the same here
// and wherever the property is set.
void HWMRibbonPaintManager::drawOptionButton(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const QWidget* group = widget ? widget->parentWidget() : nullptr;
    if (isMarked(group, "VNLRibbonGroup")) {
        drawGroupPopupButton(option, painter, group);
        return;
    }
    if (isMarked(group, "VNLPopupRibbonGroup") || isMarked(group, "VNLReduedGroupWidgetBottom") ||
        isMarked(group, "VNLRibbonReducedPopup")) {
        drawLockButton(option, painter, group);
        return;
    }
    // The background has to be painted before the glyph, which is drawn over the same rectangle.
    fillRibbonButton(option, painter, widget);
    const QStyle::State state = option->state;
    GlyphState glyphState = Normal;
    // Disabled outranks hover and press, so a pointer over a disabled button does not change its
    // glyph.
    if (!(state & QStyle::State_Enabled))
        glyphState = Disabled;
    else if (state & (QStyle::State_MouseOver | QStyle::State_Sunken))
        glyphState = stateByColor(baseColor(1));
    drawIcon(painter, option->rect, GlyphOption, glyphState);
}

// The button that opens a group's popup: a frame, the group's title and the popup glyph after it.
void HWMRibbonPaintManager::drawGroupPopupButton(const QStyleOption* option, QPainter* painter,
                                                 const QWidget* group) const
{
    const auto* ribbonGroup = qobject_cast<const HarloRibbon::RibbonGroup*>(group);
    // The title is read from the group, so a parent that carries the marker but is not a
    // RibbonGroup gets nothing painted.
    if (!ribbonGroup)
        return;
    const QStyle::State state = option->state;
    const bool enabled = state & QStyle::State_Enabled;
    const bool hovered = state & QStyle::State_MouseOver;
    const bool pressed = state & QStyle::State_Sunken;
    // After the translate below, the button's pixels run from 0 to w and from 0 to h, so w and h
    // are the last column and row rather than the size. The lines of the frame can therefore use
    // them directly.
    const int w = option->rect.width() - 1;
    const int h = option->rect.height() - 1;
    painter->save();
    painter->translate(option->rect.topLeft());
    // One-pixel lines at whole coordinates stay sharp without antialiasing; with it they would be
    // spread over two pixel rows or columns.
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (enabled) {
        // The pressed frame needs the pointer over the button as well; pressed with the pointer
        // moved off gives the plain frame. The word is put in the middle of the key, so hovering
        // looks up "clrPopGroupButtonHoverBorder" and "clrPopGroupButtonHoverBackground".
        const char* look = (hovered && pressed) ? "Pressed" : hovered ? "Hover" : "";
        const QColor border = themeColor(QByteArray("clrPopGroupButton") + look + "Border");
        const QColor fill = themeColor(QByteArray("clrPopGroupButton") + look + "Background");
        // Frame and fill come as a pair: a theme that sets just one of the two colours gets
        // neither.
        if (border.isValid() && fill.isValid()) {
            painter->setPen(QPen(border, 1));
            painter->drawLine(0, 0, w, 0);
            painter->drawLine(w, 0, w, h);
            painter->drawLine(w, h, 0, h);
            painter->drawLine(0, h, 0, 0);
            fillBetween(painter, 1, 1, w - 1, h - 1, fill);
        }
    }
    const QString title = ribbonGroup->title();
    const QColor text = themeColor("clrGroupTitleText");
    painter->setPen(text.isValid() ? text : option->palette.color(QPalette::ButtonText));
    // The title is centred in the room left of the glyph's square, so that the glyph, whose square
    // starts where a title centred there ends, never covers the title's last letters.
    painter->drawText(QRect(QPoint(0, 0), QPoint(w - h - 1, h)), 32900, title);
    // Unlike the frame, the indicator goes by the pressed flag alone, whether or not the pointer
    // is still over the button.
    const char* indicator = !enabled  ? "clrPopGroupButtonIndicatorUnenable"
                            : pressed ? "clrPopGroupButtonIndicatorPressed"
                            : hovered ? "clrPopGroupButtonIndicatorHover"
                                      : "clrPopGroupButtonIndicator";
    // The glyph is centred in a square of the button's height that follows the title.
    const int textWidth = painter->fontMetrics().size(Qt::TextHideMnemonic, title).width();
    // With w = 100, h = 24 and a title 40 wide, the title is centred in 76 pixels and runs from 18
    // to 58. The square starts at (40 + 100 - 24) / 2 = 58, and an 8-pixel glyph centred in its 24
    // pixels lands at x = 66, y = 8.
    drawGlyph(painter, QPoint((textWidth + w - h) / 2 + ceilHalf(h - 8), ceilHalf(h - 8)), GlyphPopup,
              themeColor(indicator));
    painter->restore();
}

// The pin of a group shown in a popup: closed while the popup is pinned open.
void HWMRibbonPaintManager::drawLockButton(const QStyleOption* option, QPainter* painter,
                                           const QWidget* group) const
{
    if (!qobject_cast<const HarloRibbon::RibbonGroup*>(group))
        return;
    const QStyle::State state = option->state;
    const bool enabled = state & QStyle::State_Enabled;
    const bool hovered = state & QStyle::State_MouseOver;
    const bool pressed = state & QStyle::State_Sunken;
    // A disabled pin has no frame or fill, just its glyph.
    if (enabled) {
        const char* look = (hovered && pressed) ? "Pressed" : hovered ? "Hover" : "";
        const QColor border = themeColor(QByteArray("clrPopGroupLockButton") + look + "Border");
        const QColor fill = themeColor(QByteArray("clrPopGroupLockButton") + look + "Background");
        if (border.isValid() && fill.isValid())
            fillAndOutline(painter, option->rect, fill, border);
    }
    // Hover and press are looked at before the enabled flag here, the reverse of the order in
    // drawOptionButton.
    const GlyphState glyphState = (hovered || pressed) ? stateByColor(baseColor(1))
                                  : enabled            ? Normal
                                                       : Disabled;
    // Open or closed comes from a property of the group, not from the button's checked state.
    // Setting a dynamic property does not repaint anything by itself, so whoever changes it must
    // also update the button.
    drawIcon(painter, option->rect,
             isMarked(group, "VNLPopupRibbonGroupLocked") ? GlyphLockClosed : GlyphLockOpen, glyphState);
}

// The tests run from the most specific to the most general: backstage button, parent marker, title
// button, then the ordinary ribbon panel. A title button inside a marked popup group is thus drawn
// as a popup-group tool button. The result is false where nothing was painted.
bool HWMRibbonPaintManager::drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    if (widget && widget->inherits(ClassName::RibbonBackstageButton))
        return RibbonPaintManager2013::drawPanelButtonTool(option, painter, widget);
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (isMarked(parent, "VNLPopupRibbonGroup") || isMarked(parent, "VNLReduedGroupWidgetBottom"))
        return drawToolButtonPanel(option, painter, widget, PanelColors::PopupGroup);
    if (widget && widget->inherits(ClassName::RibbonTitleButton)) {
        // Only the kit's own title buttons; a class built on them draws itself.
        if (qstrcmp(widget->metaObject()->className(), ClassName::RibbonTitleButton) != 0)
            return false;
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        return button && drawTitleButton(button, painter);
    }
    return drawToolButtonPanel(option, painter, widget, PanelColors::Ribbon);
}

bool HWMRibbonPaintManager::drawTitleButton(const QStyleOptionToolButton* option, QPainter* painter) const
{
    int glyph = 0;
    // For title buttons activeSubControls says which button this is, not which part is hovered.
    // The switch compares the whole value, so no flag or several flags together end in the default
    // case and nothing is painted.
    switch (option->activeSubControls) {
    case QStyle::SC_TitleBarCloseButton:
        glyph = GlyphClose;
        break;
    case QStyle::SC_TitleBarMaxButton:
        glyph = GlyphMaximize;
        break;
    case QStyle::SC_TitleBarMinButton:
        glyph = GlyphMinimize;
        break;
    case QStyle::SC_TitleBarNormalButton:
        glyph = GlyphRestore;
        break;
    default:
        return false;
    }
    const QStyle::State state = option->state;
    const bool pressed = state & QStyle::State_Sunken;
    const bool hovered = state & QStyle::State_MouseOver;
    // At rest the glyph stands alone, with no background of its own, so whatever lies behind the
    // button shows through.
    if (!pressed && !hovered) {
        drawIcon(painter, option->rect, glyph, (state & QStyle::State_Enabled) ? Normal : Disabled);
        return true;
    }
    const bool close = glyph == GlyphClose;
    // Pressed wins over hovered. The close button has its own pair of fill colours and a
    // highlighted icon; the other three share one pair and take their glyph colour from the theme.
    const char* fill = close ? (pressed ? "clrCloseButtonPressDown" : "clrCloseButtonhighlight")
                             : (pressed ? "clrToolButtonPressDown" : "clrToolButtonhighlight");
    fillRect(painter, option->rect, themeColor(fill));
    if (close)
        drawIcon(painter, option->rect, glyph, Highlighted);
    else
        drawGlyph(painter, centred(option->rect), glyph, themeColor("clrCustomToolButton"));
    return true;
}

QColor HWMRibbonPaintManager::panelColor(PanelColors set, const char* suffix) const
{
    // The prefix selects the colour set and the suffix the state: "Checked" becomes
    // "clrToolButtonChecked" on the ribbon and "clrPopGroupToolButtonChecked" in a popup group.
    // Suffixes are pieces of theme keys, so odd spellings such as "HigtLight" have to be kept as
    // the theme has them.
    return themeColor(QByteArray(set == PanelColors::Ribbon ? "clrToolButton" : "clrPopGroupToolButton") +
                      suffix);
}

// Decides where a split button's menu part lies: at the right for a small button, at the bottom
// for a large one. drawSplitPanel builds both of its rectangles on this answer.
bool HWMRibbonPaintManager::isSmallButton(const QStyleOptionToolButton* option, const QWidget* widget,
                                          PanelColors set)
{
    const QRect r = option->rect;
    const auto* group =
        qobject_cast<const HarloRibbon::RibbonGroup*>(enclosing(widget, ClassName::RibbonGroup));
    // The height limit is 35 on the ribbon and 33 in a popup group, and a group that groups its
    // controls counts as small at any height. This is the answer for all widgets that are not a
    // RibbonButton, and the fallback where the icon cannot decide.
    bool small =
        r.height() < (set == PanelColors::Ribbon ? 35 : 33) || (group && group->isControlsGrouping());
    if (!widget || !widget->inherits(ClassName::RibbonButton) || r.right() < r.left() || r.bottom() < r.top())
        return small;
    const QList<QSize> sizes = option->icon.availableSizes(QIcon::Normal, QIcon::Off);
    // An icon with one size or none says nothing about which layout was meant.
    if (sizes.size() <= 1)
        return small;
    // The largest icon that fits the button's shorter side tells its layout.
    const int u = qMin(r.width(), r.height());
    QSize best;
    for (const QSize& s : sizes)
        if (s.width() * s.height() < u * u &&
            (!best.isValid() || s.width() * s.height() > best.width() * best.height()))
            best = s;
    const bool underIcon = option->toolButtonStyle == Qt::ToolButtonTextUnderIcon;
    if (!best.isValid())
        return underIcon ? true : small;
    // The icon may supply less than the size asked for, so the height really available is tested.
    // With text under the icon, anything below 32 means small; with the other styles any non-empty
    // icon does.
    const QSize actual = option->icon.actualSize(best, QIcon::Normal, QIcon::Off);
    return underIcon ? actual.height() < 32 : actual.height() != 0;
}

bool HWMRibbonPaintManager::drawToolButtonPanel(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget, PanelColors set) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!button)
        return false;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The split test comes first, so an auto-raise button with a menu part still gets the two-part
    // panel.
    if (button->features & QStyleOptionToolButton::MenuButtonPopup) {
        drawSplitPanel(button, painter, widget, set);
    } else if (button->state & QStyle::State_AutoRaise) {
        drawAutoRaisePanel(button, painter, set);
    } else {
        // PE_PanelButtonCommand expects a push-button option, so the shared fields are copied into
        // one. What a tool button has beyond them, such as its active sub-controls, is not passed
        // on.
        QStyleOptionButton push;
        push.rect = button->rect;
        push.state = button->state;
        push.palette = button->palette;
        push.direction = button->direction;
        push.fontMetrics = button->fontMetrics;
        baseStyle()->proxy()->drawPrimitive(QStyle::PE_PanelButtonCommand, &push, painter, widget);
    }
    painter->restore();
    return true;
}

void HWMRibbonPaintManager::drawSplitPanel(const QStyleOptionToolButton* option, QPainter* painter,
                                           const QWidget* widget, PanelColors set) const
{
    const PanelState s(option);
    const QRect r = option->rect;
    const bool underIcon = option->toolButtonStyle == Qt::ToolButtonTextUnderIcon;
    // The size comes through the proxy, so the painted border between the halves follows the same
    // geometry that the style reports for the menu part.
    const QSize menu = baseStyle()
                           ->proxy()
                           ->subControlRect(QStyle::CC_ToolButton, option, QStyle::SC_ToolButtonMenu, widget)
                           .size();
    QRect main;
    QPoint split;
    // `main` is the button half and `split` the corner the menu half is measured from. For a small
    // button with right() = 59 and a menu 15 wide, main ends at 44, split.x is 43 and the menu
    // fill starts at 43 + 2 = 45. For a large one with bottom() = 69 and a menu 30 high, main ends
    // at row 37 and the menu fill starts at row 38.
    if (isSmallButton(option, widget, set)) {
        main = QRect(r.topLeft(), QPoint(r.right() - menu.width(), r.bottom()));
        split = QPoint(r.right() - menu.width() - 1, r.top());
    } else {
        main = QRect(r.topLeft(), QPoint(r.right(), r.bottom() - menu.height() - 2));
        split = QPoint(r.left(), r.bottom() - menu.height() - 1);
    }
    if (s.enabled && (s.buttonHover || s.menuHover || s.menuPressed || s.checked)) {
        // A checked button is filled in one colour across both halves, so hover and press no
        // longer tell the halves apart.
        if (s.checked) {
            const QRect whole =
                underIcon ? QRect(QPoint(r.left(), r.top() + 2), QPoint(r.right(), r.bottom() - 1)) : r;
            fillRect(painter, whole, panelColor(set, "HasMenuChecked"));
        } else {
            // SplitUp is the button half and SplitDown the menu half. The first part of a key
            // names the active half, and an ending after the underscore means the colour is for
            // the other one. Hovering the button half gives main "HasMenuSplitUpHigtLight" and the
            // menu "HasMenuSplitUpHigtLight_SplitDown".
            const char* mainKey =
                s.pressed ? (s.buttonHover ? "HasMenuSplitUpPressDown" : "HasMenuSplitDownPressDown_SplitUp")
                          : (s.buttonHover ? "HasMenuSplitUpHigtLight" : "HasMenuSplitDownHigtLight_SplitUp");
            const char* menuKey =
                s.pressed
                    ? (s.buttonHover ? "HasMenuSplitUpPressDown_SplitDown" : "HasMenuSplitDownPressDown")
                    : (s.buttonHover ? "HasMenuSplitUpHigtLight_SplitDown" : "HasMenuSplitDownHigtLight");
            if (underIcon)
                fillBetween(painter, split.x() + 1, split.y(), r.right(), r.bottom() - 1,
                            panelColor(set, menuKey));
            else
                fillBetween(painter, split.x() + 2, split.y(), r.right(), r.bottom(),
                            panelColor(set, menuKey));
            fillRect(painter, main, panelColor(set, mainKey));
        }
    }
    QColor border;
    // A checked button that is not hovered has its own border; hovered, it follows the same rules
    // as an unchecked one. At rest a popup-group button still has a border, while on the ribbon
    // the colour stays invalid.
    if (!s.checked || s.hovered) {
        if (s.pressed)
            border = panelColor(set, "PressedBorder");
        else if (s.hovered && s.enabled)
            border = themeColor(set == PanelColors::Ribbon ? "clrToolButtonBorder"
                                                           : "clrPopGroupToolButtonHoverBorder");
        else if (set == PanelColors::PopupGroup)
            border = themeColor("clrPopGroupToolButtonBorder");
    } else {
        border = panelColor(set, s.pressed ? "PressedBorder" : "CheckedBorder");
    }
    // The invalid fill colour leaves the halves painted above as they are; this call is here for
    // the outline, which must come last.
    fillAndOutline(painter, r, QColor(), border);
}

void HWMRibbonPaintManager::drawAutoRaisePanel(const QStyleOptionToolButton* option, QPainter* painter,
                                               PanelColors set) const
{
    const PanelState s(option);
    const bool popup = set == PanelColors::PopupGroup;
    QColor fill;
    QColor border;
    // The order of the cases is the priority: disabled, pressed, checked, hovered, at rest. The
    // checked case excludes hover, so a checked button under the pointer takes the hover colours.
    // Popup-group buttons keep a border when disabled or at rest, where ribbon buttons have none.
    if (!s.enabled) {
        if (popup)
            border = themeColor("clrPopGroupToolButtonBorder");
    } else if (s.menuPressed || s.pressed) {
        fill = panelColor(set, "PressDown");
        border = panelColor(set, "PressedBorder");
    } else if (s.checked && !s.hovered) {
        fill = panelColor(set, "Checked");
        border = panelColor(set, "CheckedBorder");
    } else if (s.hovered) {
        fill = panelColor(set, "highlight");
        border = themeColor(popup ? "clrPopGroupToolButtonHoverBorder" : "clrToolButtonBorder");
    } else if (popup) {
        border = themeColor("clrPopGroupToolButtonBorder");
    }
    fillAndOutline(painter, option->rect, fill, border);
}
