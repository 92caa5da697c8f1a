/*
 * Measures and paints the ribbon's controls in the colours and metrics of the current theme, and
 * passes what it does not change to its base styles. Theme values are held in the style's private
 * object: setCurrentTheme loads them, and themeColor looks them up at painting time, with an
 * invalid colour meaning "not set". Widgets are told apart by their class name and by boolean
 * marker properties. A tool button is painted in layers, panel, label and then menu arrow, and
 * each step goes back through the proxy style. The label and arrow code depends on the same text
 * splitting and sub-control geometry, so a change to either moves several parts at once.
 */
#include "HWMRibbonStyle.h"

#include "HWMRibbonPaintHelpers.h"
#include "HWMRibbonStylePrivate.h"

#include <OfficePaintManager2013.h>
#include <RibbonClassNames.h>
#include <RibbonMetrics.h>
#include <StyleOptionRibbonTitleBar.h>
#include <StyleOptionRibbonToolButton.h>
#include <VNLPaths.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>
#include <QWidget>

using HarloRibbon::RibbonMetrics;
using HarloRibbon::StyleOptionRibbonTitleBar;
using HarloRibbon::StyleOptionRibbonToolButton;
namespace ClassName = HarloRibbon::ClassName;

namespace {
// Name of a property on the application object that is true while this style exists; the
// constructor sets it and the destructor resets it.
const char kStyleMarker[] = "VNLHWMRibbonStyle";

// MenuButtonPopup alone makes a split button; with PopupDelay also set, the button is treated as
// one piece and subControlRect does not divide it.
bool isSplit(const QStyleOptionToolButton* option)
{
    return (option->features & QStyleOptionToolButton::MenuButtonPopup) &&
           !(option->features & QStyleOptionToolButton::PopupDelay);
}

// True for a separate menu part as well as for a plain drop-down button. The label code uses it to
// leave room for the arrow.
bool hasMenuPart(const QStyleOptionToolButton* option)
{
    return (option->subControls & QStyle::SC_ToolButtonMenu) ||
           (option->features & QStyleOptionToolButton::HasMenu);
}
} // namespace

HWMRibbonStyle::HWMRibbonStyle()
{
    // The product's font family; Linux has no such font, so a font Debian ships stands in.
    if (QFont::substitutes(QStringLiteral("Microsoft YaHei")).isEmpty())
        QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Droid Sans Fallback")});
    // Has to happen before anything calls qtn_d(), whose cast relies on this very type being
    // installed.
    setStylePrivate(new HWMRibbonStylePrivate);
    // A style can be created before the application object exists; the marker is then simply not
    // set.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(kStyleMarker, QVariant(true));
}

HWMRibbonStyle::~HWMRibbonStyle()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->setProperty(kStyleMarker, QVariant(false));
}

HWMRibbonStylePrivate* HWMRibbonStyle::qtn_d()
{
    // The static cast is not checked at run time. A subclass that installs another private object
    // must derive it from HWMRibbonStylePrivate.
    return static_cast<HWMRibbonStylePrivate*>(stylePrivate());
}

const HWMRibbonStylePrivate* HWMRibbonStyle::qtn_d() const
{
    return static_cast<const HWMRibbonStylePrivate*>(stylePrivate());
}

