#pragma once

#include "HarloRibbonExport.h"

#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace HarloRibbon {

// Small drawing aids shared by the paint managers.
class HARLORIBBON_EXPORT DrawHelpers
{
public:
    // A one-pixel frame: top and left edges in one colour, bottom and right in the other.
    static void draw3dRectEx(QPainter& painter, const QRect& rect, const QColor& topLeft,
                             const QColor& bottomRight);
    static void draw3dRectEx(QPainter* painter, const QRect& rect, const QColor& topLeft,
                             const QColor& bottomRight);
    // A length in pixels at 96 DPI scaled to the logical DPI of the widget's screen (the
    // primary screen without a widget).
    static qreal dpiScaled(qreal value, const QWidget* widget = nullptr);
    static qreal logicalDpi(const QWidget* widget = nullptr);
    // The contrast ratio of two colours by relative luminance (1 to 21); body text wants 4.5 or more.
    static qreal contrastRatio(const QColor& a, const QColor& b);
    // The preferred text colour when it reads on the ground (4.5:1), else white or black, whichever
    // reads better.
    static QColor readableOn(const QColor& preferred, const QColor& ground);
};

} // namespace HarloRibbon
