#pragma once

#include "OdDbEntity.h"

namespace caddb {

// A multi-line text; its contents are the lines joined by "\P", formatting removed.
class CADDB_EXPORT OdDbMText : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbMText)

public:
    OdString contents() const;
    OdGePoint3d location() const;
    double rotation() const;
};

using OdDbMTextPtr = OdSmartPtr<OdDbMText>;

} // namespace caddb