bool HWMRibbonStyle::isPlainThemeName(const QString& name)
{
    // The name must be a single folder name. "Blue" passes; an empty name, "..", "../Blue" and
    // "a\b" do not, nor does a name with a null character in it.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

void HWMRibbonStyle::setCurrentTheme(QString name)
{
    HWMRibbonStylePrivate* d = qtn_d();
    // Setting the current name again does nothing, so this call cannot be used to reload a theme
    // file that has changed on disk.
    if (name == d->currentTheme)
        return;
    // The name becomes part of a path: anything but one folder name could read outside the themes.
    if (!isPlainThemeName(name)) {
        qWarning("HWMRibbonStyle: theme name \"%s\" refused", qPrintable(name));
        return;
    }
    d->currentTheme = name;
    d->loadTheme(HWMRibbonStylePrivate::themeFilePath(name));
    // The band palettes take their colours from the theme through bandFaceColor and bandTextColor,
    // so they are refreshed after the load; done earlier, they would still show the old theme.
    refreshBandPalettes();
}

QColor HWMRibbonStyle::bandFaceColor(Band band) const
{
    // The status bar is the one band with a theme colour of its own. The others start with an
    // invalid colour and so end at the base style's answer, as does the status bar when the theme
    // leaves its key unset.
    const QColor themed = band == Band::StatusBar ? themeColor("clrStatusBarBackground") : QColor();
    return themed.isValid() ? themed : JTRRibbonStyle::bandFaceColor(band);
}

QColor HWMRibbonStyle::bandTextColor(Band band) const
{
    const QColor themed = band == Band::StatusBar ? themeColor("clrStatusBarText") : QColor();
    return themed.isValid() ? themed : JTRRibbonStyle::bandTextColor(band);
}

QString HWMRibbonStyle::dealWithMenuItemText(const QString& text) const
{
    return text;
}

// The list has exactly two entries in either case, and callers index at(0) and at(1) without
// checking. With text under the icon the caption is split over two lines. In the other styles the
// spaces are removed and the second entry is empty, so "Paste Special" becomes "PasteSpecial".
QStringList HWMRibbonStyle::dealWithMenuText(const QString& text, Qt::ToolButtonStyle style) const
{
    QString first;
    QString second;
    if (style == Qt::ToolButtonTextUnderIcon) {
        splitString(text, first, second);
    } else {
        first = text;
        first.remove(QLatin1Char(' '));
    }
    return {first, second};
}

// An invalid colour means the text is drawn with the painter's current pen. The old pen is put
// back afterwards, so calls can follow each other without affecting one another's colour.
void HWMRibbonStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QString& text,
                                  const QColor& color) const
{
    if (text.isEmpty())
        return;
    const QPen oldPen = painter->pen();
    if (color.isValid())
        painter->setPen(color);
    painter->drawText(rect, flags, text);
    painter->setPen(oldPen);
}

int HWMRibbonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Fetched up front because several cases below are corrections to the base value and the rest
    // return it unchanged.
    const int kit = JTRRibbonStyle::pixelMetric(metric, option, widget);
    // The row height is the unit for the large buttons; 22 stands in when there is no ribbon
    // private object to ask.
    const int row = ribbonPrivate() ? ribbonPrivate()->rowHeight(widget) : 22;
    // The cases mix Qt's metrics with those of the kit and of this style, which are different
    // enumerations; as plain integers they can share one switch.
    switch (quint32(metric)) {
    case quint32(PM_DockWidgetSeparatorExtent):
        return qtn_d()->integer("nIndicatorDockWidgetResizeHandleWidth");
    case quint32(PM_TitleBarHeight):
        return kit - 7;
    case quint32(PM_MenuHMargin):
        // Menu margins are chosen by marker: the popups get fixed values, and an unmarked menu
        // keeps the base margin.
        if (isMarked(widget, "HWMRibbonSystemPopupBar") || isMarked(widget, "HWMRibbonPageSystemPopup"))
            return 1;
        return isMarked(widget, "HWMRibbonPageSystemRecentFileList") ? 5 : kit;
    case quint32(PM_MenuVMargin):
        if (isMarked(widget, "HWMRibbonSystemPopupBar"))
            return 9;
        if (isMarked(widget, "HWMRibbonPageSystemPopup"))
            return 2;
        return isMarked(widget, "HWMRibbonPageSystemRecentFileList") ? 10 : kit;
    case quint32(RibbonMetrics::LargeButtonHeight):
        // With a row of 22 a large button is 46 high in a popup group, 48 in the bottom part of a
        // reduced group, and 70 elsewhere, which is three rows and 4 pixels.
        if (isMarked(widget, "VNLPopupRibbonGroup"))
            return 2 * row + 2;
        return isMarked(widget, "VNLReduedGroupWidgetBottom") ? 2 * row + 4 : 3 * row + 4;
    case quint32(RibbonMetrics::GroupCaptionHeight):
        return groupCaptionHeight(option, widget);
    case quint32(RibbonMetrics::TabRowHeight):
        return kit - 4;
    case quint32(RibbonMetrics::GroupMargin):
        return isMarked(widget, "VNLPopupRibbonGroup") || isMarked(widget, "VNLReduedGroupWidgetBottom") ? 1
                                                                                                         : 0;
    case quint32(RibbonMetrics::ToolIconSize):
        // Text under the icon goes with the 32-pixel icon and all other styles with 16. An option
        // that is not a tool button's yields 0.
        if (const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option))
            return button->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? 32 : 16;
        return 0;
    case quint32(PM_LabelIconGap):
        return 6;
    case quint32(PM_LabelBottomShift):
        return 0;
    case quint32(PM_GroupButtonBottomShift):
        return -1;
    case quint32(PM_GroupCaptionTextShift):
        return 0;
    default:
        return kit;
    }
}

