/*
 * Adds a start and an end to OdGeEntity3d, which a composite curve asks of its pieces.
 */
#pragma once

#include "OdGeEntity3d.h"
#include "OdGePoint3d.h"

namespace caddb {

class CADDB_EXPORT OdGeCurve3d : public OdGeEntity3d
{
public:
    virtual OdGePoint3d startPoint() const = 0;
    virtual OdGePoint3d endPoint() const = 0;
};

} // namespace caddb
