/*
 * Gives polylines a runtime class of their own under OdDbCurve.
 */
#pragma once

#include "OdDbCurve.h"

namespace caddb {

class CADDB_EXPORT OdDbPolyline : public OdDbCurve
{
    CADDB_DECLARE_MEMBERS(OdDbPolyline)
};

using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;

} // namespace caddb
