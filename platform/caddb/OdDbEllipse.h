/*
 * A curve entity for ellipses, adding a run-time type and no data.
 */
#pragma once

#include "OdDbCurve.h"

namespace caddb {

class CADDB_EXPORT OdDbEllipse : public OdDbCurve
{
    CADDB_DECLARE_MEMBERS(OdDbEllipse)
};

using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;

} // namespace caddb
