/*
 * Routes the drawing, measuring and colouring of ribbon widgets. Kit elements go to the paint
 * manager held by the style's private object; ribbon tool buttons and menu items are composed here
 * from the colour table; what is left goes to OfficeStyle. A tool button is drawn by
 * drawToolButton, which issues its panel, label and arrow as separate elements through proxy(), so
 * they come back through drawPrimitive and drawControl. The status bar and quick access bar also
 * get a palette of their own, set on polish and rebuilt when the colours change.
 */
#include "RibbonStyle.h"

#include "DrawHelpers.h"
#include "OfficePaintManager2013.h"
#include "RibbonClassNames.h"
#include "RibbonMetrics.h"
#include "RibbonPaintManager2013.h"
#include "RibbonStylePrivate.h"
#include "RibbonSystemButton.h"
#include "RibbonWidgetContext.h"
#include "StyleColorTable.h"
#include "StyleOptionRibbonTitleBar.h"
#include "StyleOptionRibbonToolButton.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <optional>

namespace HarloRibbon {

namespace {

// Matches by class name, so subclasses count as well. A null widget or one outside both bands
// gives nullopt, which callers use as the test for having no band palette.
std::optional<RibbonStyle::Band> bandOf(const QWidget* widget)
{
    if (widget && widget->inherits(ClassName::RibbonStatusBar))
        return RibbonStyle::Band::StatusBar;
    if (widget && widget->inherits(ClassName::RibbonQuickAccessBar))
        return RibbonStyle::Band::TitleRow;
    return std::nullopt;
}

// Either sign is enough: a split button shows a menu subcontrol, while a button that opens its
// menu as a whole only has the HasMenu feature.
bool hasMenuPart(const QStyleOptionToolButton* option)
{
    return (option->subControls & QStyle::SC_ToolButtonMenu) ||
           (option->features & QStyleOptionToolButton::HasMenu);
}

} // namespace

RibbonStyle::RibbonStyle()
{
    // ribbonPrivate() finds the paint managers by casting the private object to this type, so a
    // different one would leave the ribbon elements without a painter.
    setStylePrivate(new RibbonStylePrivate);
}

RibbonStyle::~RibbonStyle() = default;

// Finds the kit's style behind a widget, or null. A widget under a style sheet reports Qt's
// QStyleSheetStyle as its style, so the application's style is tried instead; a kit style set on
// just that widget is not found this way.
RibbonStyle* RibbonStyle::styleOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* style = qobject_cast<RibbonStyle*>(widget->style()))
        return style;
    // A style sheet puts its own style between the widget and the application's.
    if (widget->style() && widget->style()->inherits("QStyleSheetStyle"))
        return qobject_cast<RibbonStyle*>(QApplication::style());
    return nullptr;
}

RibbonStylePrivate* RibbonStyle::ribbonPrivate() const
{
    // Null when the installed private object is of another type, hence the checks at the callers.
    return dynamic_cast<RibbonStylePrivate*>(stylePrivate());
}

QColor RibbonStyle::kitColor(const char* section, const char* key) const
{
    return stylePrivate()->colorTable().color(QLatin1String(section), QLatin1String(key));
}

void RibbonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    RibbonPaintManagerInterface* pm = ribbonPrivate() ? ribbonPrivate()->ribbonPaintManager() : nullptr;
    if (pm && option) {
        // The kit's element values lie outside Qt's enum, so the switch compares plain integers,
        // which lets both kinds share it. Cases that return have finished the element even if
        // nothing was painted; those that break continue to OfficeStyle, as does everything when
        // there is no paint manager or option.
        switch (quint32(element)) {
        case quint32(StyleElement::PE_RibbonGroups):
            pm->drawRibbonGroups(option, painter, widget);
            return;
        case quint32(StyleElement::PE_RibbonGroup):
            pm->drawGroup(option, painter, widget);
            return;
        case quint32(StyleElement::PE_RibbonReducedGroup):
            pm->drawReducedGroup(option, painter, widget);
            return;
        case quint32(StyleElement::PE_RibbonQuickAccessButton):
            pm->drawQuickAccessButton(option, painter, widget);
            return;
        case quint32(StyleElement::PE_GroupOptionButton):
            pm->drawOptionButton(option, painter, widget);
            return;
        case quint32(StyleElement::PE_SystemButton):
            if (const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option))
                RibbonSystemButton::drawFace(proxy(), *button, painter, widget);
            return;
        case quint32(StyleElement::PE_SystemPopupBarButton):
            // fillRibbonButton belongs to the concrete manager and not to the interface, hence the
            // cast. Its answer is ignored: a state without a highlight leaves the background as it
            // is.
            if (auto* kit = dynamic_cast<RibbonPaintManager2013*>(pm))
                kit->fillRibbonButton(option, painter, widget);
            return;
        case quint32(StyleElement::PE_MdiAreaBackground): {
            QLinearGradient gradient(option->rect.topLeft(), option->rect.bottomLeft());
            gradient.setColorAt(0, kitColor("Workspace", "WorkspaceClientTop"));
            gradient.setColorAt(0.5, kitColor("Workspace", "WorkspaceClientMiddle"));
            gradient.setColorAt(1, kitColor("Workspace", "WorkspaceClientBottom"));
            painter->fillRect(option->rect, gradient);
            return;
        }
        case quint32(PE_PanelButtonTool):
            if (pm->drawPanelButtonTool(option, painter, widget))
                return;
            break;
        default:
            break;
        }
    }
    OfficeStyle::drawPrimitive(element, option, painter, widget);
}

void RibbonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    RibbonPaintManagerInterface* pm = ribbonPrivate() ? ribbonPrivate()->ribbonPaintManager() : nullptr;
    if (option) {
        switch (quint32(element)) {
        case quint32(StyleElement::CE_RibbonBar):
            drawRibbonBar(option, painter, widget);
            return;
        case quint32(StyleElement::CE_RibbonTab):
            // Without a paint manager a tab is left blank and not passed to the base class; the
            // same goes for its label and the bar.
            if (pm)
                pm->drawTabShape(option, painter, widget);
            return;
        case quint32(StyleElement::CE_RibbonTabLabel):
            if (pm)
                pm->drawTabShapeLabel(option, painter, widget);
            return;
        // These two are shared with ordinary widgets, so a false answer from the helper goes on to
        // the base class.
        case quint32(CE_MenuItem):
            if (drawMenuItem(option, painter, widget))
                return;
            break;
        case quint32(CE_ToolButtonLabel):
            if (drawToolButtonLabel(option, painter, widget))
                return;
            break;
        default:
            break;
        }
    }
    OfficeStyle::drawControl(element, option, painter, widget);
}

void RibbonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    // Tool buttons outside the ribbon make drawToolButton answer false before it paints, so the
    // base class draws them on an untouched surface.
    if (control == CC_ToolButton && drawToolButton(option, painter, widget))
        return;
    OfficeStyle::drawComplexControl(control, option, painter, widget);
}

// Divides a ribbon tool button into its command part and its menu part. Only a button with
// MenuButtonPopup and without PopupDelay is split; otherwise the command part is the whole
// rectangle and the menu part is empty, which drawToolButton recognises. The result is worked out
// left to right and mirrored at the end by visualRect for right-to-left layouts.
QRect RibbonStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const
{
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (control != CC_ToolButton || !button || !RibbonWidgetContext::isRibbonControl(widget))
        return OfficeStyle::subControlRect(control, option, subControl, widget);
    QRect r = button->rect;
    const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget);
    const bool split = (button->features & QStyleOptionToolButton::MenuButtonPopup) &&
                       !(button->features & QStyleOptionToolButton::PopupDelay);
    const bool large = button->toolButtonStyle == Qt::ToolButtonTextUnderIcon;
    // A large split button opens its menu from the label under the icon.
    const int labelTop = r.top() + button->iconSize.height() + 6;
    if (subControl == SC_ToolButton && split) {
        if (large)
            r.setBottom(labelTop - 1);
        else
            r.setRight(r.right() - mbi);
    } else if (subControl == SC_ToolButtonMenu && split) {
        if (large)
            r.setTop(labelTop);
        else
            r.setLeft(r.right() - mbi + 1);
    } else if (subControl == SC_ToolButtonMenu) {
        return QRect();
    }
    return visualRect(button->direction, button->rect, r);
}

