#pragma once

#include "HarlLibExport.h"

#include "geometry/Box2d.h"
#include "geometry/Point2d.h"

// Maps drawing coordinates onto one PDF page: the box's minimum corner goes to the offset, lengths are
// multiplied by the scale and line widths by the line width scale.
struct HARLLIB_EXPORT GPdfTransform
{
    static constexpr double kMargin = 24.0;
    static constexpr double kLineWidthScale = 0.35375;

    HarlDiffer::Box2d box;
    double pageWidth = 0;
    double pageHeight = 0;
    double scale = 1.0;
    double lineWidthScale = kLineWidthScale;
    double offsetX = 0;
    double offsetY = 0;

    // Fits the box into the page up to the margin on the tight axis, centred on the other. A box without
    // width (or height) is fitted by its other side; a single point keeps scale 1 and sits in the middle.
    // The null box of an empty page keeps the negative scale of the plain formula.
    static GPdfTransform fit(double pageWidth, double pageHeight, const HarlDiffer::Box2d& box);

    HarlDiffer::Point2d map(const HarlDiffer::Point2d& p) const;
    double length(double l) const { return l * scale; }
    double lineWidth(double w) const { return w * lineWidthScale; }
};
