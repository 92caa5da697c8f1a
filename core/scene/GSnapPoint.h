#pragma once

#include "geometry/Point2d.h"

class ICadEdo;

// A point a viewer can snap to: world coordinates and the entity it belongs to (not owned).
struct GSnapPoint
{
    HarlDiffer::Point2d point;
    ICadEdo* edo = nullptr;

    GSnapPoint() = default;
    GSnapPoint(const HarlDiffer::Point2d& p, ICadEdo* e) : point(p), edo(e) {}
};
