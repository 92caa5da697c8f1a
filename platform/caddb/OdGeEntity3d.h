#pragma once

#include "CadDbExport.h"
#include "OdGeTol.h"

namespace caddb {

// Root of the geometry objects that a database curve hands out.
class CADDB_EXPORT OdGeEntity3d
{
public:
    enum Type
    {
        kLineSeg3d,
        kCircArc3d,
        kCompositeCrv3d
    };
    virtual ~OdGeEntity3d();
    virtual Type type() const = 0;
    // The same kind of geometry in the same place within the tolerance.
    virtual bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const = 0;
    virtual OdGeEntity3d* copy() const = 0;
};

} // namespace caddb
