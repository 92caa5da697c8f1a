// The panels of the look: window buttons of the title bar, tool-button panels and labels, the page
// and group panels, reduced groups, option buttons, tab labels, backstage items and the window frame.

#include "KVXRibbonStyle.h"

#include "KVXFont.h"

#include <RibbonBackstageView.h>
#include <RibbonBar.h>
#include <RibbonClassNames.h>
#include <RibbonMainWindow.h>
#include <RibbonPaintManager2013.h>
#include <StyleOptionRibbonToolButton.h>

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>
#include <QToolButton>

using namespace HarloRibbon;

namespace {

// Compares the exact class name, so an instance of a subclass with its own Q_OBJECT does not
// match. A null widget gives false, which lets callers pass a parent that may not exist.
bool isPanelClass(const QWidget* widget, const char* name)
{
    return widget && qstrcmp(widget->metaObject()->className(), name) == 0;
}

// Both conditions are needed: the menu part must be among the sub-controls, and the button must
// have the HasMenu feature.
bool isSplit(const QStyleOptionToolButton* option)
{
    return (option->subControls & QStyle::SC_ToolButtonMenu) &&
           (option->features & QStyleOptionToolButton::HasMenu);
}

// Hover is tested first, so an option with both MouseOver and Sunken set gives HoverFace. The
// title and tab-row buttons do not use this function and let the pressed picture win instead.
KVXRibbonStyle::Face faceOf(const QStyleOption* option)
{
    if (option->state & QStyle::State_MouseOver)
        return KVXRibbonStyle::HoverFace;
    return (option->state & QStyle::State_Sunken) ? KVXRibbonStyle::PressedFace : KVXRibbonStyle::NormalFace;
}

// A picture smaller than the rectangle is centred in it, a larger one stretched to it.
void drawCentred(QPainter* painter, const QRect& rect, const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    // The pixmap counts device pixels while the rectangle is logical, hence the division. A 32x32
    // picture with ratio 2 counts as 16x16 and lands 15 right and 7 down in a 46x30 rectangle.
    const QSize size = pixmap.size() / pixmap.devicePixelRatio();
    // Being too large in one direction is enough to stretch in both, so the proportions of the
    // picture may change.
    if (size.width() > rect.width() || size.height() > rect.height())
        painter->drawPixmap(rect, pixmap);
    else
        painter->drawPixmap(rect.left() + (rect.width() - size.width()) / 2,
                            rect.top() + (rect.height() - size.height()) / 2, pixmap);
}

// The position of a tab-row control among the controls at the right end of the ribbon's tab row.
int tabRowIndex(const QWidget* widget)
{
    // The widget must be a direct child of the ribbon bar. A null widget, another parent or a
    // control that belongs to no action of the bar gives -1.
    const auto* bar = qobject_cast<const RibbonBar*>(widget ? widget->parentWidget() : nullptr);
    if (!bar)
        return -1;
    int index = 0;
    for (QAction* action : bar->actions()) {
        const QWidget* control = bar->widgetByAction(action);
        // The comparison comes before the count, so the result is the number of controls ahead of
        // this one. Actions without a control are not counted: for an action without one followed
        // by A and B, A is 0 and B is 1.
        if (control == widget)
            return index;
        if (control)
            ++index;
    }
    return -1;
}

} // namespace

// Paints four blue strips along the inside of a ribbon main window's edge. The result is false
// when nothing was painted: for another widget, another kind of option, no painter, or a line
// width of zero or less.
bool KVXRibbonStyle::drawFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || !painter || !qobject_cast<const RibbonMainWindow*>(widget))
        return false;
    const QRect r = frame->rect;
    const int border = qMax(0, frame->lineWidth);
    if (border == 0)
        return false;
    const QColor blue(kBlue);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), border), blue);
    painter->fillRect(QRect(r.left(), r.top(), border, r.height()), blue);
    // QRect::right() is the last column inside the rectangle, hence the + 1: with left 0, width
    // 100 and border 4 the strip covers columns 96 to 99. The bottom strip follows the same rule.
    painter->fillRect(QRect(r.right() - border + 1, r.top(), border, r.height()), blue);
    painter->fillRect(QRect(r.left(), r.bottom() - border + 1, r.width(), border), blue);
    return true;
}

