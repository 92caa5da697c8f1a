#pragma once

#include "OdDbEntity.h"
#include "OdGeCurve3d.h"

namespace caddb {

// Lines, arcs, circles, polylines and fitted curves.
class CADDB_EXPORT OdDbCurve : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbCurve)

public:
    // A new geometry curve of the entity (the caller deletes it); eInvalidInput when it has none.
    OdResult getOdGeCurve(OdGeCurve3d*& curve, const OdGeTol& tol = OdGeContext::gTol) const;
};

using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;

} // namespace caddb
