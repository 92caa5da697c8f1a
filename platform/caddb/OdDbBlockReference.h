#pragma once

#include "OdDbEntity.h"

namespace caddb {

// A block reference (and a table, drawn from its block) with everything its block shows.
class CADDB_EXPORT OdDbBlockReference : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbBlockReference)
};

using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;

} // namespace caddb
