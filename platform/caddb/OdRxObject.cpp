/*
 * Holds the root descriptor and the count's decrement: fetch_sub returns the old value, so 1 means
 * the last reference.
 */
#include "OdRxObject.h"

namespace caddb {

OdRxObject::~OdRxObject() = default;

const OdRxClass* OdRxObject::desc()
{
    static const OdRxClass s_class("OdRxObject", nullptr);
    return &s_class;
}

void OdRxObject::release() const
{
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        onLastRelease();
}

} // namespace caddb
