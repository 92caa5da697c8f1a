#pragma once

#include "HarlLibExport.h"
#include "geometry/PointList.h"
#include "model/ICadEdo.h"

// A closed polygon (type 6), used by the viewers as a temporary selection shape.
class HARLLIB_EXPORT ICadPolygonEdo : public virtual ICadEdo
{
public:
    ~ICadPolygonEdo() override;

    // Never null; owned by the polygon.
    virtual HarlDiffer::PointList* getPoints() = 0;
    // Takes ownership of points (never null) and frees the previous list.
    virtual void setPoints(HarlDiffer::PointList* points) = 0;
};
