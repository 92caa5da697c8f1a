// Menu items: ordinary menus, menus of ribbon controls, the system popup bar, its pages and the
// recent-file list.
#include "HWMRibbonStyle.h"

#include "HWMRibbonPaintHelpers.h"
#include "HWMRibbonStylePrivate.h"

#include <OfficePaintManagerInterface.h>
#include <RibbonClassNames.h>
#include <RibbonPaintManager2013.h>
#include <RibbonStylePrivate.h>
#include <VNLPaths.h>

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace ClassName = HarloRibbon::ClassName;

namespace {
// This marker and the next travel inside an item's text: contains() finds them and withoutMarker()
// cuts them out before drawing, so the spelling must stay equal to what the menu items carry.
const char kPageTitleMarker[] = "PopupLable_";
const char kSplitMarker[] = "SplitActionPopup_";
// Compared with the whole text of a separator, not searched for inside it; a match turns the
// dotted line into a solid one.
const char kSolidSeparator[] = "HWMRibbonPageSystemPopupSeparator";

// The inclusive edges and states of a menu-item option.
struct ItemBox
{
    // QRect::right() and bottom() are the last pixels inside, so a 200 by 34 rectangle at 0,0
    // gives x2 = 199 and y2 = 33. Members are initialised in the order of declaration, so selected
    // and sunken must stay declared before hover, which reads them.
    explicit ItemBox(const QStyleOptionMenuItem* item)
        : x1(item->rect.left()), y1(item->rect.top()), x2(item->rect.right()), y2(item->rect.bottom()),
          w(item->rect.width()), h(item->rect.height()), enabled(item->state & QStyle::State_Enabled),
          selected(item->state & QStyle::State_Selected), sunken(item->state & QStyle::State_Sunken),
          hover(selected && !sunken),
          checked(item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked)
    {
    }
    // Both corners belong to the result: between(x1, y1, x2, y2) gives the item's own rectangle
    // back.
    QRect between(int left, int top, int right, int bottom) const
    {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }
    int x1, y1, x2, y2, w, h;
    bool enabled, selected, sunken, hover, checked;
};

// Takes the text by value because remove() changes the string in place; the option's own text
// keeps its marker.
QString withoutMarker(QString text, const char* marker)
{
    return text.remove(QLatin1String(marker));
}
} // namespace

