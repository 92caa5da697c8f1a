/*
 * A dimension entity that adds a run-time type and no data.
 */
#pragma once

#include "OdDbEntity.h"

namespace caddb {

class CADDB_EXPORT OdDbDimension : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbDimension)
};

using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;

} // namespace caddb
