/*
 * Gives splines a runtime class of their own under OdDbCurve.
 */
#pragma once

#include "OdDbCurve.h"

namespace caddb {

class CADDB_EXPORT OdDbSpline : public OdDbCurve
{
    CADDB_DECLARE_MEMBERS(OdDbSpline)
};

using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;

} // namespace caddb
