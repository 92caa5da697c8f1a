/*
 * Finds the one scale and offset that fit a drawing box into a page, then applies them to points.
 * Both axes share the scale, so shapes keep their proportions.
 */
#include "io/GPdfTransform.h"

using HarlDiffer::Box2d;
using HarlDiffer::Point2d;

GPdfTransform GPdfTransform::fit(double pageWidth, double pageHeight, const Box2d& box)
{
    GPdfTransform t;
    t.box = box;
    t.pageWidth = pageWidth;
    t.pageHeight = pageHeight;
    t.lineWidthScale = kLineWidthScale;
    const double bw = box.width(), bh = box.height();
    // A side of zero gives no usable quotient here; the branches below then work with the other
    // one.
    const double c = (pageWidth - 2 * kMargin) / bw;
    const double d = (pageHeight - 2 * kMargin) / bh;
    const bool degenerate = !box.IsNull() && (bw == 0 || bh == 0);
    if (degenerate && bw == 0 && bh == 0) {
        t.scale = 1.0;
        t.offsetX = pageWidth / 2;
        t.offsetY = pageHeight / 2;
    } else if (degenerate ? bw == 0 : c > d) {
        t.scale = d;
        t.offsetX = (pageWidth - bw * d) / 2;
        t.offsetY = kMargin;
    } else {
        t.scale = c;
        t.offsetX = kMargin;
        t.offsetY = (pageHeight - c * bh) / 2;
    }
    return t;
}

Point2d GPdfTransform::map(const Point2d& p) const
{
    return Point2d((p.x - box.minx) * scale + offsetX, (p.y - box.miny) * scale + offsetY);
}
