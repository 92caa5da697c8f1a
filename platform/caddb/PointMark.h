#pragma once

#include "CadDbExport.h"

#include <QPointF>

class QPainter;

namespace caddb {

// The mark a drawing shows its points as ($PDMODE and $PDSIZE), drawn in device pixels: it keeps its size
// on the screen as the view zooms unless the drawing sizes it in drawing units.
class CADDB_EXPORT PointMark
{
public:
    // The figure at the point (the mode's low bits) and what surrounds it (its high bits).
    enum Figure
    {
        Dot = 0,
        Nothing = 1,
        Plus = 2,
        Cross = 3,
        Tick = 4 // upward from the point, half the size long
    };
    enum Surround
    {
        Circle = 32,
        Square = 64
    };

    PointMark(int mode, double size) : m_mode(mode), m_size(size) {}

    // The mark's size in pixels in a view viewHeight pixels high showing pixelsPerUnit pixels for one
    // drawing unit: 0 is 5 % of the view's height, a negative size that percentage of it, a positive one
    // drawing units.
    double pixels(double viewHeight, double pixelsPerUnit) const;
    // Draws the mark about the device point with the painter's pen.
    void draw(QPainter& painter, const QPointF& at, double pixels) const;

private:
    int m_mode;
    double m_size;
};

} // namespace caddb
