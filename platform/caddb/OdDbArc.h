/*
 * An arc entity that takes its centre and radius from its first piece.
 */
#pragma once

#include "OdDbCurve.h"

namespace caddb {

class CADDB_EXPORT OdDbArc : public OdDbCurve
{
    CADDB_DECLARE_MEMBERS(OdDbArc)

public:
    OdGePoint3d center() const;
    double radius() const;
};

using OdDbArcPtr = OdSmartPtr<OdDbArc>;

} // namespace caddb
