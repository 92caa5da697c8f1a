#pragma once

#include "OdRxObject.h"

namespace caddb {

// What a view can draw: an entity, or a block of entities.
class CADDB_EXPORT OdGiDrawable : public OdRxObject
{
    CADDB_DECLARE_MEMBERS(OdGiDrawable)
};

} // namespace caddb