// Sorts tool buttons by their class and their parent's class and passes each kind to its own
// painter. True means the panel is dealt with, and that includes the cases where a button is meant
// to have none.
bool KVXRibbonStyle::drawPanelButtonTool(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    // The qualified name makes the call non-virtual: RibbonPaintManager2013's own version runs
    // even if the painter object overrides it. Without a kit painter the result is false.
    if (!button)
        return kitPainter() &&
               kitPainter()->RibbonPaintManager2013::drawPanelButtonTool(option, painter, widget);
    if (isPanelClass(widget, ClassName::RibbonTitleButton))
        return drawTitleButton(button, painter, widget);
    // A null widget fails both tests and leaves here, so the parentWidget() call below needs no
    // check of its own.
    if (!isPanelClass(widget, ClassName::RibbonButton) && !isPanelClass(widget, "QToolButton"))
        return true; // no panel
    const QWidget* parent = widget->parentWidget();
    if (isPanelClass(parent, ClassName::RibbonQuickAccessBar))
        return true;
    if (isPanelClass(parent, ClassName::RibbonBar)) {
        drawTabBarButton(button, painter, widget);
        return true;
    }
    // A disabled button gets no panel but still counts as handled.
    if (button->state & State_Enabled)
        drawButtonPanel(button, painter);
    return true;
}

bool KVXRibbonStyle::drawTitleButton(const QStyleOptionToolButton* option, QPainter* painter,
                                     const QWidget* widget) const
{
    TitleButton kind;
    // The switch compares the whole value, so exactly one sub-control must be set. None, or
    // several combined, ends in the default branch, which paints nothing and reports the button as
    // handled.
    switch (option->activeSubControls) {
    case SC_TitleBarCloseButton:
        kind = CloseButton;
        break;
    case SC_TitleBarMaxButton:
        kind = MaximizeButton;
        break;
    case SC_TitleBarMinButton:
        kind = MinimizeButton;
        break;
    case SC_TitleBarNormalButton:
        kind = RestoreButton;
        break;
    case SC_TitleBarShadeButton:
    case SC_TitleBarUnshadeButton:
        // The kit puts the ribbon's own minimise toggle in a title button: it keeps the kit's look.
        return kitPainter() &&
               kitPainter()->RibbonPaintManager2013::drawPanelButtonTool(option, painter, widget);
    default:
        return true;
    }
    QPixmap pixmap = titleButtonPicture(kind, NormalFace, plainTitleButtons(widget));
    QColor fill;
    // A checked button looks like a hovered one. A disabled button skips this and keeps the normal
    // picture without a fill.
    if ((option->state & State_Enabled) && (option->state & (State_On | State_MouseOver))) {
        pixmap = titleButtonPicture(kind, HoverFace);
        fill = QColor(kind == CloseButton ? kCloseHover : kTitleButtonHover);
    }
    // Tested after hover so that it replaces both the hover picture and the hover fill while the
    // button is held down.
    if (option->state & State_Sunken) {
        pixmap = titleButtonPicture(kind, PressedFace);
        fill = QColor(kind == CloseButton ? kClosePressed : kTitleButtonPressed);
    }
    // In the normal state the colour was never set and is invalid, so the title bar's own ground
    // stays visible behind the picture. The fill must come before the picture, or it would cover
    // it.
    if (fill.isValid())
        painter->fillRect(option->rect, fill);
    drawCentred(painter, option->rect, pixmap);
    return true;
}

// The help (first) and new-feature (second) buttons of the tab row are pictures only.
void KVXRibbonStyle::drawTabBarButton(const QStyleOptionToolButton* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const int index = tabRowIndex(widget);
    // Further controls in the row, and a widget tabRowIndex() cannot place (-1), are left
    // unpainted. The caller reports them as handled all the same.
    if (index != 0 && index != 1)
        return;
    const QPixmap* set = index == 0 ? m_help : m_newFeature;
    QPixmap pixmap = set[NormalFace];
    if (option->state & State_MouseOver)
        pixmap = set[HoverFace];
    if (option->state & State_Sunken)
        pixmap = set[PressedFace];
    // The picture is placed from the painter's origin, 16 to the left of it, and not from
    // option->rect. It is neither centred nor scaled, so the position depends on how the painter
    // was set up.
    if (!pixmap.isNull())
        painter->drawPixmap(-16, 0, pixmap);
}

