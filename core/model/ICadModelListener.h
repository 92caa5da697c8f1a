#pragma once

#include "HarlLibExport.h"
#include "geometry/IObjectIntf.h"

// Change codes a model forwards to its listeners.
enum CadModelChange : int
{
    ModelRepaint = 0,           // repaint
    ModelVisibilityChanged = 1, // layer visibility (or entities) changed
    ModelEdosChanged = 2,       // entities changed
    ModelLoaded = 4,            // a drawing was read in; entities are normalised first
    ModelDestroyed = 5,         // the model is going away: forget it (other listeners ignore this)
};

// Hears of changes of a model (the scene, the aerial view).
class HARLLIB_EXPORT ICadModelListener : public IObjectIntf
{
public:
    ~ICadModelListener() override;

    virtual void onModelChanged(int code) = 0;
};