// Paints from back to front: hover background, split part, icon or check mark, text, sub-menu
// arrow. Pages of the system popup and the backstage view branch off first. False is returned when
// the option is not a menu-item option.
bool HWMRibbonStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (isMarked(widget, "HWMRibbonPageSystemPopup"))
        return drawHWMRibbonPageSystemPopupMenuItem(option, painter, widget);
    if (widget && widget->inherits(ClassName::RibbonBackstageView)) {
        // The cast gives null when another paint manager is set, so the kit's backstage drawing is
        // called just for the 2013 manager.
        if (auto* kit = dynamic_cast<HarloRibbon::RibbonPaintManager2013*>(paintManager()))
            kit->drawRibbonBackstageMenu(option, painter, widget);
        return true;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return false;
    const ItemBox b(item);
    // The bar and the recent-file list share the popup colours, but only the bar shifts icon and
    // text and uses the small arrow.
    const bool sysbar = isMarked(widget, "HWMRibbonSystemPopupBar");
    const bool popup = sysbar || isMarked(widget, "HWMRibbonPageSystemRecentFileList");
    const bool inRibbon = HWMPaint::isInside(widget, ClassName::RibbonBar);
    const bool subMenu = item->menuItemType == QStyleOptionMenuItem::SubMenu;

    // A pressed item is selected and sunken at once, so it gets none of these hover fills.
    if (b.hover) {
        fillThemed(painter, b.between(b.x1, b.y1 + 1, b.x2, b.y2 - 1),
                   inRibbon ? "clrRibbonBarMenuItemHoverBackground" : "clrMenuItemHoverBackground");
        // Comes after the general hover fill so that the popup's colour lies on top; it covers the
        // full rectangle, while the general fill leaves one row free above and below.
        if (popup) {
            fillThemed(painter, item->rect,
                       subMenu ? "clrHWMRibbonSystemPopupBarMenuItemHasSubHover"
                               : "clrHWMRibbonSystemPopupBarMenuItemHover");
            const QColor border = themeColor("clrHWMRibbonSystemPopupBarMenuItemHoverBorder");
            if (border.isValid()) {
                painter->save();
                painter->setPen(border);
                painter->setBrush(Qt::NoBrush);
                // A one-pixel outline reaches one pixel past the width and height it is given, so
                // the rectangle is made one smaller: with x1 = 0 and x2 = 199 the right edge lands
                // on 199.
                painter->drawRect(b.between(b.x1, b.y1, b.x2 - 1, b.y2 - 1));
                painter->restore();
            }
        }
    }
    if (item->text.contains(QLatin1String(kSplitMarker)))
        drawSplitButtonPopup(painter, item->rect, b.selected, b.enabled,
                             item->checkType == QStyleOptionMenuItem::Exclusive);
    // Separators leave here, before the icon, text and arrow steps; without a paint manager
    // nothing is drawn for them.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        if (HarloRibbon::OfficePaintManagerInterface* pm = ribbonPrivate()->officePaintManager())
            pm->drawMenuSeparator(option, painter, widget);
        return true;
    }

    const int checkcol = proxy()->pixelMetric(PM_ToolBarIconSize, option, widget);
    // visualRect() mirrors the column, so in a right-to-left menu the check column sits at the
    // right end of the item.
    const QRect vCheck = visualRect(item->direction, item->rect, QRect(b.x1, b.y1, checkcol, b.h));
    // An icon takes the place of the check mark; a checked item with an icon shows its state
    // through the background drawn in drawMenuItemIcon().
    if (!item->icon.isNull()) {
        drawMenuItemIcon(item, vCheck, painter, widget, inRibbon, sysbar);
    } else if (b.checked) {
        // The option is const, so the mark gets a copy with its own rectangle and state. State_On
        // here means that the item is selected, not that it is checked.
        QStyleOptionMenuItem mark(*item);
        mark.state = b.enabled ? State_Enabled : State_None;
        if (b.selected)
            mark.state |= State_On;
        // Leaves two pixels free on each side: a column of 24 gives a mark 20 wide, from x1 + 2 to
        // x1 + 21.
        QRect r = b.between(b.x1 + 2, b.y1 + 2, b.x1 + checkcol - 3, b.y2 - 2);
        // setLeft() moves only the left edge, so the mark's rectangle grows by 8 instead of
        // shifting.
        if (HWMPaint::isInside(widget, ClassName::RibbonQuickAccessBar))
            r.setLeft(r.left() - 8);
        mark.rect = visualRect(item->direction, item->rect, r);
        drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
    }

    int xm = checkcol + 5;
    // With a check column of 24, xm is 29 in ordinary menus and 33 for a bar item with an icon.
    // For a bar item without one the column cancels out and xm is 15 at any column width, so the
    // text starts at x1 + 26 after the extra 11.
    if (sysbar) {
        xm += 4;
        if (item->icon.isNull())
            xm += 6 - checkcol;
    }
    const int xpos = b.x1 + xm + (sysbar ? 11 : 0);
    // The right end keeps room for the shortcut column. In an ordinary menu xm cancels out: a
    // width of 200 and a tabWidth of 40 end the text at x1 + 145.
    const QRect textRect = b.between(xpos, b.y1 + 2, xpos + b.w - xm - item->tabWidth - 15, b.y1 + b.h - 3);

    // The marker goes first, so dealWithMenuItemText() receives the text without it. That hook is
    // asked only for a menu within a ribbon group.
    QString s = withoutMarker(item->text, kSplitMarker);
    if (HWMPaint::isInside(widget, ClassName::RibbonGroup) && HWMPaint::enclosing(widget, "QMenu"))
        s = dealWithMenuItemText(s);
    // The popup colours win over the ribbon ones when the widget matches both.
    const char* textKey =
        popup
            ? (b.enabled ? "clrHWMRibbonSystemPopupBarEnableText" : "clrHWMRibbonSystemPopupBarUnenableText")
        : inRibbon ? (b.enabled ? "clrRibbonBarMenuItemEnabledText" : "clrRibbonBarMenuItemNotEnabledText")
                   : (b.enabled ? "clrMenuItemEnabledText" : "clrMenuItemNotEnabledText");
    drawMenuItemText(item, textRect, s, themeColor(textKey), painter, widget);

    if (subMenu) {
        // Sets off the arrow's field at the right end: a one-pixel line at x2 - 24, then 23
        // columns up to x2 - 1, inside the hover border. It must precede the arrow, which would
        // otherwise be painted over.
        if (sysbar && b.hover) {
            fillThemed(painter, b.between(b.x2 - 24, b.y1, b.x2 - 24, b.y2),
                       "clrHWMRibbonSystemPopupBarMenuItemHoverBorder");
            fillThemed(painter, b.between(b.x2 - 23, b.y1 + 1, b.x2 - 1, b.y2 - 1),
                       "clrHWMRibbonSystemPopupBarMenuItemIndicator");
        }
        drawSubMenuArrow(item, sysbar, painter, widget);
    }
    return true;
}

