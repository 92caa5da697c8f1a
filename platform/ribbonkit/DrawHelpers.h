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
};

} // namespace HarloRibbon
