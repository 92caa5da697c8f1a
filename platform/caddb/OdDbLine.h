/*
 * A curve entity for lines, adding a run-time type and no data.
 */
#pragma once

#include "OdDbCurve.h"

namespace caddb {

class CADDB_EXPORT OdDbLine : public OdDbCurve
{
    CADDB_DECLARE_MEMBERS(OdDbLine)
};

using OdDbLinePtr = OdSmartPtr<OdDbLine>;

} // namespace caddb
