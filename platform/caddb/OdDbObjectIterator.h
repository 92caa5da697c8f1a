#pragma once

#include "OdDbEntity.h"

#include <vector>

namespace caddb {

// Walks the entities of a block in file order, skipping erased ones.
class CADDB_EXPORT OdDbObjectIterator : public OdRxObject
{
public:
    OdDbObjectIterator(const std::vector<OdDbEntityPtr>* entities, bool skipErased);
    bool done() const { return m_index >= m_entities->size(); }
    void step();
    OdDbObjectId objectId() const;
    OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead) const;

private:
    void skip();
    const std::vector<OdDbEntityPtr>* m_entities;
    size_t m_index = 0;
    bool m_skipErased;
};

using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;

} // namespace caddb