// The item's icon centred in the check column, on the checked background when checked.
void HWMRibbonStyle::drawMenuItemIcon(const QStyleOptionMenuItem* item, const QRect& place, QPainter* painter,
                                      const QWidget* widget, bool inRibbon, bool sysbar) const
{
    const ItemBox b(item);
    QRect pixmapRect;
    // Fills pixmapRect as well, which the drawing below needs.
    const QPixmap pixmap = menuItemPixmap(item, place, widget, pixmapRect);
    painter->setPen(item->palette.text().color());
    if (b.checked)
        fillThemed(painter, b.between(b.x1, b.y1 + 1, b.x2, b.y2 - 1),
                   inRibbon ? "clrRibbonBarMenuItemCheckedBackground" : "clrMenuItemCheckedBackground");
    // The 11 pixels match the extra shift that drawMenuItem() gives the text of bar items, so icon
    // and text move together.
    painter->drawPixmap(pixmapRect.topLeft() + QPoint(sysbar ? 11 : 0, 0), pixmap);
}

// The icon at the large icon size (the small one when the item is lower), centred on the place.
QPixmap HWMRibbonStyle::menuItemPixmap(const QStyleOptionMenuItem* item, const QRect& place,
                                       const QWidget* widget, QRect& pixmapRect) const
{
    const ItemBox b(item);
    const QIcon::Mode mode = !b.enabled ? QIcon::Disabled : b.selected ? QIcon::Active : QIcon::Normal;
    int side = pixelMetric(PM_LargeIconSize, item, widget);
    // If the large size is 32, an item 200 wide and 22 high is too low for it and takes the small
    // size.
    if (side > qMin(b.w, b.h))
        side = pixelMetric(PM_SmallIconSize, item, widget);
    const QPixmap pixmap = item->icon.pixmap(QSize(side, side), mode, b.checked ? QIcon::On : QIcon::Off);
    // The pixmap's size is in device pixels while the painter works in logical ones: 64 by 64 at a
    // ratio of 2 counts as 32 by 32. Without the division the icon would be off centre on scaled
    // screens.
    pixmapRect = QRect(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio());
    pixmapRect.moveCenter(place.center());
    return pixmap;
}

// The item's text and, after a tab, its shortcut at the right. An invalid theme colour keeps the
// palette's text colour for the item's state.
void HWMRibbonStyle::drawMenuItemText(const QStyleOptionMenuItem* item, const QRect& textRect,
                                      const QString& text, const QColor& color, QPainter* painter,
                                      const QWidget* widget) const
{
    if (text.isEmpty())
        return;
    const ItemBox b(item);
    QString s = text;
    painter->save();
    const int t = s.indexOf(QLatin1Char('\t'));
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    // The ampersand is still taken out of the text, but no underline is drawn for the mnemonic.
    if (!styleHint(SH_UnderlineShortcut, item, widget))
        flags |= Qt::TextHideMnemonic;
    flags |= Qt::AlignLeft;
    painter->setPen(color.isValid() ? color
                                    : item->palette.color(b.enabled ? QPalette::Normal : QPalette::Disabled,
                                                          QPalette::Text));
    // The part after the first tab is the shortcut, drawn left-aligned from the end of the text
    // area; s then keeps only the part before the tab. In the example of 200 and 40, the
    // left-to-right shortcut area runs from x1 + 139 to x2.
    if (t >= 0) {
        QRect shortcut =
            visualRect(item->direction, item->rect,
                       QRect(QPoint(textRect.right(), textRect.top()), QPoint(b.x2, textRect.bottom())));
        shortcut.setLeft(shortcut.left() - 6);
        painter->drawText(shortcut, flags, s.mid(t + 1));
        s = s.left(t);
    }
    QFont font = item->font;
    // The default item is emphasised by weight. menuItemSize() measures with the same weight, so
    // the two values must change together.
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setWeight(75);
    painter->setFont(font);
    painter->drawText(visualRect(item->direction, item->rect, textRect), flags, s);
    painter->restore();
}

