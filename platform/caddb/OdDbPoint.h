/*
 * Gives point entities a runtime class of their own directly under OdDbEntity.
 */
#pragma once

#include "OdDbEntity.h"

namespace caddb {

class CADDB_EXPORT OdDbPoint : public OdDbEntity
{
    CADDB_DECLARE_MEMBERS(OdDbPoint)
};

using OdDbPointPtr = OdSmartPtr<OdDbPoint>;

} // namespace caddb
