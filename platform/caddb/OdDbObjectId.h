#pragma once

#include "CadDbExport.h"
#include "OdSmartPtr.h"

namespace caddb {

class OdDbDatabase;
class OdDbObject;

namespace OdDb {
enum OpenMode
{
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2
};
} // namespace OdDb

// Names one object of a database for as long as the database is open.
class CADDB_EXPORT OdDbObjectId
{
public:
    OdDbObjectId() = default;
    explicit OdDbObjectId(OdDbObject* object) : m_object(object) {}

    bool isNull() const { return m_object == nullptr; }
    bool isErased() const;
    OdDbDatabase* database() const;
    // The object, or null for a null id.
    OdSmartPtr<OdDbObject> openObject(OdDb::OpenMode mode = OdDb::kForRead) const;
    // The object; a null id or an erased object raises OdError.
    OdSmartPtr<OdDbObject> safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead) const;

    bool operator==(const OdDbObjectId& o) const { return m_object == o.m_object; }
    bool operator!=(const OdDbObjectId& o) const { return m_object != o.m_object; }

private:
    OdDbObject* m_object = nullptr;
};

} // namespace caddb