// Gives the ribbon's layout its sizes, derived from the row height and the font so that they grow
// together. The font comes from the option, then the widget, then the default font, since callers
// may pass null for either. With a row of 22 a large button is 3 * 22 + 4 = 70 high; a font height
// of 16 gives a caption of 21 and a tab row of 28.
int RibbonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int row = ribbonPrivate() ? ribbonPrivate()->rowHeight(widget) : 22;
    const int font = option ? option->fontMetrics.height()
                            : (widget ? widget->fontMetrics().height() : QFontMetrics(QFont()).height());
    switch (quint32(metric)) {
    case quint32(RibbonMetrics::LargeButtonHeight):
        return 3 * row + 4;
    case quint32(RibbonMetrics::GroupCaptionHeight):
        return font + 5;
    case quint32(RibbonMetrics::TabRowHeight):
        return font + 12;
    case quint32(RibbonMetrics::GroupMargin):
        return 3;
    case quint32(RibbonMetrics::RowHeight):
        return row;
    case quint32(PM_MenuPanelWidth):
        return 1; // menus get their frame from the paint manager
    case quint32(RibbonMetrics::ToolIconSize):
        // The icon size depends on the button style, so without a tool button option the answer is
        // 0.
        if (const auto* button = StyleOptionRibbonToolButton::cast(option))
            return button->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? 32 : 16;
        return 0;
    default:
        break;
    }
    return OfficeStyle::pixelMetric(metric, option, widget);
}

QSize RibbonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const
{
    return OfficeStyle::sizeFromContents(type, option, size, widget);
}

int RibbonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    if (hint == StyleElement::SH_RibbonGroupClientText)
        return int(kitColor("Ribbon", "GroupClientText").rgb());
    return OfficeStyle::styleHint(hint, option, widget, returnData);
}

QPixmap RibbonStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                    const QWidget* widget) const
{
    return OfficeStyle::standardPixmap(pixmap, option, widget);
}

void RibbonStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole role) const
{
    OfficeStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
}

void RibbonStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                 const QPixmap& pixmap) const
{
    OfficeStyle::drawItemPixmap(painter, rect, alignment, pixmap);
}

void RibbonStyle::polish(QWidget* widget)
{
    OfficeStyle::polish(widget);
    // Follows the base class, so the band colours are laid over whatever palette its polish leaves
    // on the widget.
    if (widget)
        applyBandPalette(widget);
}

void RibbonStyle::unpolish(QWidget* widget)
{
    // A band widget gives up the palette this style gave it; the next style gives its own.
    if (widget && bandOf(widget))
        widget->setPalette(QPalette());
    OfficeStyle::unpolish(widget);
}

// Reduces a band's background to one colour, against which text can be chosen. The title row has a
// single colour in the table; the status bar's has to be computed.
QColor RibbonStyle::bandFaceColor(Band band) const
{
    if (band == Band::TitleRow)
        return kitColor("Ribbon", "TitleBarFace");
    // The status bar's two halves are gradients a little apart: the middle of the four ends.
    const StyleColorTable& table = stylePrivate()->colorTable();
    int red = 0, green = 0, blue = 0, count = 0;
    for (const char* half : {"StatusBarFaceTop", "StatusBarFaceBottom"}) {
        const QPalette gradient = table.palette(QStringLiteral("StatusBar"), QLatin1String(half));
        for (QPalette::ColorRole end : {QPalette::Light, QPalette::Dark}) {
            const QColor c = gradient.color(end);
            // Missing or fully transparent ends would pull the average towards black, so they are
            // left out and the divisor counts only the rest. Reds of 200 and 220 with two ends
            // missing give 420 / 2 = 210. If no end is usable the result is an invalid colour,
            // which applyBandPalette checks for.
            if (!c.isValid() || c.alpha() == 0)
                continue;
            red += c.red();
            green += c.green();
            blue += c.blue();
            ++count;
        }
    }
    return count ? QColor(red / count, green / count, blue / count) : QColor();
}

QColor RibbonStyle::bandTextColor(Band band) const
{
    return band == Band::TitleRow ? kitColor("Window", "CaptionTextActive")
                                  : kitColor("StatusBar", "StatusBarText");
}

QColor RibbonStyle::bandFace(Band band) const
{
    return bandFaceColor(band);
}

QColor RibbonStyle::bandText(Band band) const
{
    // The table's text colour is passed through readableOn together with the face, so text and
    // ground are matched. Palettes and button labels both take their colour from here and
    // therefore agree.
    return DrawHelpers::readableOn(bandTextColor(band), bandFaceColor(band));
}

