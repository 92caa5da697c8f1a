#pragma once

#include "OdDbEntity.h"

namespace caddb {

// A leader or multi-leader with its arrowhead and text.
class CADDB_EXPORT OdDbLeader : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbLeader)
};

using OdDbLeaderPtr = OdSmartPtr<OdDbLeader>;

} // namespace caddb