// Layers up to three fills, each over the one before: hover, then pressed or checked, then the
// active part of a split button. The caller has already ruled out disabled buttons.
void KVXRibbonStyle::drawButtonPanel(const QStyleOptionToolButton* option, QPainter* painter) const
{
    const QRect inner = option->rect.adjusted(2, 2, -2, -2);
    if (option->state & State_MouseOver)
        painter->fillRect(inner, QColor(kPanelHover));
    if (option->state & (State_Sunken | State_On))
        painter->fillRect(inner, QColor(kPanelPressed));
    if (!isSplit(option))
        return;
    // The active part of a split button: the arrow part lies right of a low button and under a tall one.
    const QRect r = option->rect;
    QRect main = r;
    QRect menu;
    // The height separates the two layouts. For a low button 60 wide from x = 0 with an indicator
    // of 12, the arrow part covers columns 48 to 59 and the main part ends at 47.
    if (r.height() < 50) {
        const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, option);
        menu = QRect(r.right() - mbi + 1, r.top(), mbi, r.height());
        main.setRight(menu.left() - 1);
    } else {
        // In a tall button the arrow part starts 6 below the icon's height. With top 0, an icon 32
        // high and a button 66 high, the main part is rows 0 to 37 and the arrow part rows 38 to
        // 65.
        const int labelTop = r.top() + option->iconSize.height() + 6;
        menu = QRect(QPoint(r.left(), labelTop), r.bottomRight());
        main.setBottom(labelTop - 1);
    }
    // The main part wins if both sub-controls are active, and with neither active the plain panel
    // stays. These fills are inset by 1, not 2, so they reach one pixel past the panel beneath.
    if (option->activeSubControls & SC_ToolButton)
        painter->fillRect(main.adjusted(1, 1, -1, -1), QColor(kSplitActive));
    else if (option->activeSubControls & SC_ToolButtonMenu)
        painter->fillRect(menu.adjusted(1, 1, -1, -1), QColor(kSplitActive));
}

bool KVXRibbonStyle::drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button)
        return RibbonStyle::drawToolButtonLabel(option, painter, widget);
    // The caller's option is const, so rectangle and font are changed in a copy, and RibbonStyle
    // lays out the label from that copy.
    StyleOptionRibbonToolButton label(*button);
    painter->save();
    // Fades the whole label, picture and text, of a disabled plain tool button. The save and
    // restore around the drawing keep the opacity from reaching whatever is painted next.
    if (isPanelClass(widget, "QToolButton"))
        painter->setOpacity((button->state & State_Enabled) ? 1.0 : 0.4);
    if (isPanelClass(widget, ClassName::RibbonButton)) {
        // setTop() leaves the bottom edge where it is, so the label area shrinks as it moves down:
        // a height of 66 becomes 61.
        if (label.rect.height() > 50)
            label.rect.setTop(label.rect.top() + 5);
        label.font = KVXFont::defaultFont();
        // The option carries the metrics separately from the font. Both must change together, or
        // text would be measured with one font and drawn with another.
        label.fontMetrics = QFontMetrics(label.font);
    }
    const bool drawn = RibbonStyle::drawToolButtonLabel(&label, painter, widget);
    painter->restore();
    return drawn;
}

void KVXRibbonStyle::drawRibbonGroups(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    painter->save();
    // A group is painted from its widget's own rectangle. For other widgets, and for none, the
    // option's rectangle is filled white.
    if (isPanelClass(widget, ClassName::RibbonGroup)) {
        // A white card with a soft grey outline that fades downwards.
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect r = widget->rect();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(r, 2, 2);
        painter->setBrush(Qt::NoBrush);
        const int alphas[] = {100, 50, 29, 13};
        // The four outlines share their top and sides, where their alphas add up, while each
        // bottom edge lies one row lower and fainter than the last. For a group 100 high the
        // outline heights are 96, 97, 98 and 99.
        for (int i = 0; i < 4; ++i) {
            painter->setPen(QColor(140, 140, 140, alphas[i]));
            painter->drawRoundedRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 4 + i), 2, 2);
        }
    } else {
        const QRect r = option->rect;
        painter->fillRect(r, Qt::white);
        painter->setPen(Qt::white);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->restore();
}

void KVXRibbonStyle::drawGroup(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (!widget || widget->windowType() == Qt::Popup || !kitPainter())
        return;
    // The copy is made two pixels taller and leaves the caller's option as it was. It holds the
    // plain QStyleOption fields, so what a derived option adds does not reach the kit.
    QStyleOption taller(*option);
    taller.rect.setBottom(taller.rect.bottom() + 2);
    kitPainter()->RibbonPaintManager2013::drawGroup(&taller, painter, widget);
}