// Writes a band's colours into the widget's own palette, from which its children inherit. Widgets
// outside the bands are left alone, and without a valid text colour nothing is changed, not even
// the background. The existing palette is the starting point, so roles not set here keep their
// values.
void RibbonStyle::applyBandPalette(QWidget* widget) const
{
    const std::optional<Band> band = bandOf(widget);
    if (!band)
        return;
    const QColor face = bandFace(*band);
    const QColor text = bandText(*band);
    if (!text.isValid())
        return;
    QPalette palette = widget->palette();
    if (face.isValid())
        palette.setColor(QPalette::Window, face);
    // Disabled text stays on the same side of the ground, only fainter.
    QColor faint = text;
    // Halfway between text and ground: a text channel of 0 on a face of 240 gives 120. With no
    // valid face, disabled text keeps the full colour.
    if (face.isValid())
        faint = QColor((text.red() + face.red()) / 2, (text.green() + face.green()) / 2,
                       (text.blue() + face.blue()) / 2);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Active, role, text);
        // Inactive matches Active, so the bar's text doesn't change when the window loses focus.
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, faint);
    }
    widget->setPalette(palette);
}

// Palettes hold copies of the colours, so they have to be written again when the table changes.
// The second test catches widgets with a style sheet, whose style() is not this object; styleOf
// resolves those when this is the application's style.
void RibbonStyle::refreshBandPalettes()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->style() == this || styleOf(widget) == this)
            applyBandPalette(widget);
    }
}

void RibbonStyle::colorsChanged()
{
    // The base class handles the change first, and the band palettes are then computed from the
    // table as it leaves it.
    OfficeStyle::colorsChanged();
    refreshBandPalettes();
}

bool RibbonStyle::eventFilter(QObject* watched, QEvent* event)
{
    return OfficeStyle::eventFilter(watched, event);
}

void RibbonStyle::drawRibbonBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (RibbonPaintManagerInterface* pm = ribbonPrivate() ? ribbonPrivate()->ribbonPaintManager() : nullptr)
        pm->drawRibbonBar(option, painter, widget);
}

// Draws a menu item in the theme's colours; false leaves it to the base class. Backstage commands
// and separators go to the paint managers, and when there is none of the needed type the answer is
// false as well.
bool RibbonStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return false;
    if (widget && widget->inherits(ClassName::RibbonBackstageView)) {
        if (auto* kit = dynamic_cast<RibbonPaintManager2013*>(paintManager()))
            return kit->drawRibbonBackstageMenu(option, painter, widget);
        return false;
    }
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        OfficePaintManagerInterface* pm = ribbonPrivate() ? ribbonPrivate()->officePaintManager() : nullptr;
        return pm && pm->drawMenuSeparator(option, painter, widget);
    }
    // The base lays the item out; the highlight and text take the theme's colours.
    QStyleOptionMenuItem themed(*item);
    const QColor text = kitColor("Ribbon", "MenuPopupText");
    themed.palette.setColor(QPalette::Highlight, kitColor("Window", "HighlightSelected"));
    themed.palette.setColor(QPalette::HighlightedText, text);
    themed.palette.setColor(QPalette::Active, QPalette::Text, text);
    themed.palette.setColor(QPalette::Inactive, QPalette::Text, text);
    themed.palette.setColor(QPalette::Active, QPalette::ButtonText, text);
    themed.palette.setColor(QPalette::Inactive, QPalette::ButtonText, text);
    // Calls the base class directly. Going through proxy() would bring CE_MenuItem back to this
    // method without end.
    OfficeStyle::drawControl(CE_MenuItem, &themed, painter, widget);
    return true;
}

// Composes a ribbon tool button from panel, label and arrow, in that order so the later parts lie
// on top. Gallery buttons are offered to the paint manager first, and true from there ends the
// work. False means nothing was drawn here and the base class takes over.
bool RibbonStyle::drawToolButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button || !RibbonWidgetContext::isRibbonControl(widget))
        return false;
    if (auto* office = dynamic_cast<OfficePaintManager2013*>(paintManager());
        office && office->drawGalleryToolButton(option, painter, widget))
        return true;
    // Sunken is removed and then given back only to the part being pressed. Pressing the arrow of
    // a split button therefore sinks the arrow and leaves the label up. An auto-raise button also
    // loses Raised unless the mouse is over it.
    State buttonState = button->state & ~State_Sunken;
    if ((button->state & State_AutoRaise) && !(button->state & State_MouseOver))
        buttonState &= ~State_Raised;
    State menuState = buttonState;
    if (button->state & State_Sunken) {
        if (button->activeSubControls & SC_ToolButton)
            buttonState |= State_Sunken;
        if (button->activeSubControls & SC_ToolButtonMenu)
            menuState |= State_Sunken;
    }
    // The panel receives the original option with its state and active subcontrols unchanged, so
    // the paint manager can tell for itself which half is pressed.
    proxy()->drawPrimitive(PE_PanelButtonTool, button, painter, widget);

    QStyleOptionToolButton label(*button);
    label.state = buttonState;
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    // Large buttons carry their arrow in the label; small ones at the right.
    if (button->toolButtonStyle != Qt::ToolButtonTextUnderIcon && hasMenuPart(button)) {
        QRect area = proxy()->subControlRect(CC_ToolButton, button, SC_ToolButtonMenu, widget);
        // subControlRect gives an empty menu part for a button that isn't split, yet its arrow
        // still needs a place: a strip as wide as the indicator at the right edge.
        if (!area.isValid()) {
            const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget);
            area = QRect(button->rect.right() - mbi + 1, button->rect.top(), mbi, button->rect.height());
        }
        QStyleOption arrow;
        arrow.initFrom(widget ? widget : nullptr);
        // initFrom fills in the palette, state and rectangle from the widget, so the button's own
        // values have to be assigned after it.
        arrow.palette = button->palette;
        arrow.state = menuState;
        arrow.rect = QRect(area.center().x() - 4, area.center().y() - 4, 9, 9);
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    return true;
}

