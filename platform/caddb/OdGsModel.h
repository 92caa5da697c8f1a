#pragma once

#include "OdRxObject.h"
#include "OdSmartPtr.h"

namespace caddb {

// The graphics model drawables are added to a view with; the views keep their pictures themselves.
class CADDB_EXPORT OdGsModel : public OdRxObject
{
    CADDB_DECLARE_MEMBERS(OdGsModel)
};

using OdGsModelPtr = OdSmartPtr<OdGsModel>;

} // namespace caddb