void KVXRibbonStyle::drawReducedGroup(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button) {
        if (kitPainter())
            kitPainter()->RibbonPaintManager2013::drawReducedGroup(option, painter, widget);
        return;
    }
    const QRect r = button->rect;
    painter->save();
    painter->setPen(QColor(kReducedSeparator));
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom() + 1);
    // Ends four columns short of the right edge, which keeps the fills clear of the separator line
    // drawn in the last column.
    const QRect inner(QPoint(r.left() + 2, r.top()), QPoint(r.right() - 4, r.bottom()));
    const bool enabled = button->state & State_Enabled;
    if (enabled && (button->state & State_MouseOver))
        painter->fillRect(inner, QColor(kPanelHover));
    if (enabled && (button->features & QStyleOptionToolButton::HasMenu))
        painter->fillRect(inner, QColor(kPanelPressed));

    if (!button->icon.isNull()) {
        const QList<QSize> sizes = button->icon.availableSizes();
        // The icon's first available size is taken, and the option's iconSize is the fallback for
        // an icon that lists none.
        const QSize size = sizes.isEmpty() ? button->iconSize : sizes.first();
        // Disabled outranks the rest. The Active picture needs both the pointer over the button
        // and State_AutoRaise; hover alone keeps the normal one.
        const QIcon::Mode mode = !enabled ? QIcon::Disabled
                                 : (button->state & State_MouseOver) && (button->state & State_AutoRaise)
                                     ? QIcon::Active
                                     : QIcon::Normal;
        const QPixmap pixmap =
            button->icon.pixmap(size, mode, (button->state & State_On) ? QIcon::On : QIcon::Off);
        // Device pixels become logical ones before centring. A picture 32 wide in a button 60 wide
        // starts 14 from its left edge, and its top is a fixed 10 below the button's.
        const QSize drawn = pixmap.size() / pixmap.devicePixelRatio();
        painter->drawPixmap(r.left() + (r.width() - drawn.width()) / 2, r.top() + 10, pixmap);
    }
    int secondLineOffset = 0;
    // The text must be drawn before the triangle, because this call sets secondLineOffset. It
    // stays 0 for a one-line title and otherwise moves the triangle down by the height of one
    // line.
    drawReducedGroupText(button, inner, painter, secondLineOffset);
    if (!m_triangle.isNull())
        painter->drawPixmap((r.right() - 8) / 2, r.bottom() + secondLineOffset - 22, m_triangle);
    painter->restore();
}

// The title on up to two lines in a block above the caption band, sized from the font's overline.
void KVXRibbonStyle::drawReducedGroupText(const QStyleOptionToolButton* option, const QRect& inner,
                                          QPainter* painter, int& secondLineOffset) const
{
    QString first;
    QString second;
    splitString(option->text, first, second);
    const QFont font = KVXFont::defaultFont();
    painter->setFont(font);
    int overline = QFontMetrics(font).overlinePos();
    if (overline <= 12)
        overline = 11;
    // Integer arithmetic, with the multiplication first. An overline of 12 or less counts as 11:
    // 11 * 195 / 96 is 22, t is 19, h takes its minimum of 21, block is 25 and half is 13. An
    // overline of 13 gives t = 23, h = 24, block = 31 and half = 16.
    const int t = overline * 195 / 96 - 3;
    const int h = t > 20 ? t + 1 : 21;
    const int block = 2 * h - 17;
    const int half = (block + 1) / 2;
    const int bottom = inner.bottom() + 2 - proxy()->pixelMetric(PixelMetric(PM_GroupCaptionHeight), option);
    const int left = inner.left() + 3;
    const int right = inner.right() - 3;
    const int flags = textFlags(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine);
    // The two lines meet without overlapping. With block 25 and half 13 the first covers bottom -
    // 25 to bottom - 13 and the second bottom - 12 to bottom, 13 rows each.
    const QRect firstLine(QPoint(left, bottom - block), QPoint(right, bottom - half));
    const bool enabled = option->state & State_Enabled;
    proxy()->drawItemText(painter, firstLine, flags, option->palette, enabled, first, QPalette::ButtonText);
    secondLineOffset = 0;
    // A single line stays in the upper half of the block and is not centred over both.
    if (second.isEmpty())
        return;
    const QRect secondLine(QPoint(left, bottom - block + half), QPoint(right, bottom));
    proxy()->drawItemText(painter, secondLine, flags, option->palette, enabled, second, QPalette::ButtonText);
    secondLineOffset = half;
}

