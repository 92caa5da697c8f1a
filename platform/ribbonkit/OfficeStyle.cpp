/*
 * Draws the office look by passing style elements to the paint manager and leaving to CommonStyle
 * what the manager does not take. Primitives, size grips and tool bars go through the manager,
 * while the ribbon title bar is painted here straight from the colour table. The theme number
 * lives in the OfficeStylePrivate made by the constructor, and a theme change refills the colours
 * before the widgets repaint. Both the private object and the manager are found by dynamic casts,
 * so the drawing methods test for null first.
 */
#include "OfficeStyle.h"

#include "OfficePaintManagerInterface.h"
#include "OfficeStylePrivate.h"
#include "OfficeThemeColors.h"
#include "StyleColorTable.h"
#include "StyleOptionRibbonTitleBar.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace HarloRibbon {

OfficeStyle::OfficeStyle()
{
    // The private object must be an OfficeStylePrivate, because officePrivate() casts to that type
    // and theme changes are ignored when the cast fails.
    setStylePrivate(new OfficeStylePrivate);
}

OfficeStyle::~OfficeStyle() = default;

OfficeStylePrivate* OfficeStyle::officePrivate() const
{
    return dynamic_cast<OfficeStylePrivate*>(stylePrivate());
}

int OfficeStyle::theme() const
{
    const OfficeStylePrivate* d = officePrivate();
    return d ? d->theme() : OfficeStylePrivate::kDefaultTheme;
}

void OfficeStyle::setTheme(int theme)
{
    OfficeStylePrivate* d = officePrivate();
    // Leaves early for an unknown number such as 7, and also for the current theme, so setting the
    // same theme twice rebuilds and repaints nothing.
    if (!d || !OfficeThemeColors::isKnownTheme(theme) || theme == d->theme())
        return;
    // The number must be stored before initialization() runs, so that anything built there from
    // theme() sees the new theme. The colorsChanged() hook comes next, so a subclass can refresh
    // what it derived from the colours before any widget is asked to repaint.
    d->setTheme(theme);
    d->initialization();
    colorsChanged();
    for (QWidget* widget : QApplication::allWidgets()) {
        // Widgets drawn by another style do not use these colours and are skipped.
        if (widget->style() == this)
            widget->update();
    }
}

void OfficeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    OfficePaintManagerInterface* pm = officePrivate() ? officePrivate()->officePaintManager() : nullptr;
    // Stays false when there is no manager, no option, no matching case or the manager declines;
    // all four lead to the fallbacks below.
    bool drawn = false;
    if (pm && option) {
        switch (element) {
        case PE_PanelToolBar:
            drawn = pm->drawToolBar(option, painter, widget);
            break;
        case PE_IndicatorDockWidgetResizeHandle:
            drawn = pm->drawIndicatorDockWidgetResizeHandle(option, painter, widget);
            break;
        case PE_PanelMenu:
            drawn = pm->drawPanelMenu(option, painter, widget);
            break;
        case PE_FrameMenu:
            drawn = pm->drawFrameMenu(option, painter, widget);
            break;
        case PE_IndicatorMenuCheckMark:
            drawn = pm->drawIndicatorMenuCheckMark(option, painter, widget);
            break;
        case PE_PanelStatusBar:
            drawn = pm->drawPanelStatusBar(option, painter, widget);
            break;
        case PE_IndicatorArrowDown:
        case PE_IndicatorArrowUp:
        case PE_IndicatorArrowLeft:
        case PE_IndicatorArrowRight:
            drawn = pm->drawIndicatorArrow(element, option, painter, widget);
            break;
        default:
            break;
        }
    }
    if (drawn)
        return;
    // The base style leaves these faces empty: the kit fills them in the theme's colours.
    if (option && (element == PE_PanelStatusBar || element == PE_PanelToolBar)) {
        const StyleColorTable& colors = stylePrivate()->colorTable();
        painter->fillRect(option->rect,
                          element == PE_PanelToolBar
                              ? colors.color(QStringLiteral("Toolbar"), QStringLiteral("ToolbarFace"))
                              : colors.color(QStringLiteral("Window"), QStringLiteral("ButtonFace")));
        // Returns here so that the base style does not paint over the face just filled.
        return;
    }
    CommonStyle::drawPrimitive(element, option, painter, widget);
}

void OfficeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    OfficePaintManagerInterface* pm = officePrivate() ? officePrivate()->officePaintManager() : nullptr;
    // The draw call stands last in the condition, so it runs only for a size grip with a manager
    // and an option, and its false answer falls through to the base style.
    if (pm && option && element == CE_SizeGrip && pm->drawSizeGrip(option, painter, widget))
        return;
    // A tool bar paints its face as a control element, other widgets as the primitive.
    if (pm && option && element == CE_ToolBar && pm->drawToolBar(option, painter, widget))
        return;
    CommonStyle::drawControl(element, option, painter, widget);
}

void OfficeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    // A title bar whose option is not the ribbon kind, such as that of an ordinary MDI window,
    // goes to the base style.
    if (const StyleOptionRibbonTitleBar* title = StyleOptionRibbonTitleBar::cast(option);
        control == CC_TitleBar && title) {
        if (drawTitleBar(option, painter, widget))
            return;
    }
    CommonStyle::drawComplexControl(control, option, painter, widget);
}

QSize OfficeStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const
{
    QSize result = CommonStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) {
        // Room for the highlight's frame around a 16 px icon.
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && item->menuItemType != QStyleOptionMenuItem::Separator)
            result.setHeight(qMax(result.height(), 22));
    }
    return result;
}

QRect OfficeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const
{
    return CommonStyle::subControlRect(control, option, subControl, widget);
}

// Empty on purpose of the hook: setTheme() calls it each time the theme really changes, and a
// subclass overrides it.
void OfficeStyle::colorsChanged() {}

bool OfficeStyle::drawTitleBar(const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    const StyleOptionRibbonTitleBar* title = StyleOptionRibbonTitleBar::cast(option);
    if (!title)
        return false;
    const StyleColorTable& colors = stylePrivate()->colorTable();
    painter->fillRect(title->rect, colors.color(QStringLiteral("Ribbon"), QStringLiteral("TitleBarFace")));
    // Either flag is enough to make the caption active, the one in the title bar's own state or
    // the general style state.
    const bool active = title->titleBarState & Qt::WindowActive || title->state & State_Active;
    painter->save();
    // The pen change is undone by restore(), so the caller's painter comes back as it was.
    painter->setPen(colors.color(QStringLiteral("Window"), active ? QStringLiteral("CaptionTextActive")
                                                                  : QStringLiteral("CaptionTextInActive")));
    // Shortened to the width of the title rectangle, so a long title ends in an ellipsis instead
    // of running past it.
    const QString text =
        painter->fontMetrics().elidedText(title->text, Qt::ElideRight, title->rcTitleText.width());
    painter->drawText(title->rcTitleText, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
    return true;
}

} // namespace HarloRibbon
