/*
 * Compares and hashes style keys over the same ten fields. layerVisible is in neither, so a node's
 * visibility can change without making its key stale in a hash.
 */
#include "scene/GEdoStyle.h"

#include <QHash>

bool GEdoStyle::operator==(const GEdoStyle& o) const
{
    return layer == o.layer && color == o.color && penStyle == o.penStyle && kind == o.kind &&
           solid == o.solid && item == o.item && sizeClass == o.sizeClass && weight == o.weight &&
           highlighted == o.highlighted && checked == o.checked;
}

uint qHash(const GEdoStyle& s, uint seed)
{
    // 0.0 and -0.0 compare equal: hash them alike.
    const double size = s.sizeClass == 0.0 ? 0.0 : s.sizeClass;
    uint h = ::qHash(s.layer, seed);
    h = h * 31u + ::qHash(s.color);
    h = h * 31u + ::qHash(s.penStyle);
    h = h * 31u + ::qHash(s.kind);
    h = h * 31u + ::qHash(quintptr(s.item));
    h = h * 31u + ::qHash(size);
    h = h * 31u + ::qHash(s.weight);
    // Each flag has its own bit: solid with checked adds 1 + 4 = 5, a sum no other combination
    // gives.
    h = h * 31u + uint(s.solid) + 2u * uint(s.highlighted) + 4u * uint(s.checked);
    return h;
}