int HWMRibbonStyle::groupCaptionHeight(const QStyleOption* option, const QWidget* widget)
{
    // Marked groups have fixed caption heights that do not follow the font. For the others a font
    // 16 pixels high gives a caption of 19.
    if (isMarked(widget, "VNLPopupRibbonGroup") || isMarked(widget, "VNLRibbonReducedPopup"))
        return 19;
    if (isMarked(widget, "VNLReduedGroupWidgetBottom"))
        return 18;
    if (isMarked(widget, "VNLReduedGroupWidgetTop"))
        return 4;
    // The caption band follows the font; without an option the widget's (or the application's) font.
    const QFontMetrics metrics =
        option ? option->fontMetrics : (widget ? widget->fontMetrics() : QFontMetrics(QApplication::font()));
    return metrics.height() + 3;
}

void HWMRibbonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // The kit's element is not one of Qt's ControlElement values, so both sides are compared as
    // integers.
    if (quint32(element) == quint32(HarloRibbon::StyleElement::CE_RibbonBar)) {
        drawRibbonBar(option, painter, widget);
        return;
    }
    // Nothing is painted for the empty area of a menu, and the base style is not asked either.
    if (element == CE_MenuEmptyArea)
        return;
    JTRRibbonStyle::drawControl(element, option, painter, widget);
}

bool HWMRibbonStyle::drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // A title bar outside the ribbon goes straight to OfficeStyle and bypasses the direct base
    // class.
    if (!widget || !widget->inherits(ClassName::RibbonBar))
        return HarloRibbon::OfficeStyle::drawTitleBar(option, painter, widget);
    // The base draws the complete title bar first. The code below then fills the title's rectangle
    // and writes the text again in the theme's colour, so the order cannot be swapped.
    const bool drawn = JTRRibbonStyle::drawTitleBar(option, painter, widget);
    const StyleOptionRibbonTitleBar* title = StyleOptionRibbonTitleBar::cast(option);
    if (!title)
        return drawn;
    const QRect r = title->rcTitleText;
    fillThemed(painter, r, "clrRibbonBarTop");
    const QPen oldPen = painter->pen();
    const QColor textColor = themeColor("clrRibbonTitleText");
    if (textColor.isValid())
        painter->setPen(textColor);
    // The title may run one space beyond its rectangle before it is cut.
    const int space =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(QLatin1Char(' '));
    // With a rectangle 200 wide and a space of 4, a title up to 204 pixels wide is kept whole and
    // a longer one ends in an ellipsis.
    const QString text = painter->fontMetrics().elidedText(title->text, Qt::ElideRight, r.width() + space);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->setPen(oldPen);
    return drawn;
}

void HWMRibbonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Returning ends the drawing here, while breaking out of the switch goes on to the base style.
    // The popup group frame breaks, so the base still gets its turn after this style's own frame.
    switch (quint32(element)) {
    case quint32(PE_SystemButtonFace):
        drawSystemButtonFace(option, painter, widget);
        return;
    case quint32(PE_RecentFileRemovePicture):
        // The picture is drawn just for a menu-item option without State_Enabled. In the remaining
        // cases nothing is painted, and the base is not called.
        if (qstyleoption_cast<const QStyleOptionMenuItem*>(option) && !(option->state & State_Enabled))
            drawRecentFileRemovePicture(option, painter, widget);
        return;
    case quint32(PE_PopupGroupFrame):
        if (option)
            drawPopupGroupFrame(option, painter);
        break;
    default:
        break;
    }
    JTRRibbonStyle::drawPrimitive(element, option, painter, widget);
}

