/*
 * Describes a plan view by a 2D centre and a field size; DatabaseLoader, a friend, can write the
 * private fields directly.
 */
#pragma once

#include "OdDbObject.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdString.h"

namespace caddb {

// A saved model-space view: where it looks and how much it shows.
class CADDB_EXPORT OdDbViewportTableRecord : public OdDbObject
{
    CADDB_DECLARE_MEMBERS(OdDbViewportTableRecord)

public:
    const OdString& getName() const { return m_name; }
    OdGePoint2d centerPoint() const { return m_centre; }
    double height() const { return m_height; }
    double width() const { return m_width; }
    // The centre is lifted onto the plane z = 0, so a centre of (3, 4) gives (3, 4, 0).
    OdGePoint3d target() const { return {m_centre.x, m_centre.y, 0.0}; }
    OdGeVector3d viewDirection() const { return OdGeVector3d::kZAxis; }

private:
    friend class DatabaseLoader;
    OdString m_name{L"*Active"};
    OdGePoint2d m_centre;
    // A size of 1 keeps the field nonzero for a record that was never filled.
    double m_height = 1.0;
    double m_width = 1.0;
};

using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;

} // namespace caddb
