#pragma once

#include "OdCmColor.h"
#include "OdDbObject.h"
#include "OdString.h"

#include <atomic>

namespace caddb {

// A layer: name, colour and whether it is off or frozen. Views leave out what lies on layers that are off
// or frozen.
class CADDB_EXPORT OdDbLayerTableRecord : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbLayerTableRecord)

public:
    const OdString& getName() const { return m_name; }
    OdCmColor color() const { return m_color; }
    bool isOff() const { return m_off.load(std::memory_order_acquire); }
    void setIsOff(bool off);
    bool isFrozen() const { return m_frozen.load(std::memory_order_acquire); }
    void setIsFrozen(bool frozen);
    // Shown: neither off nor frozen.
    bool isVisible() const { return !isOff() && !isFrozen(); }

private:
    friend class DatabaseLoader;
    friend class EntityBuilder;
    OdString m_name;
    OdCmColor m_color;
    std::atomic<bool> m_off{false};
    std::atomic<bool> m_frozen{false};
};

using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;

} // namespace caddb
