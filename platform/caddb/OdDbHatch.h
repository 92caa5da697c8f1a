/*
 * A hatch entity that adds three counts and a solid flag to its inherited pieces.
 */
#pragma once

#include "OdDbEntity.h"

namespace caddb {

class CADDB_EXPORT OdDbHatch : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbHatch)

public:
    // Pattern lines generated over the boundary.
    int numHatchLines() const { return m_lines; }
    int numLoops() const { return m_loops; }
    int numSeedPoints() const { return m_seeds; }
    bool isSolidFill() const { return m_solid; }

private:
    // There are no setters: the values below keep their defaults unless one of these friends
    // writes them.
    friend class DatabaseLoader;
    friend class EntityBuilder;
    int m_lines = 0, m_loops = 0, m_seeds = 0;
    bool m_solid = false;
};

using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;

} // namespace caddb
