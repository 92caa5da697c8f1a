#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

#include <QString>

class ICadModel;

// Owns the models of one workspace.
class HARLLIB_EXPORT ICadModelContainer : public IObjectIntf
{
public:
    ~ICadModelContainer() override;

    // Always null: models are not shared between views, so callers go on to create one.
    virtual ICadModel* findModel(const QString& file, const QString& layout) = 0;
    // Appends and takes ownership.
    virtual void addModel(ICadModel* model) = 0;
    // Removes the first occurrence and deletes that model; a model not held is left alone.
    virtual void removeModel(ICadModel* model) = 0;
    virtual int size() const = 0;
    // Null outside 0 .. size() - 1.
    virtual ICadModel* get(int index) const = 0;
    // A new empty model, not added.
    virtual ICadModel* createModel() = 0;
};