// The sub-menu arrow: small in the system popup, large elsewhere.
void HWMRibbonStyle::drawSubMenuArrow(const QStyleOptionMenuItem* item, bool small, QPainter* painter,
                                      const QWidget* widget) const
{
    const ItemBox b(item);
    // The arrow scales with the item and ends 8 pixels before the right edge. At a height of 34, d
    // is 30: the small square is 7 wide and the large one 15.
    const int d = b.h - 4;
    const QRect square = small ? QRect(b.x1 + b.w - d / 4 - 8, b.y1 + b.h / 2 - d / 8, d / 4, d / 4)
                               : QRect(b.x1 + b.w - d / 2 - 8, b.y1 + b.h / 2 - d / 4, d / 2, d / 2);
    QStyleOptionMenuItem arrow(*item);
    arrow.rect = visualRect(item->direction, item->rect, square);
    arrow.state = b.enabled ? State_Enabled : State_None;
    proxy()->drawPrimitive(item->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft
                                                              : PE_IndicatorArrowRight,
                           &arrow, painter, widget);
}

bool HWMRibbonStyle::drawHWMRibbonPageSystemPopupMenuItem(const QStyleOption* option, QPainter* painter,
                                                          const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item)
        return false;
    // Tested before everything else, so a title never gets the hover look or an icon.
    if (item->text.contains(QLatin1String(kPageTitleMarker))) {
        drawPageTitleItem(item, painter);
        return true;
    }
    const ItemBox b(item);
    if (b.hover) {
        fillThemed(painter, item->rect, "clrHWMRibbonSystemPopupBarMenuItemHover");
        const QColor border = themeColor("clrHWMRibbonSystemPopupBarMenuItemHoverBorder");
        if (border.isValid()) {
            painter->save();
            painter->setPen(border);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(b.between(b.x1, b.y1, b.x2, b.y2 - 1));
            painter->restore();
        }
    }
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const QColor line = themeColor("clrHWMRibbonPageSystemPopupSeparator");
        if (line.isValid()) {
            painter->save();
            painter->setPen(
                QPen(line, 1, item->text == QLatin1String(kSolidSeparator) ? Qt::SolidLine : Qt::DotLine));
            // For a separator 9 high, the height menuItemSize() gives on a page, the line lies at
            // y1 + 3.
            const int y = b.y1 + b.h / 2 - 1;
            painter->drawLine(b.x1 + 2, y, b.x1 + b.w - 4, y);
            painter->restore();
        }
        return true;
    }
    const int checkcol = proxy()->pixelMetric(PM_ToolBarIconSize, option, widget);
    const QRect vCheck = visualRect(item->direction, item->rect, QRect(b.x1, b.y1, checkcol, b.h));
    if (!item->icon.isNull()) {
        QRect pixmapRect;
        const QPixmap pixmap = menuItemPixmap(item, vCheck, widget, pixmapRect);
        painter->setPen(item->palette.text().color());
        // Has to come before the pixmap, which is drawn on top of this frame; the frame reaches
        // two pixels beyond the item on both sides.
        if (b.checked)
            drawRectangle(painter, b.between(b.x1 - 2, b.y1 + 1, b.x2 + 2, b.y2 - 1), false, true, b.enabled,
                          true, false, 2, 5);
        painter->drawPixmap(pixmapRect.left() + 2, pixmapRect.top(), pixmap);
    }
    if (!b.enabled)
        painter->setPen(item->palette.text().color());
    // Unlike in drawMenuItem(), the text start is the same with or without an icon: x1 + 35 for a
    // check column of 24.
    const QRect textRect =
        b.between(b.x1 + checkcol + 11, b.y1 + 2, b.x1 + b.w - item->tabWidth - 9, b.y1 + b.h - 3);
    if (!item->text.isEmpty())
        drawMenuItemText(item, textRect, withoutMarker(item->text, kSplitMarker),
                         themeColor(b.enabled ? "clrHWMRibbonSystemPopupBarEnableText"
                                              : "clrHWMRibbonSystemPopupBarUnenableText"),
                         painter, widget);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        drawSubMenuArrow(item, true, painter, widget);
    return true;
}

// A section title of a system popup page: a band with the bold title in the title colour.
void HWMRibbonStyle::drawPageTitleItem(const QStyleOptionMenuItem* item, QPainter* painter) const
{
    const ItemBox b(item);
    fillThemed(painter, item->rect, "clrPageSystemSecondPopupTitleBackground");
    painter->save();
    QFont font = painter->font();
    font.setWeight(75);
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    // Must be set before the text is elided below, since fontMetrics() measures with the painter's
    // current font.
    painter->setFont(font);
    // Starting three pixels above the item lifts the vertically centred text by about one and a
    // half pixels.
    const QRect r = b.between(b.x1 + 16, b.y1 - 3, b.x2, b.y2);
    // A copy, so the title colour stays out of the option's palette; an invalid theme colour
    // leaves the palette's WindowText in use.
    QPalette palette(item->palette);
    const QColor title = themeColor("clrHWMRibbonSystemSecondPopupBarTitle");
    if (title.isValid())
        palette.setColor(QPalette::WindowText, title);
    const QString text = painter->fontMetrics().elidedText(withoutMarker(item->text, kPageTitleMarker),
                                                           Qt::ElideRight, r.width());
    proxy()->drawItemText(painter, r, Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic, palette,
                          b.enabled, text, QPalette::WindowText);
    painter->restore();
}