// The logo of the theme in the 50 by 44 box at the button's top-left corner.
void HWMRibbonStyle::drawSystemButtonFace(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const QStyleOptionToolButton* source = StyleOptionRibbonToolButton::cast(option);
    // The logo belongs to a system button that sits directly in a ribbon bar; any other
    // combination is left unpainted.
    if (!source || !widget || !widget->inherits(ClassName::RibbonSystemButton) || !widget->parentWidget() ||
        !widget->parentWidget()->inherits(ClassName::RibbonBar))
        return;
    // Icon, icon size and button style stay changed in the caller's option after the return, so
    // later drawing with the same option sees the logo.
    auto* button = const_cast<QStyleOptionToolButton*>(source); // the face is set on the caller's option
    const bool pressed = button->state & State_Sunken;
    const bool hover = button->state & State_MouseOver;
    const HWMRibbonStylePrivate* d = qtn_d();
    button->iconSize = QSize(50, 44);
    button->toolButtonStyle = Qt::ToolButtonIconOnly;
    // Pressed takes precedence over hover, which takes precedence over the default picture. The
    // theme value is a path relative to the program's folder.
    button->icon = QIcon(exePath() + d->text(pressed ? "logoPressed" : hover ? "logoHover" : "logoDefault"));
    if (button->icon.isNull())
        return;
    const QPixmap pixmap =
        button->icon.pixmap(QSize(50, 44), (button->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled,
                            hover ? QIcon::On : QIcon::Off);
    if (pixmap.isNull())
        return;
    // pixmap.size() counts device pixels while drawing uses logical ones. At a ratio of 2 a 100 by
    // 88 pixmap covers 50 by 44.
    const QSize ps = pixmap.size() / pixmap.devicePixelRatio();
    const QRect r = button->rect;
    // Centres the picture in the box. A 40 by 30 picture in a button at (0, 0) is drawn at x = (49
    // - 40) / 2 = 4 and y = (44 - 30) / 2 = 7.
    painter->drawPixmap((2 * r.left() - ps.width() + 49) / 2, (2 * r.top() - ps.height() + 44) / 2, pixmap);
}

void HWMRibbonStyle::drawPopupGroupFrame(const QStyleOption* option, QPainter* painter) const
{
    const QRect r = option->rect;
    painter->save();
    // The fill stops one pixel short of every edge, leaving that ring for the frame below.
    fillThemed(painter, QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)),
               "clrReduedGroupWidgetBackground");
    const QColor frame = themeColor("clrReduedGroupWidgetFrame");
    if (frame.isValid()) {
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline drawn by drawRect reaches one pixel further right and down than the
        // rectangle it is given, so the rectangle is made one smaller. For a 100 by 50 option the
        // outline then lies on column 99 and row 49, still inside.
        painter->drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
    }
    painter->restore();
}

QPixmap HWMRibbonStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                       const QWidget* widget) const
{
    if (quint32(pixmap) == quint32(SP_RecentFileIcon))
        return QPixmap(exePath() + QStringLiteral("/res/recentFile.png"));
    return JTRRibbonStyle::standardPixmap(pixmap, option, widget);
}

void HWMRibbonStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                  bool enabled, const QString& text, QPalette::ColorRole role) const
{
    // The widget is found through the paint device. When the painter works on something else, such
    // as a pixmap, the result is null and the text takes the ordinary path at the end.
    const QWidget* widget = painter ? dynamic_cast<const QWidget*>(painter->device()) : nullptr;
    if (isMarked(widget, "VNLRibbonGroup"))
        return; // the framework's groups draw their captions themselves
    // The exact class name is compared, so subclasses of the kit's group are not treated here. The
    // caption colour replaces WindowText in a copy of the palette, so it takes effect when the
    // caller draws with that role.
    if (widget && qstrcmp(widget->metaObject()->className(), ClassName::RibbonGroup) == 0) {
        QPalette captionPalette(palette);
        const QColor caption = themeColor("clrGroupTitleText");
        if (caption.isValid())
            captionPalette.setColor(QPalette::WindowText, caption);
        QRect r = rect;
        // Moves the top edge alone, which makes the rectangle shorter instead of shifting it. This
        // style answers 0 for the metric, and then the caption stays where it is.
        r.setTop(r.top() +
                 widget->style()->pixelMetric(PixelMetric(PM_GroupCaptionTextShift), nullptr, widget));
        JTRRibbonStyle::drawItemText(painter, r, flags, captionPalette, enabled, text, role);
        return;
    }
    JTRRibbonStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
}

QColor HWMRibbonStyle::themeColor(const char* key) const
{
    return qtn_d()->color(key);
}

// An invalid theme colour means "not set": the fill is left out.
void HWMRibbonStyle::fillThemed(QPainter* painter, const QRect& rect, const char* key) const
{
    HWMPaint::fillRect(painter, rect, themeColor(key));
}

bool HWMRibbonStyle::isMarked(const QWidget* widget, const char* marker)
{
    // A property that was never set reads as an invalid variant, which converts to false, so
    // unmarked widgets and a null pointer give the same answer.
    return widget && widget->property(marker).toBool();
}

