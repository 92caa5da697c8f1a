#pragma once

#include "HarlLibExport.h"
#include "geometry/Point2d.h"

class ICadEdo;

// Moves an entity by the transform between two drawings, p -> scale * p + offset: every point of
// it (a hatch's loops and pattern lines, a text's position, align point and box included); radii,
// text width and height grow by the size of the scale. A negative scale turns the drawing half
// round, so angles turn by 180 degrees with it.
class HARLLIB_EXPORT GEdoTransform
{
public:
    // False, with the entity unchanged, for a zero or non-finite scale or a non-finite offset.
    static bool apply(ICadEdo* edo, double scale, const HarlDiffer::Point2d& offset);
    static bool isUsable(double scale, const HarlDiffer::Point2d& offset);
};
