#pragma once

#include "OdDbObjectId.h"
#include "OdGiDrawable.h"

#include <atomic>

namespace caddb {

// An object of a database: the database owns it and keeps it as long as it is open.
class CADDB_EXPORT OdDbObject : public OdGiDrawable
{
    CADDB_DECLARE_MEMBERS(OdDbObject)

public:
    OdDbObjectId objectId() const { return OdDbObjectId(const_cast<OdDbObject*>(this)); }
    OdDbDatabase* database() const { return m_database; }
    bool isErased() const { return m_erased.load(std::memory_order_acquire); }
    // Erases (or with false restores) the object; iterators skip erased objects.
    void erase(bool erasing = true);

protected:
    friend class DatabaseLoader;
    friend class EntityBuilder;
    OdDbObject() = default;
    OdDbDatabase* m_database = nullptr;

private:
    std::atomic<bool> m_erased{false};
};

using OdDbObjectPtr = OdSmartPtr<OdDbObject>;

} // namespace caddb
