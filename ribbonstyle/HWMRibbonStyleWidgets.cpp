// Polishing, the geometry fix-ups of moved ribbon widgets, and the rich tooltips over ribbon controls.
#include "HWMRibbonStyle.h"

#include "HWMRibbonPaintHelpers.h"
#include "HWMRibbonToolTip.h"
#include "IRibbonStylePageSystemRecentFileList.h"

#include <DrawHelpers.h>
#include <RibbonClassNames.h>
#include <RibbonGallery.h>
#include <RibbonGalleryItem.h>

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

namespace ClassName = HarloRibbon::ClassName;

namespace {
// Shared by polish and unpolish, so the filter is removed from the same kinds of widget it was
// installed on. inherits() follows the meta-object chain, so derived classes count too.
bool isFilteredKitWidget(const QWidget* widget)
{
    return widget->inherits(ClassName::RibbonSystemButton) ||
           widget->inherits(ClassName::RibbonQuickAccessBar) ||
           widget->inherits(ClassName::RibbonGroupOption);
}

// The mark is a property of the parent; where it is not set, property() gives an invalid QVariant
// and toBool() returns false.
bool isPageSubMenu(const QWidget* widget)
{
    return qobject_cast<const QMenu*>(widget) && widget->parentWidget() &&
           widget->parentWidget()->property("HWMRibbonPageSystemPopup").toBool();
}

QString withoutAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}
} // namespace

// Menus get the font family too, because that step comes before the menu branch; they return
// before JTRRibbonStyle::polish. Only the family changes, not size or weight.
void HWMRibbonStyle::polish(QWidget* widget)
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    widget->setFont(font);
    if (isFilteredKitWidget(widget))
        widget->installEventFilter(this);
    if (qobject_cast<QMenu*>(widget)) {
        // Menus keep the kit's look untouched: only the page sub-menus are watched.
        if (isPageSubMenu(widget))
            widget->installEventFilter(this);
        return;
    }
    JTRRibbonStyle::polish(widget);
}

void HWMRibbonStyle::unpolish(QWidget* widget)
{
    if (!widget)
        return;
    if (isPageSubMenu(widget) || isFilteredKitWidget(widget))
        widget->removeEventFilter(this);
    HarloRibbon::RibbonStyle::unpolish(widget);
}

// Returning true ends the Move event here; false lets the widget handle it. The moves made below
// can send a nested Move event back into this method, which ends once the widget sits at its
// target, as Qt sends none for an unchanged position.
bool HWMRibbonStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isPageSubMenu(widget)) {
            // A page's sub-menu opens at the page's right edge, whatever place the menu chose.
            QWidget* page = widget->parentWidget();
            if (!page->inherits(ClassName::RibbonPageSystemPopup))
                return false;
            // right() is left + width - 1, so a page at x 100 and 200 wide puts the menu at x 299;
            // its y is kept.
            widget->move(page->geometry().right(), widget->y());
            return true;
        }
        if (widget->inherits(ClassName::RibbonQuickAccessBar)) {
            // Starts where the system button ends, which is placed below at x 0 with width 50. A
            // size hint of 120 makes the bar 139 wide.
            widget->move(50, 0);
            widget->setFixedWidth(widget->sizeHint().width() + 19);
            return false;
        }
        if (widget->inherits(ClassName::RibbonSystemButton)) {
            widget->setGeometry(0, 0, 50, 44);
            return false;
        }
        QWidget* group = widget->parentWidget();
        if (widget->inherits(ClassName::RibbonGroupOption) && group &&
            group->inherits(ClassName::RibbonGroup)) {
            const QRect r = group->rect();
            // bottom() is the last row inside the rectangle: in a group 100 high it is 99, so the
            // button covers rows 81 to 98 and leaves the last one free.
            widget->setGeometry(r.left() + 1, r.bottom() - 18, 18, 18);
            return true;
        }
    }
    return JTRRibbonStyle::eventFilter(watched, event);
}

void HWMRibbonStyle::createToolTip(const QString& title, const QString& text, const QIcon& icon,
                                   QWidget* widget)
{
    auto* tip = new HWMRibbonToolTip(title, text, icon, widget);
    tip->initUi(text, icon);
}

void HWMRibbonStyle::showToolTip(const QPoint& pos, const QString& title, const QString& text,
                                 const QIcon& icon, QWidget* widget)
{
    if (!HWMRibbonToolTip::needNewTip(pos, title, text, icon, widget))
        return;
    createToolTip(title, text, icon, widget);
    HWMRibbonToolTip::showTip(pos, widget);
}

