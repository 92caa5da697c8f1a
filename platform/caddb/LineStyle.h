#pragma once

#include <Qt>

#include <algorithm>
#include <cmath>

namespace caddb {

// How the compare views draw a line type: the importer's line type codes (continuous, dashed, dotted,
// dash-dot, dash-dot-dot) as Qt's dash styles, whose dashes are measured in pen widths, so that a view's
// hairline pen shows them at the same size on the screen at every zoom. A code without a dash style draws
// solid rather than not at all. (The drawing viewer draws each line type's own dashes: LineDasher.)
class LineStyle
{
public:
    static Qt::PenStyle penStyle(int lineType)
    {
        const int style = lineType + 1;
        return style >= Qt::SolidLine && style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine;
    }
    // The pen width in pixels of a line weight (hundredths of a millimetre) in a drawing that shows its line
    // weights: as wide as on paper at 96 pixels an inch; 0.25 mm and less, and the default, a hairline (0).
    static double weightPixels(int weight)
    {
        return weight > 25 ? std::max(1.0, std::round(weight * 96.0 / 2540.0)) : 0.0;
    }
};

} // namespace caddb
