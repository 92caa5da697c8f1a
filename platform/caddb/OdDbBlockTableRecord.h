#pragma once

#include "OdDbObjectIterator.h"
#include "OdGeExtents3d.h"
#include "OdResult.h"
#include "OdString.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace caddb {

// The entities of one layout: model space, or a paper-space layout, which is read on first use.
class CADDB_EXPORT OdDbBlockTableRecord : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbBlockTableRecord)

public:
    const OdString& getName() const { return m_name; }
    OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
    // The union of what the entities show (getShownExtents): a view fits it. eInvalidExtents when none
    // shows anything. Worked out once (a large drawing's reader does it on its worker) and again only after
    // an entity or a layer changed.
    OdResult getGeomExtents(OdGeExtents3d& extents) const;
    // The entities (read on first use), erased ones among them.
    const std::vector<OdDbEntityPtr>& entities() const;

private:
    friend class DatabaseLoader;
    OdString m_name;
    QString m_layoutName; // as the importer names it
    mutable std::once_flag m_loaded;
    mutable std::vector<OdDbEntityPtr> m_entities;
    // The extents as last worked out, good while nothing erased or changed an entity since.
    mutable std::mutex m_extentsLock;
    mutable bool m_extentsKnown = false;
    mutable uint64_t m_extentsGeneration = 0;
    mutable OdResult m_extentsResult = eInvalidExtents;
    mutable OdGeExtents3d m_extents;
};

using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;

} // namespace caddb
