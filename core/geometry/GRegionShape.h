#pragma once

#include "HarlLibExport.h"
#include "geometry/Box2d.h"
#include "geometry/Point2d.h"

#include <QtGlobal>

#include <vector>

// One simple shape of a difference region: an axis-parallel rectangle or a
// parallelogram, with its corners as a closed polygon and its bounding box.
class HARLLIB_EXPORT GRegionShape
{
public:
    enum Kind : quint8
    {
        Rectangle = 0,
        Parallelogram = 1
    };

    quint8 kind = Rectangle;
    // Rectangle: first corner (x1, y1) and opposite corner (x2, y2).
    // Parallelogram: the origin in (x1, y1); x2 and y2 unused.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // Parallelogram edge vectors; (0, 0) for a rectangle.
    HarlDiffer::Point2d u;
    HarlDiffer::Point2d v;
    // The four corners, the first one not repeated.
    std::vector<HarlDiffer::Point2d> outline;
    HarlDiffer::Box2d box;

    // Kind and corners are set by the caller; the outline stays empty and the box null.
    GRegionShape() = default;
    // Rectangle; callers pass the lower-left corner first.
    GRegionShape(double x1, double y1, double x2, double y2);
    // Parallelogram with origin (ox, oy) and edges u and v.
    GRegionShape(const HarlDiffer::Point2d& u, const HarlDiffer::Point2d& v, double ox, double oy);
    GRegionShape(const GRegionShape&) = default;
    GRegionShape& operator=(const GRegionShape&) = default;
    // Moved, not copied, as lists of shapes grow and sort: a copy allocates the outline anew.
    GRegionShape(GRegionShape&&) noexcept = default;
    GRegionShape& operator=(GRegionShape&&) noexcept = default;

    // Maps a shape of drawing 2 into drawing 1 (drawing 2 = scale x drawing 1 + offset).
    // A scale of 0, or any mapping that would give non-finite coordinates, is refused:
    // the result is then an unchanged copy.
    GRegionShape transformed(double scale, const HarlDiffer::Point2d& offset) const;

    // 1 when the two shapes touch, 3 when they do not. The gap widens only the
    // rectangle-rectangle test; a parallelogram is related by its outline.
    int touches(const GRegionShape& other, double tolerance, double gap) const;

    std::vector<HarlDiffer::Point2d>& getOutline() { return outline; }
    const std::vector<HarlDiffer::Point2d>& getOutline() const { return outline; }
    HarlDiffer::Box2d& getBox() { return box; }
    const HarlDiffer::Box2d& getBox() const { return box; }
};
