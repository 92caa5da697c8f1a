#pragma once

#include "OdDbObject.h"

#include <vector>

namespace caddb {

// Walks the records of a layer or viewport table in table order.
class CADDB_EXPORT OdDbSymbolTableIterator : public OdRxObject
{
public:
    explicit OdDbSymbolTableIterator(std::vector<OdDbObjectPtr> records) : m_records(std::move(records)) {}
    bool done() const { return m_index >= m_records.size(); }
    void step() { ++m_index; }
    OdDbObjectId getRecordId() const { return done() ? OdDbObjectId() : m_records[m_index]->objectId(); }
    OdDbObjectPtr getRecord() const { return done() ? OdDbObjectPtr() : m_records[m_index]; }

private:
    std::vector<OdDbObjectPtr> m_records;
    size_t m_index = 0;
};

using OdDbSymbolTableIteratorPtr = OdSmartPtr<OdDbSymbolTableIterator>;

} // namespace caddb