// Returns true also where no tip is shown on purpose; false means a null widget or one outside the
// ribbon bar.
bool HWMRibbonStyle::showToolTip(const QPoint& pos, QWidget* widget)
{
    if (!widget)
        return false;
    if ((qobject_cast<QToolButton*>(widget) && HWMPaint::isInside(widget, ClassName::RibbonSystemPopupBar)) ||
        widget->inherits(ClassName::RibbonBackstageButton))
        return true; // the system popup's buttons carry no tips
    if (!HWMPaint::isInside(widget, ClassName::RibbonBar))
        return false;
    QPoint p = pos + QPoint(2, 16);
    const QWidget* group = HWMPaint::enclosing(widget, ClassName::RibbonGroup);
    if (group) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            QString tip = menu->toolTip();
            QIcon icon;
            // The active action's tooltip replaces the menu's own. Qt falls back to the action's
            // text if no tooltip was set.
            if (QAction* action = menu->activeAction()) {
                icon = action->icon();
                tip = withoutAmpersands(action->toolTip());
            }
            if (!tip.isEmpty())
                showToolTip(p, QString(), tip, icon, widget);
            return true;
        }
        p = groupTipPosition(p, widget, group);
    }
    QString title;
    QIcon icon;
    bool hasShortcut = false;
    const QString tip = toolTipTexts(widget, title, icon, hasShortcut);
    // Applies to group positions as well. Outside a group, pos (100, 200) became (102, 216) above
    // and ends as (102, 214).
    p.ry() -= 2;
    // Text "Save", tooltip "Save the drawing" and Ctrl+S give "Save (Ctrl+S)" above "Save the
    // drawing"; inside a group only the tooltip is shown.
    const QString text =
        !title.isEmpty() && hasShortcut && !group ? title + QStringLiteral("\r\n") + tip : tip;
    showToolTip(p, QString(), text, icon, widget);
    return true;
}

// Tips in a group line up with the control's left edge and open under the ribbon page (or under a
// group shown as a popup); in a reduced group's popup they follow the mouse.
QPoint HWMRibbonStyle::groupTipPosition(const QPoint& pos, QWidget* widget, const QWidget* group) const
{
    QPoint p = pos;
    p.setX(widget->mapToGlobal(QPoint(0, 0)).x());
    QWidget* child = nullptr;
    // Climbs to the ancestor that is a direct child of a group, so a nested control lines up with
    // the whole item. child stays null for the group itself.
    if (widget != group)
        for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
            if (w->parentWidget()->inherits(ClassName::RibbonGroup)) {
                child = w;
                break;
            }
    if (child) {
        auto* gallery = qobject_cast<HarloRibbon::RibbonGallery*>(widget);
        const int selected = gallery ? gallery->getSelectedItem() : -1;
        if (gallery && selected >= 0)
            p.setX(child->mapToGlobal(gallery->getDrawItemRect(selected).topLeft()).x());
        else
            p.setX(child->mapToGlobal(QPoint(0, 0)).x());
    }
    const int gap = int(HarloRibbon::DrawHelpers::dpiScaled(2.0, widget));
    // If the group is no window and no page encloses the widget, y stays as passed in.
    if (group->windowFlags() & (Qt::WindowFlags(0x1) | Qt::WindowFlags(0x8)))
        p.setY(group->mapToGlobal(group->rect().bottomRight()).y() + gap);
    else if (const QWidget* page = HWMPaint::enclosing(widget, ClassName::RibbonPage))
        p.setY(page->mapToGlobal(page->rect().bottomRight()).y() + gap);
    // Must come last, as it replaces both coordinates. The caller then takes 2 off, so the tip
    // opens 18 below the pointer.
    if (isMarked(group, "VNLReduedGroupWidgetBottom") || isMarked(group, "VNLReduedGroupWidgetTop") ||
        isMarked(group, "VNLReduedGroupWidget"))
        p = QCursor::pos() + QPoint(0, 20);
    return p;
}

// The tip of a widget: its own tooltip, a gallery item's, a tool button's text as the title with its
// shortcuts, a recent file's path, or the nearest ancestor's tooltip.
QString HWMRibbonStyle::toolTipTexts(QWidget* widget, QString& title, QIcon& icon, bool& hasShortcut) const
{
    QString tip = widget->toolTip();
    if (auto* gallery = qobject_cast<HarloRibbon::RibbonGallery*>(widget)) {
        const HarloRibbon::RibbonGalleryItem* item = gallery->getItem(gallery->getSelectedItem());
        if (item && item->toolTip() != tip)
            tip = item->toolTip();
        return tip;
    }
    if (!tip.isEmpty()) {
        auto* button = qobject_cast<QToolButton*>(widget);
        if (!button)
            return tip;
        tip = withoutAmpersands(tip);
        const QString text = withoutAmpersands(button->text());
        icon = button->icon();
        // The title stays empty when text and tooltip match, and the shortcuts then go on the
        // tooltip, as in "Open (Ctrl+O)".
        if (tip != text)
            title = text;
        const QAction* action = button->defaultAction();
        if (action && !action->shortcuts().isEmpty()) {
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts())
                keys.append(key.toString(QKeySequence::NativeText));
            hasShortcut = true;
            (title.isEmpty() ? tip : title) +=
                QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return tip;
    }
    QWidget* parent = widget->parentWidget();
    if (!parent || parent->inherits(ClassName::RibbonGroup))
        return tip;
    if (auto* list = qobject_cast<IRibbonStylePageSystemRecentFileList*>(widget)) {
        if (const QAction* current = list->currentAction())
            tip = current->data().toString();
        return tip;
    }
    // Stops before the group, so a group's own tooltip is not used for a control inside it.
    for (QWidget* w = parent; w && !w->inherits(ClassName::RibbonGroup); w = w->parentWidget())
        if (!w->toolTip().isEmpty())
            return w->toolTip();
    return tip;
}
