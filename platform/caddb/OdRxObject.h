#pragma once

#include "CadDbExport.h"
#include "OdRxClass.h"

#include <atomic>

namespace caddb {

// Root of the reference-counted database objects. The count is atomic: a database read on a worker
// thread is handed to the window's thread, and comparer workers hold entities of it.
class CADDB_EXPORT OdRxObject
{
public:
    virtual ~OdRxObject();
    OdRxObject(const OdRxObject&) = delete;
    OdRxObject& operator=(const OdRxObject&) = delete;

    static const OdRxClass* desc();
    virtual const OdRxClass* isA() const { return desc(); }
    bool isKindOf(const OdRxClass* c) const { return isA()->isDerivedFrom(c); }

    void addRef() const { m_refs.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object with the last reference, or hands it to its owner (see onLastRelease).
    void release() const;
    long numRefs() const { return m_refs.load(std::memory_order_acquire); }

protected:
    OdRxObject() = default;
    // Called when the last reference goes; objects owned by a database stay alive with it.
    virtual void onLastRelease() const { delete this; }

private:
    mutable std::atomic<long> m_refs{0};
};

} // namespace caddb
