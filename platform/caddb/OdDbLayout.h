#pragma once

#include "OdDbObject.h"
#include "OdString.h"

namespace caddb {

// A layout tab: its name, its place among the tabs and the block of its entities.
class CADDB_EXPORT OdDbLayout : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbLayout)

public:
    const OdString& getLayoutName() const { return m_name; }
    int getTabOrder() const { return m_order; }
    OdDbObjectId getBlockTableRecordId() const { return m_block; }
    bool modelType() const { return m_order == 0; }

private:
    friend class DatabaseLoader;
    OdString m_name;
    int m_order = 0;
    OdDbObjectId m_block;
};

using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;

} // namespace caddb
