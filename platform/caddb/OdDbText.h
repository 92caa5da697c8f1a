/*
 * Declares a text entity that is read through const getters for its string, position, rotation and
 * height.
 */
#pragma once

#include "OdDbEntity.h"

namespace caddb {

// A single-line text.
class CADDB_EXPORT OdDbText : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbText)

public:
    OdString textString() const;
    OdGePoint3d position() const;
    double rotation() const;
    double height() const;
};

using OdDbTextPtr = OdSmartPtr<OdDbText>;

} // namespace caddb