// Draws a ribbon button's icon and text. Buttons that show an arrow in place of an icon are left
// to the base class. The painter is saved before font and pen are changed, so each path out after
// that has to restore it.
bool RibbonStyle::drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button || !RibbonWidgetContext::isRibbonControl(widget) ||
        (button->features & QStyleOptionToolButton::Arrow))
        return false;
    const bool enabled = button->state & State_Enabled;
    const QColor color =
        enabled ? labelColor(widget) : OfficePaintManager2013::glyphColor(OfficePaintManager2013::Disabled);
    const QIcon::Mode mode = !enabled ? QIcon::Disabled
                             : (button->state & State_MouseOver) && (button->state & State_AutoRaise)
                                 ? QIcon::Active
                                 : QIcon::Normal;
    const QPixmap pixmap =
        button->icon.pixmap(button->iconSize, mode, (button->state & State_On) ? QIcon::On : QIcon::Off);
    painter->save();
    painter->setFont(button->font);
    painter->setPen(color);
    if (button->toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        drawLargeLabel(button, painter, pixmap, color, widget);
        painter->restore();
        return true;
    }
    QRect r = button->rect;
    // Takes the arrow's strip off the right, so that centred or left-aligned content doesn't run
    // under it.
    if (hasMenuPart(button))
        r.setRight(r.right() - proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget));
    int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    // A button without a usable icon shows its text, whatever style it asks for, as long as it has
    // any. This is tested before iconOnly, so an icon-only button with a null pixmap doesn't end
    // up blank.
    const bool textOnly =
        button->toolButtonStyle == Qt::ToolButtonTextOnly || (pixmap.isNull() && !button->text.isEmpty());
    const bool iconOnly = button->toolButtonStyle == Qt::ToolButtonIconOnly || button->text.isEmpty();
    if (textOnly) {
        painter->drawText(r, flags | Qt::AlignCenter, button->text);
    } else if (iconOnly) {
        proxy()->drawItemPixmap(painter, r, Qt::AlignCenter, pixmap);
    } else {
        // A pixmap's size is in device pixels: 32 at a ratio of 2 takes up 16 in the layout.
        const QSize drawn = pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
        const QRect iconRect(r.left() + 3, r.top(), drawn.width(), r.height());
        proxy()->drawItemPixmap(painter, visualRect(button->direction, button->rect, iconRect),
                                Qt::AlignCenter, pixmap);
        // With left at 0 and a 16 pixel icon, the icon covers 3 to 18 and the text starts at 23.
        // Both rectangles are mirrored within the whole button for right-to-left layouts.
        const QRect textRect(iconRect.right() + 5, r.top(), r.right() - iconRect.right() - 5, r.height());
        painter->drawText(visualRect(button->direction, button->rect, textRect),
                          flags | Qt::AlignLeft | Qt::AlignVCenter, button->text);
    }
    painter->restore();
    return true;
}

// Picks the text colour by the ground the button stands on. Only the direct parent is looked at,
// so a button nested deeper in a band gets the ordinary ribbon colour.
QColor RibbonStyle::labelColor(const QWidget* widget) const
{
    // Buttons on the tab row, the quick access bar and the status bar take those bands' text colour.
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (parent && parent->inherits(ClassName::RibbonBar))
        return kitColor("Ribbon", "TabNormalText");
    if (const std::optional<Band> band = bandOf(parent))
        return bandText(*band);
    return kitColor("Ribbon", "RibbonText");
}