int HWMRibbonStyle::textFlags(int base) const
{
    int flags = base | Qt::TextShowMnemonic;
    // With shortcut underlines switched off, this flag still removes the ampersand from the text
    // but draws no line under the letter.
    if (!proxy()->styleHint(SH_UnderlineShortcut))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

QRect HWMRibbonStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const
{
    // Other complex controls go to OfficeStyle directly, without passing through the immediate
    // base class.
    if (control != CC_ToolButton)
        return HarloRibbon::OfficeStyle::subControlRect(control, option, subControl, widget);
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button)
        return QRect();
    const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget);
    QRect r = button->rect;
    const bool underIcon = button->toolButtonStyle == Qt::ToolButtonTextUnderIcon;
    // Only a split button is divided. For any other tool button both sub-controls get the whole
    // button rectangle, which drawToolButton uses when it places the arrow of a plain drop-down
    // button.
    if (subControl == SC_ToolButton && isSplit(button)) {
        if (underIcon)
            r.setBottom(r.bottom() - subControlRect(control, option, SC_ToolButtonMenu, widget).height());
        else
            r.setRight(r.right() - mbi);
    } else if (subControl == SC_ToolButtonMenu && isSplit(button) &&
               !(widget && widget->inherits(ClassName::RibbonDefaultGroupButton))) {
        if (underIcon) {
            // The widest caption line plus two spaces. The starting value of -1 loses against the
            // button's width when both lines are empty.
            int tw = -1;
            for (const QString& line : dealWithMenuText(button->text, Qt::ToolButtonTextUnderIcon))
                if (!line.isEmpty())
                    tw = qMax(tw, button->fontMetrics.size(Qt::TextShowMnemonic, line).width() +
                                      2 * button->fontMetrics.horizontalAdvance(QLatin1Char(' ')));
            // The menu part begins 8 pixels below the icon's height. With a 32-pixel icon in a
            // button from 0 to 69 it covers rows 40 to 69, 30 high, and the button part ends at
            // row 39.
            r.setTop(r.top() + button->iconSize.height() + 8);
            // The menu part is at least as wide as the button and reaches beyond its right edge
            // when a caption line is wider.
            r.setRight(r.left() + qMax(tw, button->rect.width()) - 1);
        } else {
            // The part is 3 pixels wider than the indicator: with right() = 59 and an indicator of
            // 12 it runs from 45 to 59.
            r.setLeft(r.right() - mbi - 2);
        }
    }
    // Everything above is computed for left-to-right layout; this mirrors the result within the
    // button for right-to-left.
    return visualRect(button->direction, button->rect, r);
}

