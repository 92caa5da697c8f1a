#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

#include <QMap>

class ICadEdo;

// Entities chosen by a box query (or by the user), keyed by entity id.
// Not locked: it belongs to the thread that owns its model (the GUI thread).
class HARLLIB_EXPORT ICadSelSet : public IObjectIntf
{
public:
    ~ICadSelSet() override;

    // Stores the entity under its id, replacing one of the same id.
    virtual void add(ICadEdo* edo) = 0;
    virtual void remove(ICadEdo* edo) = 0;
    virtual void clear() = 0;
    virtual QMap<int, ICadEdo*>& getItems() = 0;
};