// Draws the icon centred above up to two lines of text, with the menu arrow after the last line in
// use. The pen is set here, but saving and restoring the painter is left to drawToolButtonLabel.
void RibbonStyle::drawLargeLabel(const QStyleOptionToolButton* button, QPainter* painter,
                                 const QPixmap& pixmap, const QColor& color, const QWidget* widget) const
{
    const QRect r = button->rect;
    const int side = button->iconSize.height();
    const QSize drawn = pixmap.size() / qMax<qreal>(1.0, pixmap.devicePixelRatio());
    if (!pixmap.isNull())
        painter->drawPixmap(r.left() + (r.width() - drawn.width()) / 2,
                            r.top() + 3 + (side - drawn.height()) / 2, pixmap);
    QString first, second;
    splitString(button->text, first, second);
    const QFontMetrics fm = button->fontMetrics;
    const int line = fm.height();
    // The two lines never run past the button's bottom, however large the icon.
    const int top = qMin(r.top() + side + 6, r.bottom() + 1 - 2 * line);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const bool arrow = hasMenuPart(button);
    QRect firstRect(r.left(), top, r.width(), line);
    QRect secondRect(r.left(), top + line, r.width(), line);
    // A reference, so narrowing it below also moves the text drawn into that line and leaves room
    // for the arrow.
    QRect& arrowLine = second.isEmpty() ? firstRect : secondRect;
    if (arrow)
        arrowLine.adjust(0, 0, -10, 0);
    painter->setPen(color);
    painter->drawText(firstRect, flags, first);
    painter->drawText(secondRect, flags, second);
    if (arrow) {
        const QString& text = second.isEmpty() ? first : second;
        // The text is centred, so its right end lies half its width past the middle. In a button
        // 60 wide the narrowed line has its middle at 24; text 30 wide ends at 39 and the arrow
        // covers 41 to 49.
        const int right = arrowLine.center().x() + fm.horizontalAdvance(text) / 2;
        QStyleOption option;
        option.palette = button->palette;
        option.state = button->state & ~State_Sunken;
        option.rect = QRect(right + 2, arrowLine.top() + (line - 9) / 2, 9, 9);
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &option, painter, widget);
    }
}

bool RibbonStyle::drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    return OfficeStyle::drawTitleBar(option, painter, widget);
}

bool RibbonStyle::showToolTip(const QPoint&, QWidget*)
{
    return false;
}

// Paints the background of a popup entry. The order matters: the highlight goes over the 24 pixel
// gutter, which would otherwise hide its left end, and the separator line goes on last, just right
// of the gutter, so it stays visible on a highlighted entry.
void RibbonStyle::drawSplitButtonPopup(QPainter* painter, const QRect& rect, bool selected, bool enabled,
                                       bool exclusive) const
{
    const QColor gutter = kitColor("Ribbon", "MenuPopupGripper");
    painter->fillRect(QRect(rect.left(), rect.top(), 24, rect.height()), gutter);
    if (selected && enabled)
        drawRectangle(painter, rect, true, false, enabled, false, false, 2, 5);
    if (exclusive)
        painter->fillRect(QRect(rect.left() + 24, rect.top(), 1, rect.height()),
                          kitColor("Ribbon", "MenuPopupSeparator"));
}

// Fills and frames a highlight for the given state. Pressed or open wins over checked, and checked
// over selected; a checked entry under the mouse takes the pressed face but keeps the checked
// border. Disabled entries and those in none of these states are left unpainted.
void RibbonStyle::drawRectangle(QPainter* painter, const QRect& rect, bool selected, bool pressed,
                                bool enabled, bool checked, bool popuped, int, int) const
{
    if (!enabled)
        return;
    const char* face = nullptr;
    const char* border = nullptr;
    if (pressed || popuped) {
        face = "HighlightPressed";
        border = "HighlightPressedBorder";
    } else if (checked) {
        face = selected ? "HighlightPressed" : "HighlightChecked";
        border = "HighlightCheckedBorder";
    } else if (selected) {
        face = "HighlightSelected";
        border = "HighlightSelectedBorder";
    }
    // Each branch sets face and border together, so this one check also covers the border used
    // below.
    if (!face)
        return;
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter->fillRect(r, kitColor("Window", face));
    DrawHelpers::draw3dRectEx(painter, r, kitColor("Window", border), kitColor("Window", border));
}

} // namespace HarloRibbon