bool HWMRibbonStyle::drawToolButton(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const QStyleOptionToolButton* source = StyleOptionRibbonToolButton::cast(option);
    if (!source)
        return false;
    // A copy is used because the rectangle is changed below, and the caller's option must stay as
    // it was.
    StyleOptionRibbonToolButton button(*source);
    if (HWMPaint::isInside(widget, ClassName::RibbonGroup)) {
        const QStyle* ws = widget->style();
        // Buttons in a group are drawn a little smaller than their widget, which leaves a gap
        // between neighbours. With this style's shift of -1, a button from (0, 0) to (59, 69) is
        // drawn from (0, 1) to (57, 68). The menu area and every later step start from this
        // smaller rectangle.
        button.rect.adjust(0, 1, -2,
                           ws->pixelMetric(PixelMetric(PM_GroupButtonBottomShift), &button, widget));
    }
    if (auto* office = dynamic_cast<HarloRibbon::OfficePaintManager2013*>(paintManager()))
        if (office->drawGalleryToolButton(&button, painter, widget))
            return true;
    const QRect menuArea = proxy()->subControlRect(CC_ToolButton, &button, SC_ToolButtonMenu, widget);
    // `bf` becomes the label's state and `mf` the arrow's. Sunken is taken out first and given
    // back by part: pressing the button part sinks both, pressing the menu part sinks the arrow
    // and leaves the label up.
    State bf = button.state & ~State_Sunken;
    // An auto-raise button looks raised just while it is enabled and under the pointer.
    if ((bf & State_AutoRaise) && (!(bf & State_MouseOver) || !(bf & State_Enabled)))
        bf &= ~State_Raised;
    State mf = bf;
    if (button.state & State_Sunken) {
        if (button.activeSubControls & SC_ToolButton)
            bf |= State_Sunken;
        mf |= State_Sunken;
    }
    // The panel comes first because label and arrow lie on top of it. It gets the unsplit state
    // and works out the active half from activeSubControls.
    proxy()->drawPrimitive(PE_PanelButtonTool, &button, painter, widget);

    StyleOptionRibbonToolButton label(button);
    label.state = bf;
    if (HWMPaint::isInside(widget, ClassName::RibbonStatusBar))
        label.palette.setColor(QPalette::ButtonText, bandText(Band::StatusBar));
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    // A separate menu part has its arrow drawn by drawMenuArrow in the arrow's own state. A button
    // that merely has a menu gets its arrow placed below, in the state of the whole button.
    if (button.subControls & SC_ToolButtonMenu) {
        StyleOptionRibbonToolButton arrow(button);
        arrow.state = mf;
        drawMenuArrow(&arrow, menuArea, painter, widget);
    } else if (button.features & QStyleOptionToolButton::HasMenu) {
        const QRect r = button.rect;
        QRect place;
        if (button.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
            QString first;
            QString second;
            splitString(button.text, first, second);
            // With a second caption line the arrow moves to the right edge to keep clear of the
            // text; otherwise it sits in the middle. For a button from 0 to 59 that is 28, and the
            // arrow covers columns 28 to 32.
            const int x = !second.isEmpty() ? r.right() - 8 : r.left() + r.width() / 2 - 2;
            place = QRect(QPoint(x, r.bottom() - 8), QPoint(x + 4, r.bottom() - 4));
        } else {
            const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, &button, widget);
            // Centres a square of the indicator's size in the menu area's height, rounding up: a
            // height of 21 and an indicator of 12 leave 9, so the square starts 5 pixels below the
            // top.
            const int k = menuArea.height() - mbi;
            const int y = r.top() + k / 2 + k % 2;
            place = QRect(QPoint(menuArea.right() - mbi - 1, y), QPoint(menuArea.right() - 2, y + mbi - 1));
        }
        StyleOptionRibbonToolButton arrow(button);
        arrow.rect = place;
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    return true;
}

