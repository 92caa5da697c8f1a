#pragma once

#include "OdDbEntity.h"

namespace caddb {

// A filled or 3D face outline: SOLID, TRACE, 3DFACE.
class CADDB_EXPORT OdDbSolid : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbSolid)
};

using OdDbSolidPtr = OdSmartPtr<OdDbSolid>;

} // namespace caddb
