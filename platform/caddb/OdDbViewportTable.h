/*
 * Keeps viewport records in a private vector, open to DatabaseLoader as a friend, and hands out an
 * iterator for walking them.
 */
#pragma once

#include "OdDbSymbolTableIterator.h"
#include "OdDbViewportTableRecord.h"

#include <vector>

namespace caddb {

class CADDB_EXPORT OdDbViewportTable : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbViewportTable)

public:
    OdDbSymbolTableIteratorPtr newIterator() const;

private:
    friend class DatabaseLoader;
    std::vector<OdDbViewportTableRecordPtr> m_records;
};

using OdDbViewportTablePtr = OdSmartPtr<OdDbViewportTable>;

} // namespace caddb