// The menu part's arrow. Its place is measured from the button's own left edge, so a button that
// does not start at 0 in the painter keeps the arrow under its label.
void HWMRibbonStyle::drawMenuArrow(const QStyleOptionToolButton* option, const QRect& menuArea,
                                   QPainter* painter, const QWidget* widget) const
{
    const QRect r = option->rect;
    QRect place;
    if (option->toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        // The caption is split the same way as in drawLabelText, so the arrow ends up beside the
        // second line as it is painted there.
        const QStringList lines = dealWithMenuText(option->text, Qt::ToolButtonTextUnderIcon);
        int x = r.width() / 2 - 2;
        if (!lines.at(1).isEmpty()) {
            const int sw = option->fontMetrics.size(Qt::TextSingleLine, lines.at(1)).width();
            // Two pixels after the end of the centred second line. In a button 60 wide with a line
            // of 20, the text starts at 20 and ends at 40, so x is 42; without a second line x is
            // 28.
            x = sw + (r.width() - sw) / 2 + 2;
        }
        x += r.left();
        place = QRect(QPoint(x, r.bottom() - 11), QPoint(x + 4, r.bottom() - 8));
    } else {
        const int mbi = proxy()->pixelMetric(PM_MenuButtonIndicator, option, widget);
        const int k = menuArea.height() - mbi;
        const int y = r.top() + k / 2 + k % 2;
        place = QRect(QPoint(menuArea.right() - mbi - 1, y), QPoint(menuArea.right() - 2, y + mbi - 1));
    }
    // A plain option holding palette, state and rectangle is enough for the arrow. The primitive
    // therefore cannot read tool-button fields from it and has to go by the state and the widget.
    QStyleOption arrow;
    arrow.palette = option->palette;
    arrow.state = option->state;
    arrow.rect = place;
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

void HWMRibbonStyle::drawArrowLabel(const QStyleOptionToolButton* option, const QRect& rect,
                                    QPainter* painter) const
{
    PrimitiveElement element;
    switch (option->arrowType) {
    case Qt::UpArrow:
        element = PE_IndicatorArrowUp;
        break;
    case Qt::DownArrow:
        element = PE_IndicatorArrowDown;
        break;
    case Qt::LeftArrow:
        element = PE_IndicatorArrowLeft;
        break;
    case Qt::RightArrow:
        element = PE_IndicatorArrowRight;
        break;
    // An option without an arrow direction draws nothing; returning here also keeps `element` from
    // being used without a value.
    default:
        return;
    }
    QStyleOptionToolButton arrow;
    arrow.rect = rect;
    arrow.palette = option->palette;
    arrow.state = option->state;
    drawPrimitive(element, &arrow, painter);
}

QSize HWMRibbonStyle::labelIconSize(const QStyleOptionToolButton* option, const QWidget* widget) const
{
    const QRect r = option->rect;
    const int smallIcon = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
    if (!widget || !widget->inherits(ClassName::RibbonButton)) {
        // Outside RibbonButton the requested icon size is kept unless it is wider than the
        // button's shorter side; then the small icon size is used.
        if (option->iconSize.width() > qMin(r.width(), r.height()))
            return QSize(smallIcon, smallIcon);
        return option->iconSize;
    }
    if (r.isEmpty())
        return r.size();
    // With text under the icon, the picture may take about two thirds of the height and the
    // caption needs the rest. A button 67 high allows (2 * 66 + 2) / 3 = 44.
    const int maxH = option->toolButtonStyle == Qt::ToolButtonTextUnderIcon
                         ? (2 * (r.bottom() - r.top()) + 2) / 3
                         : r.height();
    // The second limit is an area, the square of the shorter side. At 40 by 67 it is 1600, so 32
    // by 32 (1024) is allowed and 48 by 48 (2304) is not.
    const int limit = qMin(r.width(), r.height()) * qMin(r.width(), r.height());
    int area = 0;
    QSize chosen;
    for (const QSize& size : option->icon.availableSizes(QIcon::Normal, QIcon::Off)) {
        const int a = size.width() * size.height();
        if (a >= limit || size.height() > maxH)
            continue;
        if (a > area)
            chosen = size;
        area = a;
    }
    if (!chosen.isValid())
        return QSize(smallIcon, smallIcon);
    // The height the icon can really supply becomes both sides, so the label is given a square
    // whatever the shape of the picture.
    const int side = option->icon.actualSize(chosen, QIcon::Normal, QIcon::Off).height();
    return QSize(side, side);
}

bool HWMRibbonStyle::drawToolButtonLabel(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    // Returning false leaves the label undrawn here. It applies to a widget that is neither a
    // RibbonButton nor a PopupColorButton and whose parent is not the quick access bar; without a
    // widget or without a parent the label is drawn.
    if (widget && !widget->inherits(ClassName::RibbonButton) &&
        !widget->inherits(ClassName::PopupColorButton) && widget->parentWidget() &&
        !widget->parentWidget()->inherits(ClassName::RibbonQuickAccessBar))
        return false;
    const QStyleOptionToolButton* button = StyleOptionRibbonToolButton::cast(option);
    if (!button)
        return false;
    // The painter keeps this font after the return; it is not put back here.
    painter->setFont(button->font);
    const bool enabled = button->state & State_Enabled;
    const bool hasArrow = button->features & QStyleOptionToolButton::Arrow;
    const QColor color = qtn_d()->color(enabled ? "clrToolButtonEnabledText" : "clrToolButtonNotEnabledText");
    // Two kinds of button show text alone: those with the text-only style, and those with text but
    // neither icon nor arrow, whatever their style says.
    if ((!hasArrow && button->icon.isNull() && !button->text.isEmpty()) ||
        button->toolButtonStyle == Qt::ToolButtonTextOnly) {
        QString text = button->text;
        auto* office = dynamic_cast<HarloRibbon::OfficePaintManager2013*>(paintManager());
        if (office && office->isTopLevelMenuItemUpperCase(widget))
            text = text.toUpper();
        QRect r = button->rect;
        // The text is centred in what remains beside the menu indicator, so a long caption keeps
        // clear of the arrow.
        if (hasMenuPart(button))
            r.setRight(r.right() - proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget));
        drawItemText(painter, r, textFlags(Qt::AlignCenter), text, color);
        return true;
    }
    QPixmap pixmap;
    if (!button->icon.isNull()) {
        // Disabled comes first, and the active picture needs hover and auto-raise together. The
        // checked state is separate and selects the icon's On or Off variant.
        const QIcon::Mode mode = !enabled ? QIcon::Disabled
                                 : ((button->state & State_MouseOver) && (button->state & State_AutoRaise))
                                     ? QIcon::Active
                                     : QIcon::Normal;
        // Bounded by the button so that a large requested size cannot produce a picture that
        // sticks out.
        const QSize size = labelIconSize(button, widget).boundedTo(button->rect.size());
        pixmap = button->icon.pixmap(size, mode, (button->state & State_On) ? QIcon::On : QIcon::Off);
    }
    if (button->toolButtonStyle != Qt::ToolButtonIconOnly) {
        drawLabelText(button, pixmap, painter, color, widget);
        return true;
    }
    if (hasArrow) {
        drawArrowLabel(button, button->rect, painter);
    } else {
        QRect r = button->rect;
        if (hasMenuPart(button))
            r.setRight(r.right() - proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget));
        drawItemPixmap(painter, r, Qt::AlignCenter, pixmap);
    }
    return true;
}

