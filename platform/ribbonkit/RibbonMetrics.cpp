/*
 * Answers each size by asking the widget's style first and falling back to a value of the kit's
 * own, often based on the font, when the style gives zero or less. A null widget is allowed: it
 * skips the style and counts as a font 13 high.
 */
#include "RibbonMetrics.h"

#include "CommonStyle.h"

#include <QFontMetrics>
#include <QStyleOptionToolButton>
#include <QWidget>
#include <QtMath>

namespace HarloRibbon {

namespace {

int askStyle(const QWidget* widget, int metric, const QStyleOption* option = nullptr)
{
    if (!widget)
        return 0;
    return widget->style()->pixelMetric(static_cast<QStyle::PixelMetric>(metric), option, widget);
}

int fontHeight(const QWidget* widget)
{
    return widget ? widget->fontMetrics().height() : 13;
}

} // namespace

int RibbonMetrics::rowHeight(const QWidget* widget)
{
    const int v = askStyle(widget, RowHeight);
    // A font 16 high gives max(22, 24) = 24; a null widget gives 22.
    return v > 0 ? v : qMax(22, fontHeight(widget) + 8);
}

int RibbonMetrics::largeButtonHeight(const QWidget* widget)
{
    const int v = askStyle(widget, LargeButtonHeight);
    // The fallback builds on rowHeight(), so a style that sets just the row height changes this
    // too: rows of 24 give 76.
    return v > 0 ? v : 3 * rowHeight(widget) + 4;
}

int RibbonMetrics::groupCaptionHeight(const QWidget* widget)
{
    QStyleOption option;
    if (widget)
        option.initFrom(widget);
    const int v = askStyle(widget, GroupCaptionHeight, &option);
    return v > 0 ? v : fontHeight(widget) + 5;
}

int RibbonMetrics::tabRowHeight(const QWidget* widget)
{
    const int v = askStyle(widget, TabRowHeight);
    return v > 0 ? v : fontHeight(widget) + 12;
}

int RibbonMetrics::groupMargin(const QWidget* widget)
{
    const int v = askStyle(widget, GroupMargin);
    return v > 0 ? v : 3;
}

int RibbonMetrics::iconSize(const QWidget* widget, Qt::ToolButtonStyle style)
{
    QStyleOptionToolButton option;
    // The style receives the button style in the option, so it can answer differently for large
    // and small buttons.
    option.toolButtonStyle = style;
    const int v = askStyle(widget, ToolIconSize, &option);
    if (v > 0)
        return v;
    return style == Qt::ToolButtonTextUnderIcon ? 32 : 16;
}

void RibbonMetrics::splitString(const QString& text, QString& first, QString& second)
{
    CommonStyle::splitString(text, first, second);
}

} // namespace HarloRibbon