void HWMRibbonStyle::drawRecentFileRemovePicture(const QStyleOption* option, QPainter* painter,
                                                 const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || !isMarked(widget, "HWMRibbonPageSystemRecentFileList"))
        return;
    const ItemBox b(item);
    const QPixmap picture(exePath() + (b.hover ? QStringLiteral("res/deleteHover.png")
                                               : QStringLiteral("res/deleteDefault.png")));
    // The target is 16 by 16, so a picture of another size is scaled. With x2 = 199 it covers
    // columns 180 to 195.
    if (!picture.isNull())
        painter->drawPixmap(QRect(b.x2 - 19, b.y1 + 8, 16, 16), picture);
}

QSize HWMRibbonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const
{
    if (type != CT_MenuItem || !widget)
        return JTRRibbonStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const bool sys = isMarked(widget, "HWMRibbonSystemPopupBar");
    const bool page = isMarked(widget, "HWMRibbonPageSystemPopup");
    // A width of 1 keeps a long title from widening the menu; drawPageTitleItem() elides the title
    // to the width the menu ends up with.
    if (!sys && page && item && item->text.contains(QLatin1String(kPageTitleMarker)))
        return QSize(1, JTRRibbonStyle::sizeFromContents(type, option, size, widget).height());
    // The popup markers are tested before the class, so a marked menu that is also an
    // OfficePopupMenu gets the popup's sizes.
    if (sys || page)
        return item ? menuItemSize(item, size, widget) : size;
    if (widget->inherits(ClassName::OfficePopupMenu)) {
        if (!item)
            return size;
        QSize result = JTRRibbonStyle::sizeFromContents(type, option, size, widget);
        // A separator keeps the height the caller asked for; only its width comes from the base
        // style.
        if (item->menuItemType == QStyleOptionMenuItem::Separator)
            result.setHeight(size.height());
        return result;
    }
    if (isMarked(widget, "HWMRibbonPageSystemRecentFileList"))
        return QSize(size.width(), 44);
    return JTRRibbonStyle::sizeFromContents(type, option, size, widget);
}

// Items of the system popup bar (46 high, separators 3) and of its pages (34 high).
QSize HWMRibbonStyle::menuItemSize(const QStyleOptionMenuItem* item, const QSize& size,
                                   const QWidget* widget) const
{
    const bool sys = isMarked(widget, "HWMRibbonSystemPopupBar");
    const bool page = isMarked(widget, "HWMRibbonPageSystemPopup");
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    int w0 = size.width();
    // Calls the kit's OfficeStyle by name and so passes over the override in JTRRibbonStyle.
    int height = HarloRibbon::OfficeStyle::sizeFromContents(CT_MenuItem, item, size, widget).height();
    if (separator) {
        height = 9;
    } else if (item->icon.isNull()) {
        height = 34;
        const int side = pixelMetric(PM_LargeIconSize, item, widget);
        for (const QAction* action : widget->actions())
            if (!action->icon().isNull())
                height = qMax(
                    action->icon().actualSize(QSize(side, side), QIcon::Normal, QIcon::On).height() + 4, 34);
        w0 -= 6;
    }
    // Replaces the height worked out above for the bar; for pages the last test does so except for
    // separators, which keep their 9. A widget with both markers ends at 34 for ordinary items.
    if (sys)
        height = separator ? 3 : 46;
    // Only the first matching case adds width, so a default item with a shortcut gets the 20
    // pixels but no allowance for its bold text.
    if (item->text.contains(QLatin1Char('\t'))) {
        w0 += 20;
    } else if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        w0 += 12;
    } else if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
        QFont bold = item->font;
        bold.setWeight(75);
        // Adds just the difference between the two weights: a text 74 wide that needs 80 in bold
        // adds 6.
        w0 += QFontMetrics(bold).horizontalAdvance(item->text) -
              QFontMetrics(item->font).horizontalAdvance(item->text);
    }
    if (!separator && page)
        height = 34;
    // Example: a requested width of 100, no icon, a shortcut and maxIconWidth 0 give 100 - 6 + 20
    // + 16 + 15 = 145.
    return QSize(w0 + qMax(item->maxIconWidth, 16) + 15, height);
}