void HWMRibbonStyle::drawLabelText(const QStyleOptionToolButton* option, const QPixmap& pixmap,
                                   QPainter* painter, const QColor& color, const QWidget* widget) const
{
    const bool hasArrow = option->features & QStyleOptionToolButton::Arrow;
    const QStyle* ws = widget ? widget->style() : this;
    // Converts device pixels to logical ones. A null pixmap has size 0 by 0 and is divided by 1,
    // which keeps the ratio out of the sum.
    const QSize ps = pixmap.size() / (pixmap.isNull() ? 1.0 : pixmap.devicePixelRatio());
    QRect pr = option->rect;
    QRect tr = option->rect;
    int align = textFlags(0);
    if (option->toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
        // A 32-pixel icon and the gap of 6 give the picture a rectangle 38 high. The menu case
        // below takes 3 pixels off its top, which moves the centred icon down by about half of
        // that.
        pr.setBottom(pr.top() + ps.height() + ws->pixelMetric(PixelMetric(PM_LabelIconGap), option, widget) -
                     1);
        if (option->features & QStyleOptionToolButton::HasMenu)
            pr.setTop(pr.top() + 3);
        tr.setBottom(tr.bottom() - 3);
        tr.setTop(tr.top() + (pr.bottom() - pr.top()));
        if (hasArrow)
            drawArrowLabel(option, pr, painter);
        else
            drawItemPixmap(painter, pr, Qt::AlignCenter, pixmap);
        align |= Qt::AlignCenter;
        const QStringList lines = dealWithMenuText(option->text, Qt::ToolButtonTextUnderIcon);
        QRect vt = visualRect(option->direction, option->rect, tr);
        vt.setBottom(vt.bottom() + ws->pixelMetric(PixelMetric(PM_LabelBottomShift), option, widget));
        const int fh = option->fontMetrics.height();
        // Both lines are measured up from the bottom, so the icon's size does not move them. In a
        // button from 0 to 69 the text area ends at row 66; with a font 16 high the first line
        // gets rows 35 to 51 and the second rows 50 to 68.
        drawItemText(
            painter,
            QRect(QPoint(vt.left() + 1, vt.bottom() - 2 * fh + 1), QPoint(vt.right(), vt.bottom() - fh + 1)),
            align, lines.at(0), color);
        const int x = hasMenuPart(option) ? option->rect.left() - 5 : vt.left();
        drawItemText(painter, QRect(QPoint(x, vt.bottom() - fh), QPoint(vt.right(), vt.bottom() + 2)), align,
                     lines.at(1), color);
        return;
    }
    // The comparison is for equality, so the wider margin applies when MenuButtonPopup is the sole
    // feature; a further flag such as HasMenu brings back the 5. A 16-pixel icon with the 5 gets a
    // rectangle 22 wide, and the text starts right after it.
    pr.setRight(pr.left() + ps.width() +
                (option->features == QStyleOptionToolButton::MenuButtonPopup ? 7 : 5));
    tr.setLeft(tr.left() + pr.width());
    if (hasArrow)
        drawArrowLabel(option, pr, painter);
    else
        drawItemPixmap(painter, visualRect(option->direction, option->rect, pr), Qt::AlignCenter, pixmap);
    align |= Qt::AlignLeft | Qt::AlignVCenter;
    const QString first = dealWithMenuText(option->text, option->toolButtonStyle).at(0);
    // The text may run 2 pixels past the button's right edge. The widening is done before
    // mirroring, so in right-to-left layout the extra room lies on the left.
    drawItemText(
        painter,
        visualRect(option->direction, option->rect, QRect(tr.topLeft(), QPoint(tr.right() + 2, tr.bottom()))),
        align, first, color);
}
