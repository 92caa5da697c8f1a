#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

#include <QString>

class ICadLayer;

// The layer table of a model (or the shared table of a workspace).
class HARLLIB_EXPORT ICadLayers : public IObjectIntf
{
public:
    ~ICadLayers() override;

    virtual int size() const = 0;
    // Null outside 0 .. size() - 1.
    virtual ICadLayer* get(int index) const = 0;
    // A new layer that the caller adds (addLayer) or deletes; it is not added here.
    virtual ICadLayer* createLayer(const QString& name) = 0;
    // Appends and takes ownership; the indexes keep the first layer of a name or id.
    virtual void addLayer(ICadLayer* layer) = 0;
    virtual ICadLayer* findByName(const QString& name) const = 0;
    virtual ICadLayer* findById(int id) const = 0;
    // Sorts the list (not the indexes) by name, code unit by code unit.
    virtual void sortByName() = 0;
};