void KVXRibbonStyle::drawOptionButton(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const QWidget* group = widget;
    // The search starts at the widget itself and uses inherits(), so subclasses of the group class
    // count too, unlike in isPanelClass(). Without a group around it the button is left to the
    // kit.
    while (group && !group->inherits(ClassName::RibbonGroup))
        group = group->parentWidget();
    if (!group) {
        if (kitPainter())
            kitPainter()->RibbonPaintManager2013::drawOptionButton(option, painter, widget);
        return;
    }
    // A group on which this property was never set reads as false, that is, not locked.
    const bool locked = group->property("VNLPopupRibbonGroupLocked").toBool();
    // Another kind of option counts as the normal state.
    const Face face = qstyleoption_cast<const QStyleOptionToolButton*>(option) ? faceOf(option) : NormalFace;
    const QPixmap pixmap = pinPicture(face, locked);
    if (!pixmap.isNull())
        painter->drawPixmap(0, 0, pixmap);
}

void KVXRibbonStyle::drawQuickAccessButton(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    if (kitPainter())
        kitPainter()->RibbonPaintManager2013::drawQuickAccessButton(option, painter, widget);
}

void KVXRibbonStyle::drawTabShapeLabel(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header) {
        if (kitPainter())
            kitPainter()->RibbonPaintManager2013::drawTabShapeLabel(option, painter, widget);
        return;
    }
    const QColor color((header->state & State_Selected) ? kSelectedTabText : 0xFFFFFFFF);
    QPalette pal = header->palette;
    // QStyle's drawItemText() takes its pen from the palette role it is given, so the colour has
    // to be in the palette; setting the painter's pen would not be enough.
    pal.setColor(QPalette::WindowText, color);
    painter->save();
    painter->setPen(color);
    proxy()->drawItemText(painter, header->rect.adjusted(0, 0, 0, -1), textFlags(int(header->textAlignment)),
                          pal, header->state & State_Enabled, header->text.toUpper(), QPalette::WindowText);
    painter->restore();
}

bool KVXRibbonStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Items outside the backstage view are left to RibbonStyle.
    if (!item || !qobject_cast<const RibbonBackstageView*>(widget))
        return RibbonStyle::drawMenuItem(option, painter, widget);
    const bool enabled = item->state & State_Enabled;
    painter->save();
    if (item->menuItemType == QStyleOptionMenuItem::Normal ||
        item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // Other item types, such as separators, get no ground. The focus fill comes second and
        // covers the selection fill; it also applies to a disabled item, which the selection fill
        // does not.
        if ((item->state & State_Selected) && enabled)
            painter->fillRect(item->rect, QColor(121, 194, 243));
        if (item->state & State_HasFocus)
            painter->fillRect(item->rect, QColor(66, 151, 209));
    }
    // The area moves 15 right and 2 down and becomes 2 wider. An item of 130x40 at the origin
    // gives left 15, top 2, width 132 and height 40.
    QRect textRect = item->rect.translated(15, 0).adjusted(0, 2, 2, 2);
    if (!item->icon.isNull()) {
        const int large = proxy()->pixelMetric(PM_LargeIconSize, option, widget);
        // The large icon is used when the item is at least as high as the icon; a lower item takes
        // the small size.
        const int side =
            item->rect.height() < large ? proxy()->pixelMetric(PM_SmallIconSize, option, widget) : large;
        const int indent = item->menuItemType == QStyleOptionMenuItem::SubMenu ? 6 : 0;
        const QPixmap pixmap = item->icon.pixmap(side, side, enabled ? QIcon::Normal : QIcon::Disabled);
        const QRect iconRect(textRect.left() + indent, textRect.top() + (textRect.height() - side) / 2, side,
                             side);
        painter->drawPixmap(iconRect.topLeft(), pixmap);
        // Leaves 7 free columns after the icon. With the text area at 15 and an icon of 32, the
        // icon covers 15 to 46 and the text starts at 54; the indent of a submenu item moves both
        // by 6.
        textRect.setLeft(iconRect.right() + 1 + 7);
    }
    // Mnemonics show only for an "&" followed later by a blank.
    const int amp = item->text.indexOf(QLatin1Char('&'));
    // "&Save as" has its blank after the "&" and shows the underline. For "&Open" the search gives
    // -1, and the mnemonic is hidden.
    const bool mnemonic = amp >= 0 && item->text.indexOf(QLatin1Char(' '), amp + 1) > amp;
    const QColor color = enabled ? QColor(255, 255, 255) : QColor(210, 210, 210);
    QPalette pal = item->palette;
    pal.setColor(QPalette::WindowText, color);
    painter->setPen(color);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                      (mnemonic ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
    proxy()->drawItemText(painter, textRect, flags, pal, enabled, item->text, QPalette::WindowText);
    painter->restore();
    return true;
}
