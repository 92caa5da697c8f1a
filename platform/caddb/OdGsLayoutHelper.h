#pragma once

#include "OdDbDatabase.h"
#include "OdGsDevice.h"
#include "OdGsModel.h"

namespace caddb {

// The device of a database's current layout: one view showing the layout's entities, its camera on the
// layout's extents.
class CADDB_EXPORT OdGsLayoutHelper : public OdGsDevice
{
    CADDB_DECLARE_MEMBERS(OdGsLayoutHelper)

public:
    // Sets up the views of the database's current layout on a new device.
    static OdSmartPtr<OdGsLayoutHelper> setupActiveLayoutViews(OdDbDatabase* database);

    OdGsView* activeView() const { return numViews() > 0 ? viewAt(0) : nullptr; }
    OdGsModel* gsModel() const { return m_model.get(); }
    OdDbDatabase* database() const { return m_database.get(); }
    OdDbObjectId layoutId() const { return m_layout; }

private:
    OdDbDatabasePtr m_database;
    OdDbObjectId m_layout;
    OdGsModelPtr m_model;
};

using OdGsLayoutHelperPtr = OdSmartPtr<OdGsLayoutHelper>;

} // namespace caddb
