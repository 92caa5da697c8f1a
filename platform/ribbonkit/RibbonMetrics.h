#pragma once

#include "HarloRibbonExport.h"

#include <QStyle>

class QWidget;
class QString;

namespace HarloRibbon {

// Sizes of ribbon parts. Each is asked of the widget's style through the kit's custom pixel
// metrics (QStyle::PM_CustomBase + 2 .. + 5, + 7 and + 8); a style that answers 0 leaves the kit's own
// value. PM_CustomBase + 1 and + 6 are left to the product styles (the width of a reduced group and the
// spacing of groups); the kit asks neither.
class HARLORIBBON_EXPORT RibbonMetrics
{
public:
    enum Metric
    {
        LargeButtonHeight = QStyle::PM_CustomBase + 2, // height of a group's control area
        GroupCaptionHeight = QStyle::PM_CustomBase + 3,
        TabRowHeight = QStyle::PM_CustomBase + 4,
        GroupMargin = QStyle::PM_CustomBase + 5,
        ToolIconSize = QStyle::PM_CustomBase + 7,
        RowHeight = QStyle::PM_CustomBase + 8, // one row of small controls
    };

    static int rowHeight(const QWidget* widget);
    static int largeButtonHeight(const QWidget* widget);
    static int groupCaptionHeight(const QWidget* widget);
    static int tabRowHeight(const QWidget* widget);
    static int groupMargin(const QWidget* widget);
    static int iconSize(const QWidget* widget, Qt::ToolButtonStyle style);

    // Splits a label over two lines at the blank nearest its middle (the second may be empty).
    static void splitString(const QString& text, QString& first, QString& second);
};

} // namespace HarloRibbon
