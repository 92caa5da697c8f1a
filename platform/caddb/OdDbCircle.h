/*
 * A circle entity whose radius is zero unless its first piece is a circle.
 */
#pragma once

#include "OdDbCurve.h"

namespace caddb {

class CADDB_EXPORT OdDbCircle : public OdDbCurve
{
    CADDB_DECLARE_MEMBERS(OdDbCircle)

public:
    OdGePoint3d center() const;
    double radius() const;
};

using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;

} // namespace caddb
