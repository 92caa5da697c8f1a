#pragma once

#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTableIterator.h"

#include <vector>

namespace caddb {

class CADDB_EXPORT OdDbLayerTable : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbLayerTable)

public:
    OdDbSymbolTableIteratorPtr newIterator() const;
    // The layer of that exact name; a null id when there is none.
    OdDbObjectId getAt(const OdString& name) const;
    int count() const { return static_cast<int>(m_records.size()); }

private:
    friend class DatabaseLoader;
    friend class EntityBuilder;
    std::vector<OdDbLayerTableRecordPtr> m_records;
};

using OdDbLayerTablePtr = OdSmartPtr<OdDbLayerTable>;

} // namespace caddb
